/*
 * Tests Schedule, which is parsed from one EventRecord and then answers questions about it. A
 * table of cases checks isDue for single moments, and further tests check the lists from
 * fireSeconds and dueDays and the reason given by fault. The lists are tied back to isDue: a
 * malformed record must be neither due nor list any second, and each listed day must be due at the
 * scheduled time. Codes end in a sign, a two-digit count, a one-digit unit and a two-digit
 * interval, so +05015 is five repetitions, 15 minutes apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestRecords.h"
#include "platform/CivilDate.h"
#include "scheduler/Schedule.h"

namespace zelvaret {
namespace {

using test::byDate;
using test::byDay;
using test::with;

// The last member is 1 whatever the date is. The cases hand the weekday to isDue as a separate
// argument, so it does not have to agree here.
LocalDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second, 0, 1};
}

// Weekday numbers of a few dates in January 2026.
constexpr int kSaturday = 7;   // 2026-01-03
constexpr int kSunday = 1;     // 2026-01-04
constexpr int kMonday = 2;     // 2026-01-05
constexpr int kWednesday = 4;  // 2026-01-07

// One moment tried against one record. The name also becomes part of the test's name, so it has to
// stay unique once its punctuation has turned into underscores.
struct DueCase {
    const char* name;
    EventRecord record;
    LocalDateTime now;
    // Counts from 1 for Sunday to 7 for Saturday, one more than the digit in a day code: code 3 is
    // Wednesday, weekday 4.
    int weekday;
    bool due;
};

class ScheduleDue : public ::testing::TestWithParam<DueCase> {};

// Parses the record anew for each case, so no case can depend on another.
TEST_P(ScheduleDue, FollowsTheDayAndDateRules) {
    const DueCase& c = GetParam();
    EXPECT_EQ(Schedule::parse(c.record).isDue(c.now, c.weekday), c.due) << c.name;
}

// Code 8 stands for Monday to Friday, and the minus sign turns repetition off.
const EventRecord kWeekdays9 = byDay("8*-01001", "09", "00", "00");
// Only 23:30 and 23:45 can run, since the second repetition would land on midnight and a schedule
// does not reach into the next day.
const EventRecord kLateRepeat = byDay("7*+05015", "23", "30", "00");  // 5 x every 15 min
// The count leaves out the first run, so this is due four times: at 10:00, 12:00, 14:00 and 16:00.
const EventRecord kHourRepeat = byDay("7*+03102", "10", "00", "00");  // 3 x every 2 h
// Unit 2 repeats by days: December 30 and the five days after it, so January 4 is the last and
// January 5 is one too many.
const EventRecord kDaily5 = byDate("12-30-2025*+05201", "08", "00", "00");
// Unit 4 repeats by months, each counted from the start date and not from the previous run.
// February 31 carries to March 3, yet the next one is March 31 again, and April 31 carries to May
// 1.
const EventRecord kMonthly = byDate("01-31-2026*+05401", "07", "00", "00");
// Unit 0 repeats by minutes, which stay on the start date: 12:00, 12:10, 12:20 and 12:30 on
// January 5 only.
const EventRecord kDateMinutes = byDate("01-05-2026*+03010", "12", "00", "00");
// 09:60 is no valid time, so 10:00 itself is not due, but the repetitions count from there and
// give 10:15, 10:30 and 10:45.
const EventRecord kMinute60 = byDay("7*+03015", "09", "60", "00");  // 3 x every 15 min

// The by-date cases all pass kMonday, even for dates such as January 1, 2026, a Thursday, so a due
// result there cannot come from a matching weekday. Most rules appear as a pair, one moment that
// is due and a close one that is not; keep both when changing a rule, or a schedule that is due
// too often could pass.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScheduleDue,
    ::testing::Values(
        DueCase{"weekdays on a Monday", kWeekdays9, at(2026, 1, 5, 9, 0, 0), kMonday, true},
        DueCase{"weekdays on a Saturday", kWeekdays9, at(2026, 1, 3, 9, 0, 0), kSaturday, false},
        DueCase{"weekdays on a Sunday", kWeekdays9, at(2026, 1, 4, 9, 0, 0), kSunday, false},
        DueCase{"one second late", kWeekdays9, at(2026, 1, 5, 9, 0, 1), kMonday, false},
        DueCase{"code 0 is Sunday", byDay("0*-01001", "09", "00", "00"), at(2026, 1, 4, 9, 0, 0),
                kSunday, true},
        DueCase{"code 0 not on Monday", byDay("0*-01001", "09", "00", "00"),
                at(2026, 1, 5, 9, 0, 0), kMonday, false},
        DueCase{"code 6 is Saturday", byDay("6*-01001", "09", "00", "00"), at(2026, 1, 3, 9, 0, 0),
                kSaturday, true},
        DueCase{"code 3 is Wednesday", byDay("3*-01001", "09", "00", "00"), at(2026, 1, 7, 9, 0, 0),
                kWednesday, true},
        DueCase{"code 9 never", byDay("9*-01001", "09", "00", "00"), at(2026, 1, 5, 9, 0, 0),
                kMonday, false},
        DueCase{"single-digit time fields format as two digits", byDay("7*-01001", "9", "5", "0"),
                at(2026, 1, 5, 9, 5, 0), kMonday, true},
        DueCase{"fixed words in any letter case",
                with(with(byDay("7*-01001", "09", "00", "00"), field::Enabled, "oN"),
                     field::ScheduleMode, "bY dAY"),
                at(2026, 1, 5, 9, 0, 0), kMonday, true},
        DueCase{"off", with(kWeekdays9, field::Enabled, "Off"), at(2026, 1, 5, 9, 0, 0), kMonday,
                false},
        DueCase{"neither mode", with(kWeekdays9, field::ScheduleMode, ""), at(2026, 1, 5, 9, 0, 0),
                kMonday, false},
        DueCase{"repetition off ignores its count", byDay("7*-05015", "23", "30", "00"),
                at(2026, 1, 5, 23, 45, 0), kMonday, false},
        DueCase{"minute repetition", kLateRepeat, at(2026, 1, 5, 23, 45, 0), kMonday, true},
        DueCase{"between repetitions", kLateRepeat, at(2026, 1, 5, 23, 40, 0), kMonday, false},
        DueCase{"repetition at midnight does not run", kLateRepeat, at(2026, 1, 6, 0, 0, 0),
                kMonday + 1, false},
        DueCase{"repetition after midnight does not run", kLateRepeat, at(2026, 1, 6, 0, 15, 0),
                kMonday + 1, false},
        DueCase{"hour repetition, last", kHourRepeat, at(2026, 1, 5, 16, 0, 0), kMonday, true},
        DueCase{"hour repetition, one past the count", kHourRepeat, at(2026, 1, 5, 18, 0, 0),
                kMonday, false},
        DueCase{"hour repetition, before the first run", kHourRepeat, at(2026, 1, 5, 8, 0, 0),
                kMonday, false},
        DueCase{"day repetition with unit 2 has no candidates", byDay("7*+05201", "10", "00", "00"),
                at(2026, 1, 5, 10, 1, 0), kMonday, false},
        DueCase{"by date, start", kDaily5, at(2025, 12, 30, 8, 0, 0), kMonday, true},
        DueCase{"by date, next year", kDaily5, at(2026, 1, 1, 8, 0, 0), kMonday, true},
        DueCase{"by date, last repetition", kDaily5, at(2026, 1, 4, 8, 0, 0), kMonday, true},
        DueCase{"by date, one day past the count", kDaily5, at(2026, 1, 5, 8, 0, 0), kMonday,
                false},
        DueCase{"by date, wrong time", kDaily5, at(2026, 1, 1, 8, 0, 1), kMonday, false},
        DueCase{"by date, before the start", kDaily5, at(2025, 12, 29, 8, 0, 0), kMonday, false},
        DueCase{"month carry: Jan 31 + 1 month is March 3", kMonthly, at(2026, 3, 3, 7, 0, 0),
                kMonday, true},
        DueCase{"month carry: not Feb 28", kMonthly, at(2026, 2, 28, 7, 0, 0), kMonday, false},
        DueCase{"month carry: + 2 months is March 31", kMonthly, at(2026, 3, 31, 7, 0, 0), kMonday,
                true},
        DueCase{"month carry: + 3 months is May 1", kMonthly, at(2026, 5, 1, 7, 0, 0), kMonday,
                true},
        DueCase{"month carry in a leap year is March 2",
                byDate("01-31-2028*+01401", "07", "00", "00"), at(2028, 3, 2, 7, 0, 0), kMonday,
                true},
        DueCase{"weeks", byDate("01-05-2026*+02302", "07", "00", "00"), at(2026, 2, 2, 7, 0, 0),
                kMonday, true},
        DueCase{"weeks, odd week", byDate("01-05-2026*+02302", "07", "00", "00"),
                at(2026, 1, 12, 7, 0, 0), kMonday, false},
        DueCase{"by date minutes on the start date", kDateMinutes, at(2026, 1, 5, 12, 30, 0),
                kMonday, true},
        DueCase{"by date minutes on a later day", kDateMinutes, at(2026, 1, 6, 12, 30, 0), kMonday,
                false},
        DueCase{"by date minutes on a later day at the time", kDateMinutes,
                at(2026, 1, 6, 12, 0, 0), kMonday, false},
        DueCase{"by date unit 5 has no candidates", byDate("01-05-2026*+05501", "07", "00", "00"),
                at(2026, 1, 6, 7, 0, 0), kMonday, false},
        // Time fields beyond 59 never match as a time text, but the repetitions
        // count from their whole-number values with the carry: 09:60:00 is
        // 10:00:00, 09:00:75 is 09:01:15.
        DueCase{"minute 60 never matches as a time", kMinute60, at(2026, 1, 5, 10, 0, 0), kMonday,
                false},
        DueCase{"minute 60 repeats from 10:00", kMinute60, at(2026, 1, 5, 10, 15, 0), kMonday,
                true},
        DueCase{"minute 60, last repetition", kMinute60, at(2026, 1, 5, 10, 45, 0), kMonday, true},
        DueCase{"minute 60, one past the count", kMinute60, at(2026, 1, 5, 11, 0, 0), kMonday,
                false},
        DueCase{"minute 60 is not 09:15 plus repetitions", kMinute60, at(2026, 1, 5, 9, 15, 0),
                kMonday, false},
        DueCase{"second 75 repeats from 09:01:15", byDay("7*+02001", "09", "00", "75"),
                at(2026, 1, 5, 9, 2, 15), kMonday, true},
        DueCase{"second 75 does not repeat from 09:00:00", byDay("7*+02001", "09", "00", "75"),
                at(2026, 1, 5, 9, 1, 0), kMonday, false},
        DueCase{"hour 24 lies past midnight", byDay("7*+05015", "24", "00", "00"),
                at(2026, 1, 5, 0, 15, 0), kMonday, false},
        DueCase{"23:99 lies past midnight", byDay("7*+05015", "23", "99", "00"),
                at(2026, 1, 5, 0, 54, 0), kMonday, false},
        DueCase{"by date minute 60 repeats on the start date",
                byDate("01-05-2026*+02030", "11", "60", "00"), at(2026, 1, 5, 12, 30, 0), kMonday,
                true},
        DueCase{"by date minute 60 has no day repetitions",
                byDate("01-05-2026*+02201", "09", "60", "00"), at(2026, 1, 6, 10, 0, 0), kMonday,
                false}),
    [](const ::testing::TestParamInfo<DueCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so "weeks, odd week" becomes weeks__odd_week.
        std::string name = info.param.name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Malformed schedule fields never match, at the time they seem to name or at
// any repetition, and never fail.
TEST(ScheduleMalformed, NeverMatches) {
    const LocalDateTime monday9 = at(2026, 1, 5, 9, 0, 0);
    // Except where the comment below says otherwise, each record breaks one thing: an empty or
    // badly written time field, a value out of range, an unreadable day code, an impossible date
    // or a damaged repetition. The 09:60 record has repetition off, so unlike kMinute60 it has
    // nothing left to run.
    const std::vector<EventRecord> records = {
        byDay("8*-01001", "", "", ""),
        byDay("8*-01001", "09", "", "00"),
        byDay("8*-01001", "009", "00", "00"),
        byDay("8*-01001", " 9", "00", "00"),
        byDay("8*-01001", "+9", "00", "00"),
        byDay("8*-01001", "24", "00", "00"),
        byDay("8*-01001", "09", "60", "00"),
        byDay("8*-01001", "09", "00", "60"),
        byDay("", "09", "00", "00"),
        byDay("x*-01001", "09", "00", "00"),
        byDay("8*+0x001", "09", "00", "00"),
        byDay("8*+01", "09", "00", "00"),
        byDay("8", "09", "00", "00") /* short but readable: no repetition */,
        byDate("", "09", "00", "00"),
        byDate("1-5-2026*-01001", "09", "00", "00"),
        byDate("01-05-26", "09", "00", "00"),
        byDate("02-30-2026*-01001", "09", "00", "00"),
        byDate("13-05-2026*-01001", "09", "00", "00"),
        byDate("01/05/2026*-01001", "09", "00", "00"),
        byDate("01-05-2026*+9x001", "09", "00", "00"),
    };
    // Matches records by position, so a record added above needs an entry here at the same index.
    // The single true is index 12, the bare "8": with no sign there is no repetition to misread,
    // while "8*+01" announces one and breaks off.
    const std::vector<bool> dueAtNine = {false, false, false, false, false, false, false,
                                         false, false, false, false, false, true,  false,
                                         false, false, false, false, false, false};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Schedule s = Schedule::parse(records[i]);
        EXPECT_EQ(s.isDue(monday9, kMonday), dueAtNine[i]) << "record " << i;
        std::vector<int> seconds;
        s.fireSeconds(seconds);
        // An empty list shows that the record cannot run at any second, where the check above
        // tries 09:00 only.
        if (!dueAtNine[i]) EXPECT_TRUE(seconds.empty()) << "record " << i;
    }
}

