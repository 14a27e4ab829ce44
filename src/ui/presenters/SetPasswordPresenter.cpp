/*
 * Changes the stored password by way of three texts, two enabled flags and a focus request. Typing
 * in the Old box opens or closes the New and Retype boxes, leaving it checks the text, and ok()
 * checks the old password again, then the new one, before it writes to the shared settings. The
 * text handlers, oldBoxLeft() and ok() clear the focus request first, so an earlier one is not
 * followed twice.
 */
#include "ui/presenters/SetPasswordPresenter.h"

#include "core/TextCodec.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {

namespace {

// Empty text counts as blank too; a tab does not.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Tab moves the focus and Enter presses "Ok" in the password window, so a
// password holding a control character could never be typed there again.
bool hasControlCharacter(std::string_view text) {
    for (char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

DialogNotice invalidPassword(std::string text) {
    return {"Invalid Password", std::move(text), NoticeIcon::Exclamation};
}

}  // namespace

SetPasswordPresenter::SetPasswordPresenter(PasswordSettings& settings) : settings_(settings) {}

// A single space also stands for no password, so activated() then opens the New box directly.
bool SetPasswordPresenter::hasStoredPassword() const {
    const std::string& stored = settings_[passwordEntry::Password];
    return !stored.empty() && stored != " ";
}

void SetPasswordPresenter::activated() {
    if (hasStoredPassword()) {
        oldEnabled_ = true;
        closeNewBoxes();
        focus_ = Box::Old;
        return;
    }
    oldEnabled_ = false;
    newEnabled_ = true;
    focus_ = Box::New;
}

void SetPasswordPresenter::oldTextChanged(std::string_view text) {
    old_ = text;
    focus_.reset();
    if (isBlank(old_)) {
        closeNewBoxes();
    } else {
        // Text that is not blank opens the New boxes before it is known to be right; oldBoxLeft()
        // and ok() do the comparison.
        newEnabled_ = true;
    }
}

void SetPasswordPresenter::newTextChanged(std::string_view text) {
    new_ = text;
    focus_.reset();
}

void SetPasswordPresenter::retypeTextChanged(std::string_view text) {
    retype_ = text;
    focus_.reset();
}

bool SetPasswordPresenter::okEnabled() const {
    return !isBlank(new_);
}

bool SetPasswordPresenter::oldIsRight() const {
    return old_ == settings_[passwordEntry::Password];
}

std::optional<DialogNotice> SetPasswordPresenter::oldBoxLeft() {
    focus_.reset();
    // With a password stored, an Old box left empty is refused like a wrong one.
    if (cancelling_ || !oldEnabled_ || oldIsRight()) return std::nullopt;
    return wrongOldPassword();
}

DialogNotice SetPasswordPresenter::wrongOldPassword() {
    closeNewBoxes();
    old_.clear();
    focus_ = Box::Old;
    return {"Change Password",
            "That is not correct.\nTry Again.  You did write it down, didn't you.",
            NoticeIcon::Exclamation};
}

void SetPasswordPresenter::closeNewBoxes() {
    newEnabled_ = false;
    new_.clear();
    retype_.clear();
}

// Leaves the Old text alone, so a correct old password need not be typed again.
SetPasswordPresenter::OkOutcome SetPasswordPresenter::refuseNew(DialogNotice notice) {
    new_.clear();
    retype_.clear();
    focus_ = Box::New;
    return {false, std::move(notice)};
}

SetPasswordPresenter::OkOutcome SetPasswordPresenter::ok() {
    focus_.reset();
    // "Ok" pressed from the keyboard or by a screen reader does not take the
    // focus from the Old box, so its check would not have run.
    if (hasStoredPassword() && !oldIsRight()) return {false, wrongOldPassword()};
    // 4 characters are refused, 5 and 25 pass, 26 are refused. The order of the tests decides
    // which notice a password failing several of them gets.
    const std::size_t length = characterCount(new_);
    if (length < kMinimumLength) {
        return refuseNew(invalidPassword(
            "Passwords must be 5 or more characters, please enter a longer password."));
    }
    if (length > kMaximumLength) {
        return refuseNew(invalidPassword(
            "Passwords must be 25 characters or fewer, please enter a shorter password."));
    }
    if (hasControlCharacter(new_)) {
        return refuseNew(invalidPassword(
            "Passwords cannot contain tabs, line breaks or other control characters, please "
            "enter another password."));
    }
    if (retype_ != new_) {
        return refuseNew({"", "The retype value does not match the first value.\nTry again.",
                          NoticeIcon::Critical});
    }
    settings_[passwordEntry::Password] = new_;
    // All three texts are emptied so that the presenter keeps no copy once the settings hold the
    // password.
    old_.clear();
    new_.clear();
    retype_.clear();
    return {true, std::nullopt};
}

std::string_view SetPasswordPresenter::okHelp() {
    return "Verify new password and return to setup screen.  NOTE : PASSWORDS ARE CASE SENSITIVE!";
}

std::string_view SetPasswordPresenter::cancelHelp() {
    return "Don't save new password and return to setup screen.";
}

}  // namespace zelvaret
