#pragma once

#include <vector>

#include "core/RecordView.h"
#include "platform/LocalDateTime.h"

namespace zelvaret {

inline constexpr int kSecondsPerDay = 86400;

// The repetition part of field 5 or field 25 ("*", then "+" on or "-" off,
// two digits of count, one digit of unit, two digits of interval).
struct Repetition {
    bool on = false;
    int count = 0;
    int unit = 0;  // 0 minutes, 1 hours, 2 days, 3 weeks, 4 months
    int interval = 0;
};

// The schedule fields of one record (5, 6, 7, 9, 22, 24, 25), parsed once.
// A schedule is either usable or explicitly never due: malformed fields never
// match and never fail.
//
// Scheduled time: fields 6, 7 and 22 must each be one or two decimal digits;
// anything else (empty, "009", " 9", a sign) is no time at all and the record
// is never due. The direct match needs hour 0-23, minute 0-59 and second 0-59
// ("9" counts as "09"), because only such fields format to a time text that
// the current "hh:mm:ss" can equal. Minute and hour repetitions are reckoned
// from the whole-number values with minutes and seconds beyond 59 carried into
// the next unit (09:60:00 repeats from 10:00:00 although it never matches
// itself); a time that carries to midnight or later has no repetitions.
//
// Field 5: the first character is the day code digit; with "+" at position 3
// positions 4-8 must be digits. Field 25: positions 1-10 a real date
// "mm-dd-yyyy"; with "+" at position 12 positions 13-17 must be digits. A
// record whose mode needs a field that fails these tests is never due. Fixed
// words (field 9 "On", field 24 "By Day" / "By Date") compare without regard
// to letter case.
class Schedule {
  public:
    enum class Mode { None, ByDay, ByDate };
    // Why a schedule is not usable: the first field that fails its test.
    enum class Fault {
        None,
        NoMode,                // field 24 is neither "By Day" nor "By Date"
        HourNotNumber,         // field 6
        MinuteNotNumber,       // field 7
        SecondNotNumber,       // field 22
        DayCodeNotDigit,       // field 5, "By Day"
        StartNotDate,          // field 25, "By Date"
        RepetitionUnreadable,  // "+" with a count, unit or interval that is not digits
    };
    // The whole-number values of the time fields (valid once they are numbers).
    struct Time {
        int hour = 0, minute = 0, second = 0;
    };

    static Schedule parse(RecordView record);

    // The due rule for the current date and time; weekday is the one the tick
    // stored (1 Sunday .. 7 Saturday).
    bool isDue(const LocalDateTime& now, int weekday) const;

    // Every second of the day (0..86399) at which the record can be due on
    // some date: its scheduled time and its minute or hour repetitions before
    // midnight. isDue is false at any other second.
    void fireSeconds(std::vector<int>& out) const;

    bool enabled() const { return enabled_; }
    Mode mode() const { return mode_; }
    bool usable() const { return usable_; }
    // The second of the day whose time text the time fields format to; -1 when
    // they format to none (a field beyond its range).
    int matchSecond() const { return matchSecond_; }
    // The scheduled time for the repetition arithmetic, carried: seconds since
    // midnight, 86400 or more when the fields carry past midnight.
    int repetitionBase() const { return repetitionBase_; }
    Fault fault() const { return fault_; }
    Time time() const { return time_; }
    // "By Day": the day code digit (9 never); "By Date": the start date as a
    // day number (see CivilDate.h). Valid when usable().
    int dayCode() const { return dayCode_; }
    long startDayNumber() const { return startDayNumber_; }
    const Repetition& repetition() const { return repetition_; }
    // "By Day": whether the day code lets the record be due on a day of that
    // weekday (1 Sunday .. 7 Saturday); the time is not looked at.
    bool dayMatches(int weekday) const;
    // "By Date": the days (day numbers) on which the record can be due, in
    // increasing order: the start date and its day, week or month
    // repetitions. The record is due exactly at the seconds of fireSeconds
    // on each of them.
    void dueDays(std::vector<long>& out) const;

  private:
    bool repeatsWithinDay(int nowSecond) const;
    bool repeatsOnDate(long today) const;
    int stepSeconds() const;

    bool enabled_ = false;
    Mode mode_ = Mode::None;
    bool usable_ = false;  // the fields that the mode needs are well formed
    Fault fault_ = Fault::NoMode;
    Time time_;
    int matchSecond_ = -1;
    int repetitionBase_ = -1;
    int dayCode_ = 9;
    Repetition repetition_;
    int startYear_ = 0, startMonth_ = 0, startDay_ = 0;
    long startDayNumber_ = 0;
};

}  // namespace zelvaret