TEST(ScheduleFireSeconds, ListsTheTimeAndRepetitionsBeforeMidnight) {
    std::vector<int> seconds;
    Schedule::parse(byDay("7*+05015", "23", "30", "00")).fireSeconds(seconds);
    // 23:30 is 23 * 3600 + 30 * 60 = 84600, and 900 seconds later is 85500. The next step gives
    // 86400, the first second of the following day, and is left out.
    EXPECT_EQ(seconds, (std::vector<int>{84600, 85500}));

    seconds.clear();
    Schedule::parse(byDate("01-31-2026*+05401", "07", "00", "00")).fireSeconds(seconds);
    EXPECT_EQ(seconds, (std::vector<int>{25200}));  // day repetitions: at the time only

    // Cleared before each reuse, so the expected list holds the seconds of one schedule only.
    seconds.clear();
    Schedule::parse(byDay("7*+02030", "09", "60", "00")).fireSeconds(seconds);
    EXPECT_EQ(seconds, (std::vector<int>{37800, 39600}));  // 10:30, 11:00; never 09:60

    seconds.clear();
    // Day code 9 matches no weekday, so the list is empty although the time and the repetition are
    // both readable.
    Schedule::parse(byDay("9*+05015", "07", "00", "00")).fireSeconds(seconds);
    EXPECT_TRUE(seconds.empty());
}

