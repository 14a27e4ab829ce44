/*
 * Backs an editor for when an event runs: weekday or date, time, maximum length and repetition.
 * Construction copies the schedule fields into the edit buffer and turns them into values the
 * lists can show. Time, length and mode choices go straight into that buffer, while the day, the
 * start date and the two repetition parts stay in members until ok() joins them into their fields.
 * Typed text is only recorded with a typed flag; the focus-lost methods check it, then store it or
 * put the last accepted value back and return a Refusal. ok() runs those same checks first and
 * writes the buffer back only if none refuses.
 */
#include "ui/presenters/TimeEditorPresenter.h"

#include <array>
#include <cmath>

#include "core/NumberText.h"
#include "core/Selection.h"
#include "log/ShortDateReader.h"
#include "platform/AsciiText.h"
#include "platform/CivilDate.h"
#include "ui/presenters/FieldHelp.h"

namespace zelvaret {

namespace {

// The order must match the Mode enumerators, because modeChosen() casts the list position straight
// to Mode.
constexpr std::array<std::string_view, 2> kModeChoices{"By Day", "By Date"};
// An entry's position is the digit stored at the front of the day field: 0 for Sunday up to 9 for
// Never. Reordering the list would change the meaning of stored records.
constexpr std::array<std::string_view, 10> kDayChoices{
    "Sunday", "Monday",   "Tuesday",  "Wednesday", "Thursday",
    "Friday", "Saturday", "Everyday", "Weekdays",  "Never"};
// These texts are stored as they stand and matched as text, so a field holding "5" does not match
// "05".
constexpr std::array<std::string_view, 12> kMaxLengthChoices{"00", "01", "02", "05",  "10",  "15",
                                                             "30", "45", "60", "120", "240", "480"};
// By Day mode offers only the first two entries, so the units that fit within one day must stay in
// front.
constexpr std::array<std::string_view, 5> kUnitChoices{"Minutes", "Hours", "Days", "Weeks",
                                                       "Months"};
constexpr std::string_view kByDate = "By Date";
constexpr std::string_view kByDay = "By Day";
constexpr std::string_view kNoticeTitle = "Zelvaret";

constexpr std::string_view kDayHelp =
    "Sets day of week or date for event to run.  Double click here to set to current "
    "day/date.  Press \"CTRL-N\" to set time and date to NOW.";
constexpr std::string_view kRunTimeHelp =
    "Sets the hour, minute and second you want this event to execute.  Uses a 24 hour "
    "clock.  Double click here to set to current time.  Press \"CTRL-N\" to set time and "
    "date to NOW.";
constexpr std::string_view kMaxLengthHelp =
    "Sets the maximum time allowed for this event.  00 = No Limit.  If the program doesn't "
    "end on its own, Zelvaret will kill it after the specified amount of time.";
constexpr std::string_view kModeHelp = "Sets event scheduling mode.";
constexpr std::string_view kRepeatHelp = "Check to enable \"event iteration\"";
constexpr std::string_view kCountHelp =
    "Number of times to repeat this event. (1 to 99).  Note that Zelvaret's event checking "
    "proceedure may have to loop up to this number of times to determine if this event "
    "should be run, so keep this number as small as possible.";
constexpr std::string_view kUnitHelp =
    "Interval at which to repeat this event.  Note that hour and minute intervals apply only "
    "to the same day! (i.e. an event scheduled for 11PM and set to repeat every 2 hours won't "
    "repeat at all.";

// Ties a time box to its buffer field, its range and the message shown when typed text is refused.
struct TimeBoxRule {
    int field;
    int limit;  // values 0 .. limit - 1
    std::string_view message;
};
// Indexed by TimeBox, so the rows must stay in the order hour, minute, second.
constexpr std::array<TimeBoxRule, 3> kTimeBoxRules{{
    {field::Hour, 24, "Hour must be between 0 and 23"},
    {field::Minute, 60, "Minute must be between 0 and 59"},
    {field::Second, 60, "Second must be between 0 and 59"},
}};

// Runs parallel to kTimeBoxRules and names the box that a refusal points to.
constexpr TimeEditorPresenter::Control kTimeBoxControls[3] = {
    TimeEditorPresenter::Control::HourBox, TimeEditorPresenter::Control::MinuteBox,
    TimeEditorPresenter::Control::SecondBox};

// Position and value coincide in the result: entry 7 is "07". This lets timeChosen() treat a list
// position as the time value itself.
std::vector<std::string> twoDigitNumbers(int count) {
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        numbers.push_back(i < 10 ? "0" + std::to_string(i) : std::to_string(i));
    return numbers;
}

std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A time box's text: one or two digits (after the blanks around them).
std::optional<int> timeBoxValue(std::string_view text) {
    text = trimmed(text);
    // Two digits at most keep the value within 0 to 99, so it cannot overflow; the caller still
    // has to compare it with the box's own limit. A sign is refused as a non-digit.
    if (text.empty() || text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A text that is a number as a whole: blanks around it, an optional sign,
// digits and an optional fraction. Its value rounded to a whole number.
std::optional<int> wholeNumber(std::string_view text) {
    text = trimmed(text);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // Counts digits on both sides of the point, so "5." and ".5" both have the form of a number
    // while "." or a lone sign does not.
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0 || at != text.size() || text.size() > 12) return std::nullopt;
    return leadingInteger(text);
}

// Field 25 begins with a start date "mm-dd-yyyy" (digits, not checked as a date).
bool beginsWithStartDate(std::string_view field) {
    // The length test comes first so that the fixed positions below can be read. Only the shape
    // counts: "13-45-2024" passes and is sorted out by shownDate().
    if (field.size() < 10 || field[2] != '-' || field[5] != '-') return false;
    for (const std::size_t i : std::array<std::size_t, 8>{0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(field[i])) return false;
    return true;
}

// Pads every part to a fixed width, so year 987 becomes "0987". shownDate() cuts the text at fixed
// positions and depends on this.
std::string startDateText(int year, int month, int day) {
    std::string year4 = std::to_string(year);
    while (year4.size() < 4) year4.insert(year4.begin(), '0');
    return twoDigits(month) + "-" + twoDigits(day) + "-" + year4;
}

}  // namespace

TimeEditorPresenter::TimeEditorPresenter(AppState& state, std::string caption, const Clock& clock,
                                         const DateTimeText& formats)
    : state_(state), caption_(std::move(caption)), clock_(clock), formats_(formats) {
    // Must come first, since everything below reads the schedule from the edit buffer.
    copyIntoEditBuffer(state_, EditorFields::Schedule);
    const EventRecord& record = buffer();
    // The type "Task" is the one for which the maximum length is disabled.
    maxLengthEnabled_ = record[field::Type] != "Task";

    // The time boxes and the length list hold list entries from the start.
    for (int box = 0; box < 3; ++box) {
        const TimeBoxRule& rule = kTimeBoxRules[static_cast<std::size_t>(box)];
        const int value = leadingInteger(record[static_cast<std::size_t>(rule.field)]);
        // A value outside the box's range becomes 0, so an hour of 25 turns into "00". Going
        // through timeChosen() also rewrites the buffer field with two digits, so 7 becomes "07".
        timeChosen(static_cast<TimeBox>(box), value >= 0 && value < rule.limit ? value : 0);
    }
    // A stored length that is not in the list falls back to entry 0, "00", which means no limit.
    int length = 0;
    for (std::size_t i = 0; i < kMaxLengthChoices.size(); ++i)
        if (kMaxLengthChoices[i] == record[field::MaxRunMinutes]) length = static_cast<int>(i);
    maxLengthChosen(length);

    const std::string& dateCode = record[field::DateCode];
    // Without a leading start date the event starts from today. The repetition part is read
    // separately from the end of the same field, so either can be absent without affecting the
    // other.
    startDate_ = beginsWithStartDate(dateCode) ? dateCode.substr(0, 10) : todayText();
    dateRepetition_ = RepetitionPart::atEndOf(dateCode).value_or(RepetitionPart());
    // Derived from startDate_, which therefore has to be set before this.
    dateText_ = shownDate();

    const std::string& dayField = record[field::DayCode];
    // An empty field or one that does not start with a digit becomes '9', "Never", rather than
    // some day on which the event would run.
    dayCode_ = dayField.empty() || !isDigit(dayField[0]) ? '9' : dayField[0];
    dayRepetition_ = RepetitionPart::atEndOf(dayField).value_or(RepetitionPart());

    // Comes last because it loads the count and interval boxes from the repetition parts read
    // above. Any stored text other than "By Date" counts as By Day.
    modeChosen(record[field::ScheduleMode] == kByDate ? 1 : 0);
}

const std::array<std::string_view, 2>& TimeEditorPresenter::modeChoices() {
    return kModeChoices;
}

const std::array<std::string_view, 10>& TimeEditorPresenter::dayChoices() {
    return kDayChoices;
}

const std::vector<std::string>& TimeEditorPresenter::hourChoices() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> hours = twoDigitNumbers(24);
    return hours;
}

const std::vector<std::string>& TimeEditorPresenter::minuteChoices() {
    static const std::vector<std::string> minutes = twoDigitNumbers(60);
    return minutes;
}

const std::array<std::string_view, 12>& TimeEditorPresenter::maxLengthChoices() {
    return kMaxLengthChoices;
}

std::vector<std::string_view> TimeEditorPresenter::unitChoices(Mode mode) {
    // By Day gets Minutes and Hours; By Date gets all five units.
    const std::size_t count = mode == Mode::ByDay ? 2 : kUnitChoices.size();
    return {kUnitChoices.begin(), kUnitChoices.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string_view TimeEditorPresenter::dayCaption() const {
    return mode_ == Mode::ByDate ? "Event Date" : "Event Day";
}

int TimeEditorPresenter::daySelection() const {
    // The stored digit is the list position, so '9' selects entry 9, "Never".
    return dayCode_ - '0';
}

const std::string& TimeEditorPresenter::timeText(TimeBox box) const {
    return timeTexts_[static_cast<std::size_t>(box)];
}

int TimeEditorPresenter::maxLengthSelection() const {
    for (std::size_t i = 0; i < kMaxLengthChoices.size(); ++i)
        if (kMaxLengthChoices[i] == buffer()[field::MaxRunMinutes]) return static_cast<int>(i);
    return -1;
}

std::string TimeEditorPresenter::repeatCaption() const {
    // The record's type completes the caption: "Task" gives " Repeat this Task".
    return " Repeat this " + buffer()[field::Type];
}

int TimeEditorPresenter::unitSelection() const {
    const int unit = currentRepetition().unit();
    // A stored unit beyond the current mode's list gives -1, no selection. Unit 3, Weeks, does so
    // in By Day mode, where the list has two entries; the unit itself is left as stored.
    return unit < static_cast<int>(unitChoices(mode_).size()) ? unit : -1;
}

// Each mode has its own repetition part. The controls work on the one for the current mode, and
// the other keeps its values across a mode switch.
RepetitionPart& TimeEditorPresenter::currentRepetition() {
    return mode_ == Mode::ByDate ? dateRepetition_ : dayRepetition_;
}

const RepetitionPart& TimeEditorPresenter::currentRepetition() const {
    return mode_ == Mode::ByDate ? dateRepetition_ : dayRepetition_;
}

std::string TimeEditorPresenter::todayText() const {
    const LocalDateTime now = clock_.now();
    return startDateText(now.year, now.month, now.day);
}

std::string TimeEditorPresenter::shownDate() const {
    // Digits that make no real date carry as calendar arithmetic does.
    const int month = std::stoi(startDate_.substr(0, 2));
    const int day = std::stoi(startDate_.substr(3, 2));
    const int year = std::stoi(startDate_.substr(6, 4));
    // Starts from January and adds month - 1 months, so that the month and day digits need not
    // form a real date. "02-30-2023" goes in as year 2023, month 1, day 30 plus 1 month.
    const CivilDate date = civilDateOf(addMonthsCarrying(year, 1, day, month - 1));
    return formats_.shortDate(date.year, date.month, date.day);
}

void TimeEditorPresenter::modeChosen(int position) {
    if (position < 0 || position >= static_cast<int>(kModeChoices.size())) return;
    // Must be set before loadRepetitionControls(), which uses mode_ to pick the repetition part.
    mode_ = static_cast<Mode>(position);
    buffer()[field::ScheduleMode] = std::string(mode_ == Mode::ByDate ? kByDate : kByDay);
    loadRepetitionControls();
}

// Replaces the box texts with the current part's values and clears the typed flags. A count or
// interval typed but not yet checked is dropped here, so it cannot end up in the other mode's
// part.
void TimeEditorPresenter::loadRepetitionControls() {
    countText_ = currentRepetition().countText();
    intervalText_ = currentRepetition().intervalText();
    countTyped_ = false;
    intervalTyped_ = false;
}

void TimeEditorPresenter::dayChosen(int position) {
    if (position >= 0 && position < static_cast<int>(kDayChoices.size()))
        dayCode_ = static_cast<char>('0' + position);
}

// Keeps the box text and the buffer field equal and marks the text as accepted. The value is taken
// by copy, so callers may pass text that comes from the very members being overwritten.
void TimeEditorPresenter::setTimeField(TimeBox box, std::string value) {
    const std::size_t index = static_cast<std::size_t>(box);
    timeTexts_[index] = value;
    timeTyped_[index] = false;
    buffer()[static_cast<std::size_t>(kTimeBoxRules[index].field)] = std::move(value);
}

void TimeEditorPresenter::timeChosen(TimeBox box, int position) {
    const int limit = kTimeBoxRules[static_cast<std::size_t>(box)].limit;
    // Out-of-range positions are ignored and the box keeps its time.
    if (position < 0 || position >= limit) return;
    setTimeField(box, twoDigits(position));
}

void TimeEditorPresenter::timeTextChanged(TimeBox box, std::string_view text) {
    const std::size_t index = static_cast<std::size_t>(box);
    // Text equal to what the box already holds is not typing, so a box that merely reports the
    // text just put into it does not set the flag.
    if (timeTexts_[index] == text) return;
    timeTexts_[index] = text;
    timeTyped_[index] = true;
}

void TimeEditorPresenter::maxLengthChosen(int position) {
    if (position < 0 || position >= static_cast<int>(kMaxLengthChoices.size())) return;
    buffer()[field::MaxRunMinutes] =
        std::string(kMaxLengthChoices[static_cast<std::size_t>(position)]);
}

void TimeEditorPresenter::repeatToggled(bool checked) {
    // Takes effect on the current mode's part only and reaches the buffer when ok() builds the
    // date and day fields.
    currentRepetition().setOn(checked);
}

void TimeEditorPresenter::countTextChanged(std::string_view text) {
    if (countText_ == text) return;
    countText_ = text;
    countTyped_ = true;
}

void TimeEditorPresenter::intervalTextChanged(std::string_view text) {
    if (intervalText_ == text) return;
    intervalText_ = text;
    intervalTyped_ = true;
}

void TimeEditorPresenter::unitChosen(int position) {
    // The range depends on the mode: position 2, Days, is taken in By Date mode and ignored in By
    // Day mode.
    if (position >= 0 && position < static_cast<int>(unitChoices(mode_).size()))
        currentRepetition().setUnit(position);
}

void TimeEditorPresenter::dateTextChanged(std::string_view text) {
    if (dateText_ == text) return;
    dateText_ = text;
    dateTyped_ = true;
}

std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::timeFocusLost(TimeBox box) {
    const std::size_t index = static_cast<std::size_t>(box);
    // Values from a list or from the record are already accepted, so only typed text is checked.
    if (!timeTyped_[index]) return std::nullopt;
    const TimeBoxRule& rule = kTimeBoxRules[index];
    const std::optional<int> value = timeBoxValue(timeTexts_[index]);
    if (value && *value < rule.limit) {
        // Stores the text as typed apart from outer blanks: " 7 " is kept as "7", not padded to
        // "07".
        setTimeField(box, std::string(trimmed(timeTexts_[index])));
        return std::nullopt;
    }
    // The buffer still holds the last accepted value, because typing changes only the box text.
    // For a minute of "75", the earlier minute returns to the box.
    setTimeField(box, buffer()[static_cast<std::size_t>(rule.field)]);
    return Refusal{{kNoticeTitle, rule.message}, kTimeBoxControls[index]};
}

// The count and the interval: a whole number from 1 to the rule's largest,
// stored as two digits in the repetition part of the current mode; the box
// shows the part's digits afterwards, whether the text was taken or not.
struct TimeEditorPresenter::RepetitionNumberRule {
    int largest;
    std::string_view message;
    Control box;
    // The member pointers let one routine serve both numbers: store takes an accepted value and
    // digits gives the text to show.
    void (RepetitionPart::*store)(int);
    std::string (RepetitionPart::*digits)() const;
};

std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::repetitionNumberFocusLost(
    std::string& text, bool& typed, const RepetitionNumberRule& rule) {
    if (!typed) return std::nullopt;
    // Cleared before the check, so a refusal is reported once. The box then shows the stored
    // digits again and a further loss of focus passes.
    typed = false;
    const std::optional<int> value = wholeNumber(text);
    const bool accepted = value && *value >= 1 && *value <= rule.largest;
    if (accepted) (currentRepetition().*rule.store)(*value);
    // Reads the text back from the part in both cases. After an accepted number the box shows its
    // stored form; after a refused one, such as a count of 100, it shows the previous count.
    text = (currentRepetition().*rule.digits)();
    if (accepted) return std::nullopt;
    return Refusal{{kNoticeTitle, rule.message}, rule.box};
}

std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::countFocusLost() {
    static constexpr RepetitionNumberRule kCount{99, "Repetition must be a number from 1 to 99",
                                                 Control::CountBox, &RepetitionPart::setCount,
                                                 &RepetitionPart::countText};
    return repetitionNumberFocusLost(countText_, countTyped_, kCount);
}

std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::intervalFocusLost() {
    static constexpr RepetitionNumberRule kInterval{
        59, "Interval must be a number from 1 to 59", Control::IntervalBox,
        &RepetitionPart::setInterval, &RepetitionPart::intervalText};
    return repetitionNumberFocusLost(intervalText_, intervalTyped_, kInterval);
}

std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::dateFocusLost() {
    if (!dateTyped_) return std::nullopt;
    dateTyped_ = false;
    // An emptied box is no error: startDate_ keeps its last value, and ok() writes that.
    if (trimmed(dateText_).empty()) return std::nullopt;
    if (const std::optional<CivilDate> date =
            readShortDate(dateText_, formats_.shortDatePattern())) {
        // Only the stored start date changes; the box keeps the text as the user typed it.
        startDate_ = startDateText(date->year, date->month, date->day);
        return std::nullopt;
    }
    // Rebuilds the box from startDate_, which a refused text has not touched.
    dateText_ = shownDate();
    return Refusal{{kNoticeTitle, "Invalid Date.  Please enter a different date."},
                   Control::DateBox};
}

// Returns true when the date box should take the focus, which is the case in By Date mode only.
bool TimeEditorPresenter::dayNow() {
    const LocalDateTime now = clock_.now();
    if (mode_ == Mode::ByDay) {
        // The minus 1 turns weekdayOf()'s numbering into a list position, where Sunday is 0.
        dayChosen(weekdayOf(dayNumber(now.year, now.month, now.day)) - 1);
        return false;
    }
    dateText_ = formats_.shortDate(now.year, now.month, now.day);
    // Marks the date as typed, because startDate_ has not changed yet. dateFocusLost() reads the
    // text back into it, when the box loses the focus or from ok().
    dateTyped_ = true;
    return true;
}

void TimeEditorPresenter::timeNow() {
    const LocalDateTime now = clock_.now();
    timeChosen(TimeBox::Hour, now.hour);
    timeChosen(TimeBox::Minute, now.minute);
    // A clock reading of 60 seconds would lie outside the list, and timeChosen() would leave the
    // seconds as they were.
    timeChosen(TimeBox::Second, now.second);
}

bool TimeEditorPresenter::now() {
    const bool focusDateBox = dayNow();
    timeNow();
    return focusDateBox;
}

// Boxes whose focus loss was never reported are checked here too. The first refusal ends the
// attempt before the record is written, and since the refused box is reset, a repeated OK gets
// past it.
std::optional<TimeEditorPresenter::Refusal> TimeEditorPresenter::ok() {
    if (std::optional<Refusal> refusal = dateFocusLost()) return refusal;
    for (TimeBox box : {TimeBox::Hour, TimeBox::Minute, TimeBox::Second})
        if (std::optional<Refusal> refusal = timeFocusLost(box)) return refusal;
    if (std::optional<Refusal> refusal = countFocusLost()) return refusal;
    if (std::optional<Refusal> refusal = intervalFocusLost()) return refusal;
    // Both fields are written whichever mode is chosen, so the settings of the unused mode are
    // kept. The start date or day digit goes first and the repetition part last, which is where
    // the constructor looks for them.
    buffer()[field::DateCode] = startDate_ + dateRepetition_.text();
    buffer()[field::DayCode] = std::string(1, dayCode_) + dayRepetition_.text();
    // Has to follow the two assignments above, or the record would receive the old date and day
    // fields.
    writeBackEditBuffer(state_, EditorFields::Schedule);
    return std::nullopt;
}

// An empty text and nullopt differ: Background yields an empty text, while a control with no help
// of its own yields nullopt. A caller can thus tell clearing the help line from leaving it alone.
std::optional<std::string> TimeEditorPresenter::hoverHelp(Control control) const {
    switch (control) {
        case Control::DayCaption:
        case Control::DateBox:
            return std::string(kDayHelp);
        case Control::RunTimeCaption:
            return std::string(kRunTimeHelp);
        case Control::MaxLengthCaption:
            return std::string(kMaxLengthHelp);
        case Control::ModeCaption:
            return std::string(kModeHelp);
        case Control::RepeatBox:
            return std::string(kRepeatHelp);
        case Control::CountBox:
            return std::string(kCountHelp);
        case Control::IntervalCaption:
        case Control::IntervalBox:
            return std::string(kUnitHelp);
        case Control::OkButton:
            return fieldHelpText(caption_, "OK");
        case Control::CancelButton:
            return fieldHelpText(caption_, "EX");
        case Control::Background:
            return std::string();
        default:
            return std::nullopt;
    }
}

// Maps a focused control to the one whose hover text fits, so that each text is chosen in one
// place. The hour box has no hover text but shows the run time help when focused.
std::optional<std::string> TimeEditorPresenter::focusHelp(Control control) const {
    switch (control) {
        case Control::DayList:
            return hoverHelp(Control::DayCaption);
        case Control::HourBox:
        case Control::MinuteBox:
        case Control::SecondBox:
            return hoverHelp(Control::RunTimeCaption);
        case Control::MaxLengthList:
            return hoverHelp(Control::MaxLengthCaption);
        case Control::ModeList:
            return hoverHelp(Control::ModeCaption);
        case Control::UnitList:
            return hoverHelp(Control::IntervalBox);
        case Control::DateBox:
        case Control::RepeatBox:
        case Control::CountBox:
        case Control::IntervalBox:
        case Control::OkButton:
        case Control::CancelButton:
            return hoverHelp(control);
        default:
            return std::nullopt;
    }
}

// Names the caption that belongs to the focused control. The count box shares the repeat check box
// as its caption, and the buttons have none.
std::optional<TimeEditorPresenter::Control> TimeEditorPresenter::markedCaption(Control focused) {
    switch (focused) {
        case Control::DayList:
        case Control::DateBox:
            return Control::DayCaption;
        case Control::HourBox:
        case Control::MinuteBox:
        case Control::SecondBox:
            return Control::RunTimeCaption;
        case Control::MaxLengthList:
            return Control::MaxLengthCaption;
        case Control::ModeList:
            return Control::ModeCaption;
        case Control::RepeatBox:
        case Control::CountBox:
            return Control::RepeatBox;
        case Control::IntervalBox:
        case Control::UnitList:
            return Control::IntervalCaption;
        default:
            return std::nullopt;
    }
}

}  // namespace zelvaret
