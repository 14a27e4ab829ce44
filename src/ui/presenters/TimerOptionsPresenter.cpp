/*
 * Holds a typed interval and a yield choice apart from the settings until OK hands them over.
 * Typing updates the text and its parsed number with no range check; leaving the box or pressing
 * OK runs that check, and a failure puts back the interval read at construction. Once the check
 * passes, ok() writes both settings and then passes the same interval to the timer callback. The
 * help functions map parts of the dialog to fixed texts.
 */
#include "ui/presenters/TimerOptionsPresenter.h"

#include "core/NumberText.h"

namespace zelvaret {

namespace {

// The positions are the numbers stored in yieldToOthers (0 for the first entry, 2 for the last),
// so reordering the entries changes what a stored number selects.
constexpr std::array<std::string_view, 3> kYieldChoices{
    "Nobody...  Me First!", "All running programs", "Programs we launch"};

constexpr NoticeText kRangeNotice{"Sorry, I can't do that",
                                  "Checking frequency must be between 100 and 1000 milliseconds."};

}  // namespace

TimerOptionsPresenter::TimerOptionsPresenter(const Settings& settings)
    : savedInterval_(settings.checkFreq),
      interval_(settings.checkFreq),
      yieldMode_(settings.yieldToOthers),
      intervalText_(std::to_string(settings.checkFreq)) {}

const std::array<std::string_view, 3>& TimerOptionsPresenter::yieldChoices() {
    return kYieldChoices;
}

// A stored 3 shows as -1, but yieldMode_ keeps the 3, and ok() writes it back unless an entry has
// been chosen since.
int TimerOptionsPresenter::yieldSelection() const {
    return yieldMode_ >= 0 && yieldMode_ < static_cast<int>(kYieldChoices.size()) ? yieldMode_ : -1;
}

void TimerOptionsPresenter::intervalTextChanged(std::string_view text) {
    intervalText_ = text;
    // Typing "250" passes through 2 and 25 here; refusing those would interrupt the typing, so the
    // range is left to intervalFocusLost().
    interval_ = leadingInteger(text);
}

void TimerOptionsPresenter::yieldChosen(int position) {
    if (position >= 0 && position < static_cast<int>(kYieldChoices.size())) yieldMode_ = position;
}

// Both ends count: 100 and 1000 pass, 99 and 1001 do not.
bool TimerOptionsPresenter::intervalInRange() const {
    return interval_ >= kMinimumInterval && interval_ <= kMaximumInterval;
}

std::optional<NoticeText> TimerOptionsPresenter::intervalFocusLost() {
    if (intervalInRange()) return std::nullopt;
    // With 250 saved and "50" typed, the number goes back to 250 and the text to "250", so the two
    // agree again.
    interval_ = savedInterval_;
    intervalText_ = std::to_string(interval_);
    return kRangeNotice;
}

std::optional<NoticeText> TimerOptionsPresenter::ok(Settings& settings,
                                                    const IntervalSetter& setTimerInterval) {
    // Returns ahead of both assignments, so a refused interval holds back the yield choice too; it
    // stays in yieldMode_ for the next OK.
    if (std::optional<NoticeText> notice = intervalFocusLost()) return notice;
    settings.checkFreq = interval_;
    settings.yieldToOthers = yieldMode_;
    // Calling an empty std::function would throw, so a caller without a timer may pass one and
    // still have the settings written.
    if (setTimerInterval) setTimerInterval(interval_);
    return std::nullopt;
}

std::string_view TimerOptionsPresenter::intervalHelp() {
    return "How often to check for scheduled events.  Low settings will reliably lauch events "
           "(and use more processor time), while high settings will use less processor time (and "
           "possibly miss events).  The default is every 1/4 second.";
}

std::string_view TimerOptionsPresenter::yieldHelp() {
    return "Zelvaret normally yields time to other programs except (for accuracy) when checking "
           "for events.  This control lets you force Zelvaret to yield to other processes.  This "
           "can cause events to be missed and should only be used if absolutely necessary.";
}

std::optional<std::string_view> TimerOptionsPresenter::pointerHelp(TimerOptionsPart part) {
    switch (part) {
        case TimerOptionsPart::Background:
            // An empty text is still a value and blanks the help line, whereas nullopt leaves the
            // line as it is.
            return std::string_view();
        case TimerOptionsPart::IntervalCaption:
        case TimerOptionsPart::IntervalBox:
        case TimerOptionsPart::MillisecondsCaption:
            return intervalHelp();
        case TimerOptionsPart::YieldCaption:
            return yieldHelp();
        case TimerOptionsPart::YieldList:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string_view> TimerOptionsPresenter::focusHelp(TimerOptionsPart part) {
    switch (part) {
        case TimerOptionsPart::IntervalBox:
            return intervalHelp();
        case TimerOptionsPart::YieldList:
            return yieldHelp();
        case TimerOptionsPart::Background:
        case TimerOptionsPart::IntervalCaption:
        case TimerOptionsPart::MillisecondsCaption:
        case TimerOptionsPart::YieldCaption:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zelvaret