// The days of a "By Date" record are exactly those on which isDue holds at
// its scheduled second.
TEST(ScheduleDueDays, ListTheStartAndItsDayWeekAndMonthRepetitions) {
    struct Case {
        const char* dateCode;
        std::vector<CivilDate> expected;
    };
    // The expected days stand in rising order with the start first, and the comparison below
    // checks that order too. +01302 is one repetition of two weeks, from December 30 to January
    // 13. +02401 carries February 31 to March 3, as 2027 is not a leap year, and then reaches
    // March 31.
    const Case cases[] = {
        {"01-31-2027*-01001", {{2027, 1, 31}}},
        {"01-31-2027*+05010", {{2027, 1, 31}}},  // minute repetitions: the start date only
        {"12-30-2026*+02201", {{2026, 12, 30}, {2026, 12, 31}, {2027, 1, 1}}},
        {"12-30-2026*+01302", {{2026, 12, 30}, {2027, 1, 13}}},
        {"01-31-2027*+02401", {{2027, 1, 31}, {2027, 3, 3}, {2027, 3, 31}}},
        {"01-31-2027*+02701", {{2027, 1, 31}}},  // no such unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateCode);
        const Schedule schedule = Schedule::parse(byDate(c.dateCode, "08", "00", "00"));
        std::vector<long> days;
        schedule.dueDays(days);
        std::vector<long> expected;
        // Day numbers let a carry across a month or a year compare as plain integers.
        for (const CivilDate& d : c.expected) expected.push_back(dayNumber(d.year, d.month, d.day));
        EXPECT_EQ(days, expected);
        // Ties the list to isDue at 08:00:00, the scheduled time. This proves only that the listed
        // days are due; the comparison above is what catches a missing or surplus day.
        for (long day : days) {
            const CivilDate d = civilDateOf(day);
            EXPECT_TRUE(schedule.isDue({d.year, d.month, d.day, 8, 0, 0, 0, weekdayOf(day)},
                                       weekdayOf(day)));
        }
    }
    // A By Day record has no start date, so it lists no days even though code 7 makes it due on
    // each of them.
    std::vector<long> none;
    Schedule::parse(byDay("7*-01001", "08", "00", "00")).dueDays(none);
    EXPECT_TRUE(none.empty());
}

