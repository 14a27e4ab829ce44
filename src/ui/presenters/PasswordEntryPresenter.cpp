/*
 * Runs one password prompt from its opening to its logged outcome. open() has to come first, since
 * submit, timeoutElapsed and cancel do nothing before it. A right password, the third wrong one,
 * the timeout or a cancel then leads to close(), which logs the outcome by
 * state_.passwordAccepted. phase_ decides which calls still count.
 */
#include "ui/presenters/PasswordEntryPresenter.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {

namespace {

constexpr int kDefaultTimeoutSeconds = 8;
// A day: more than any written value (4 to 16 s), and within a timer's range.
constexpr double kLongestTimeoutSeconds = 86400;
constexpr int kMinimumPasswordLength = 5;

constexpr std::string_view kThreeStrikes = " Three strikes   .   .   .   YOUR OUT!";
constexpr std::string_view kTimeExpired = "The time allowed to enter the password has expired!";

// The number of characters (not bytes) of a UTF-8 text.
std::size_t characterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
    // count as one character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

PasswordEntryPresenter::PasswordEntryPresenter(AppState& state, ActivityLog& log,
                                               PasswordWindowView& view)
    : state_(state), log_(log), view_(view) {}

int PasswordEntryPresenter::timeoutMilliseconds(const PasswordSettings& settings) {
    const double seconds = leadingNumber(settings[passwordEntry::Timeout]);
    // Written as a negation so that a NaN also takes the default.
    if (!(seconds > 0)) return kDefaultTimeoutSeconds * 1000;
    // The cap comes before the conversion: 86400 s gives 86,400,000 ms, which fits an int. 2.5
    // gives 2500.
    return static_cast<int>(std::lround(std::min(seconds, kLongestTimeoutSeconds) * 1000));
}

bool PasswordEntryPresenter::isRightPassword(std::string_view typed, std::string_view stored) {
    // With a stored password under 5 characters, an empty one included, no typed text is accepted.
    return characterCount(typed) >= kMinimumPasswordLength && typed == stored;
}

void PasswordEntryPresenter::open() {
    phase_ = Phase::Open;
    attempts_ = 0;
    // Cleared at the start, so a timeout or cancel is logged as denied even if an earlier opening
    // succeeded.
    state_.passwordAccepted = false;
    view_.showMessage(state_.settings.pwdMessage1);
    log_.append({"Password attempt on : " + log_.shortDate() + " at " + log_.systemTime()});
    view_.startTimeout(timeoutMilliseconds(state_.passwordSettings));
}

void PasswordEntryPresenter::activated() {
    if (phase_ == Phase::Open) view_.focusPasswordBox();
}

void PasswordEntryPresenter::submit(std::string_view typed) {
    // A click that arrives while the last message is shown is not a try.
    if (phase_ != Phase::Open) return;
    ++attempts_;
    if (isRightPassword(typed, state_.passwordSettings[passwordEntry::Password])) {
        state_.passwordAccepted = true;
        close();
        return;
    }
    // Tries 1 and 2 ask again; the third wrong one falls through to the closing message.
    if (attempts_ < kMaxAttempts) {
        view_.showMessage(state_.settings.pwdMessage2);
        view_.focusPasswordBox();
        return;
    }
    closeAfterMessage(kThreeStrikes);
}

void PasswordEntryPresenter::timeoutElapsed() {
    if (phase_ != Phase::Open) return;
    closeAfterMessage(kTimeExpired);
}

void PasswordEntryPresenter::cancel() {
    if (phase_ == Phase::NotOpen) return;
    close();
}

void PasswordEntryPresenter::closeAfterMessage(std::string_view message) {
    // Set before the wait, because events still run during it: submit and timeoutElapsed are then
    // ignored. A cancel may close the window meanwhile, and the close() below then does nothing.
    phase_ = Phase::Closing;
    view_.stopTimeout();
    view_.showMessage(message);
    view_.waitSeconds(1);
    close();
}

void PasswordEntryPresenter::close() {
    // Lets the outcome be logged once per opening, also when closing the window leads back here
    // through cancel.
    if (phase_ == Phase::Closed || phase_ == Phase::NotOpen) return;
    phase_ = Phase::Closed;
    view_.stopTimeout();
    const char* outcome = state_.passwordAccepted ? "Access granted at " : "Access denied at ";
    log_.append({outcome + log_.systemTime(), "End Log", ""});
    view_.closeWindow();
}

}  // namespace zelvaret
