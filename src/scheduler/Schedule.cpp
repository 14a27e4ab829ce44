/*
 * Parses a record's text fields once into a Schedule and then answers when it is due. isDue tests
 * one moment, while fireSeconds and dueDays list the possible seconds and dates, so a change to
 * the rule in one of them has to be made in the others as well. parse stops at the first bad field
 * and leaves usable_ false, which all three check first. The direct match uses matchSecond_, but
 * repetitions count from repetitionBase_, which can lie past midnight.
 */
#include "scheduler/Schedule.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/AsciiText.h"
#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of text[from, from + length) when those characters exist and are
// all digits.
std::optional<int> digitsAt(std::string_view text, std::size_t from, std::size_t length) {
    // The length test comes first, so short or empty text gives nullopt instead of a read past its
    // end.
    if (text.size() < from + length) return std::nullopt;
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// One time field: one or two digits.
std::optional<int> timeField(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    return digitsAt(text, 0, text.size());
}

// The repetition part whose "+"/"-" sign sits at signAt; the count, unit and
// interval follow it. nullopt when it is on but not readable.
std::optional<Repetition> repetitionAt(std::string_view text, std::size_t signAt) {
    Repetition repetition;
    // Anything but "+" here, a missing character included, means no repetition, and the digits
    // after it are not looked at.
    repetition.on = text.size() > signAt && text[signAt] == '+';
    if (!repetition.on) return repetition;
    // In "1*+03015" the sign is at index 2, so the count is 03, the unit 0 and the interval 15:
    // three repetitions, 15 minutes apart.
    std::optional<int> count = digitsAt(text, signAt + 1, 2);
    std::optional<int> unit = digitsAt(text, signAt + 3, 1);
    std::optional<int> interval = digitsAt(text, signAt + 4, 2);
    if (!count || !unit || !interval) return std::nullopt;
    repetition.count = *count;
    repetition.unit = *unit;
    repetition.interval = *interval;
    return repetition;
}

}  // namespace

Schedule Schedule::parse(RecordView record) {
    Schedule s;
    s.enabled_ = equalsIgnoreCase(record[field::Enabled], "On");
    const std::string_view mode = record[field::ScheduleMode];
    if (equalsIgnoreCase(mode, "By Day"))
        s.mode_ = Mode::ByDay;
    else if (equalsIgnoreCase(mode, "By Date"))
        s.mode_ = Mode::ByDate;
    // fault_ still has its initial value NoMode at this point.
    if (s.mode_ == Mode::None) return s;

    std::optional<int> hour = timeField(record[field::Hour]);
    std::optional<int> minute = timeField(record[field::Minute]);
    std::optional<int> second = timeField(record[field::Second]);
    s.fault_ = !hour     ? Fault::HourNotNumber
               : !minute ? Fault::MinuteNotNumber
               : !second ? Fault::SecondNotNumber
                         : Fault::None;
    if (s.fault_ != Fault::None) return s;
    s.time_ = {*hour, *minute, *second};
    s.repetitionBase_ = *hour * 3600 + *minute * 60 + *second;
    // 08:75:00 gets the base 33300 (09:15:00) but keeps matchSecond_ at -1, which no time of day
    // equals.
    if (*hour <= 23 && *minute <= 59 && *second <= 59) s.matchSecond_ = s.repetitionBase_;

    std::optional<Repetition> repetition;
    if (s.mode_ == Mode::ByDay) {
        const std::string_view dayCode = record[field::DayCode];
        std::optional<int> code = digitsAt(dayCode, 0, 1);
        if (!code) {
            s.fault_ = Fault::DayCodeNotDigit;
            return s;
        }
        s.dayCode_ = *code;
        repetition = repetitionAt(dayCode, 2);
    } else {
        const std::string_view dateCode = record[field::DateCode];
        std::optional<int> month = digitsAt(dateCode, 0, 2);
        std::optional<int> day = digitsAt(dateCode, 3, 2);
        std::optional<int> year = digitsAt(dateCode, 6, 4);
        // The year is read only when ten characters exist, so testing it first makes the two index
        // accesses for the dashes valid.
        if (!month || !day || !year || dateCode[2] != '-' || dateCode[5] != '-' ||
            !isRealDate(*year, *month, *day)) {
            s.fault_ = Fault::StartNotDate;
            return s;
        }
        s.startYear_ = *year;
        s.startMonth_ = *month;
        s.startDay_ = *day;
        s.startDayNumber_ = dayNumber(*year, *month, *day);
        repetition = repetitionAt(dateCode, 11);
    }
    if (!repetition) {
        s.fault_ = Fault::RepetitionUnreadable;
        return s;
    }
    s.repetition_ = *repetition;
    // Set last, so that each early return above leaves the schedule unusable.
    s.usable_ = true;
    return s;
}

bool Schedule::dayMatches(int weekday) const {
    if (mode_ == Mode::ByDate) return false;
    // Day codes count from 0 for Sunday and weekdays from 1, so code 2 matches weekday 3, Tuesday.
    if (dayCode_ <= 6) return dayCode_ + 1 == weekday;
    if (dayCode_ == 7) return true;
    if (dayCode_ == 8) return weekday != 1 && weekday != 7;
    return false;  // 9 never
}