// Why a schedule is not usable: the first field that fails its test.
TEST(ScheduleFault, NamesTheFirstFieldThatFails) {
    using Fault = Schedule::Fault;
    struct Case {
        EventRecord record;
        Fault expected;
    };
    // Two rows have several bad time fields and fix the order of the tests: with all three bad the
    // hour is reported, and with a good hour the minute comes before the second. The code 9 row
    // shows that a schedule can be usable and still never be due.
    const Case cases[] = {
        {byDay("7*-01001", "09", "00", "00"), Fault::None},
        {byDay("9*-01001", "09", "00", "00"), Fault::None},  // never due, but readable
        {with(byDay("7*-01001", "09", "00", "00"), field::ScheduleMode, "Daily"), Fault::NoMode},
        {byDay("7*-01001", "x", "", ""), Fault::HourNotNumber},
        {byDay("7*-01001", "09", "", ""), Fault::MinuteNotNumber},
        {byDay("7*-01001", "09", "00", "-1"), Fault::SecondNotNumber},
        {byDay("*-01001", "09", "00", "00"), Fault::DayCodeNotDigit},
        {byDay("7*+01x01", "09", "00", "00"), Fault::RepetitionUnreadable},
        {byDate("13-01-2027*-01001", "09", "00", "00"), Fault::StartNotDate},
        {byDate("01-01-2027*+aa101", "09", "00", "00"), Fault::RepetitionUnreadable},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The cases carry no name, so the index tells which one failed.
        SCOPED_TRACE(i);
        const Schedule schedule = Schedule::parse(cases[i].record);
        EXPECT_EQ(schedule.fault(), cases[i].expected);
        // Keeps both answers in step: a schedule is usable exactly when it has no fault.
        EXPECT_EQ(schedule.usable(), cases[i].expected == Fault::None);
    }
}

}  // namespace
}  // namespace zelvaret