// Gives 0 for units of a day or longer, which the callers take as no repetition within the day.
int Schedule::stepSeconds() const {
    if (repetition_.unit == 0) return repetition_.interval * 60;
    if (repetition_.unit == 1) return repetition_.interval * 3600;
    return 0;
}

// Whether nowSecond is one of the candidates scheduled + interval * j
// (j = 1..count) of a minute or hour repetition; candidates at or past
// midnight never equal a time of day.
bool Schedule::repeatsWithinDay(int nowSecond) const {
    const int step = stepSeconds();
    // The base itself is excluded because the direct match covers it. A base at or past midnight
    // also ends here, since no time of day is greater.
    if (step <= 0 || repetitionBase_ >= nowSecond) return false;
    const int elapsed = nowSecond - repetitionBase_;
    // With base 09:00:00, a step of 900 and a count of 3, 09:30:00 is 1800 seconds later and is
    // repetition 2. 10:00:00 would be repetition 4 and is refused.
    return elapsed % step == 0 && elapsed / step <= repetition_.count;
}

// Whether today is one of the dates start + k (k = interval * j, j = 1..count)
// of a day, week or month repetition.
bool Schedule::repeatsOnDate(long today) const {
    const long elapsed = today - startDayNumber_;
    const int interval = repetition_.interval;
    // The start date is not a repetition; isDue tests it separately. An interval of 0 must stop
    // here, as it would make the division below divide by zero.
    if (elapsed <= 0 || interval <= 0) return false;
    if (repetition_.unit == 2 || repetition_.unit == 3) {
        const long step = repetition_.unit == 2 ? interval : 7L * interval;
        return elapsed % step == 0 && elapsed / step <= repetition_.count;
    }
    // Months differ in length, so there is no fixed step to divide by. Each candidate is reckoned
    // from the start date, not from the candidate before it.
    for (int j = 1; j <= repetition_.count; ++j) {
        const long candidate = addMonthsCarrying(startYear_, startMonth_, startDay_, interval * j);
        if (candidate == today) return true;
        if (candidate > today) return false;  // candidates only grow
    }
    return false;
}

void Schedule::dueDays(std::vector<long>& out) const {
    // Unlike isDue and fireSeconds, this does not look at enabled_, so a disabled record lists its
    // days too.
    if (!usable_ || mode_ != Mode::ByDate) return;
    out.push_back(startDayNumber_);
    const int interval = repetition_.interval;
    // Minute and hour repetitions add no days, because they stay within the start date.
    if (!repetition_.on || interval <= 0 || repetition_.unit < 2 || repetition_.unit > 4) return;
    for (int j = 1; j <= repetition_.count; ++j) {
        const int k = interval * j;
        if (repetition_.unit == 4)
            out.push_back(addMonthsCarrying(startYear_, startMonth_, startDay_, k));
        else
            out.push_back(startDayNumber_ + (repetition_.unit == 2 ? k : 7L * k));
    }
}

bool Schedule::isDue(const LocalDateTime& now, int weekday) const {
    if (!enabled_ || !usable_) return false;
    const int nowSecond = now.secondsSinceMidnight();
    const bool timesMatch = matchSecond_ == nowSecond;
    if (mode_ == Mode::ByDay) {
        if (!dayMatches(weekday)) return false;
        if (timesMatch) return true;
        // A day, week or month unit has a step of 0 and therefore adds nothing in "By Day" mode.
        return repetition_.on && repeatsWithinDay(nowSecond);
    }
    // The date comes from now; the weekday argument plays no part in "By Date" mode.
    const long today = dayNumber(now.year, now.month, now.day);
    const bool todayIsStart = today == startDayNumber_;
    if (todayIsStart && timesMatch) return true;
    if (!repetition_.on) return false;
    switch (repetition_.unit) {
        case 0:
        case 1:
            // Minute and hour repetitions vary the time and need the start date, while the longer
            // units below vary the date and need the exact scheduled second.
            return todayIsStart && repeatsWithinDay(nowSecond);
        case 2:
        case 3:
        case 4:
            return timesMatch && repeatsOnDate(today);
        default:
            return false;
    }
}

void Schedule::fireSeconds(std::vector<int>& out) const {
    if (!enabled_ || !usable_) return;
    if (mode_ == Mode::ByDay && dayCode_ > 8) return;
    // Without a match second the repetitions are still listed, since they start from
    // repetitionBase_. Each second is added at most once per record, because the step is positive.
    if (matchSecond_ >= 0) out.push_back(matchSecond_);
    if (!repetition_.on) return;
    const int step = stepSeconds();
    if (step <= 0) return;
    for (int j = 1; j <= repetition_.count; ++j) {
        const int second = repetitionBase_ + step * j;
        // From 23:30:00 with a step of 1200, the first repetition at 85800 is kept. The second, at
        // 87000, ends the loop, as later ones are larger still.
        if (second >= kSecondsPerDay) break;
        out.push_back(second);
    }
}

}  // namespace zelvaret
