/*
 * Checks ScheduleIndex against a plain linear scan: referenceFirstDue asks test::referenceIsDue
 * about the rows from 0 upwards, and the index has to name the same row. Records and probe times
 * come from a seeded RecordGenerator, with some probes drawn blindly and others built from the
 * fields of an existing row. The comparison runs on a fixed table and again through a long series
 * of edits, where the test changes only the table and then queries the index. The last two tests
 * use hand-written tables, and one destroys an index before its table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "ReferenceDueRule.h"
#include "TestRecords.h"
#include "scheduler/ScheduleIndex.h"

namespace zelvaret {
namespace {

// Random records from pools of well-formed and malformed values, dense enough
// in time that many probes find a due row.
class RecordGenerator {
  public:
    // The seed fixes the engine's output, so a failure repeats from run to run. The standard
    // leaves the distribution algorithms open, so another standard library may draw other records
    // from the same seed.
    explicit RecordGenerator(unsigned seed) : rng_(seed) {}

    // Fields are drawn independently, so a good hour may meet a broken minute. Repeating an option
    // raises its odds. Each draw advances rng_, so adding or removing one changes the records and
    // probes that follow.
    EventRecord next() {
        EventRecord r{};
        r[field::Description] = "random";
        r[field::Enabled] = pick({"On", "On", "On", "on", "Off", "ON", ""});
        r[field::ScheduleMode] = pick({"By Day", "By Date", "by day", "BY DATE", "", "Day"});
        r[field::Hour] = pick({"00", "09", "23", "9", "12", "", "24", "009"});
        r[field::Minute] = pick({"00", "30", "59", "5", "45", "", "60", "75"});
        r[field::Second] = pick({"00", "00", "15", "59", "0", "x", "00", "90"});
        // The day code is at 0, the star at 1, the sign at 2, the two-digit count at 3, the unit
        // at 5 and the two-digit interval at 6. 7*+05015 is any day, five repetitions, 15 minutes
        // apart.
        r[field::DayCode] = std::string(1, pickChar("0123456789x")) + pick({"*", "*"}) +
                            pick({"+", "+", "-", "?"}) + pick({"01", "05", "99", "00", "3x"}) +
                            std::string(1, pickChar("0012x")) +
                            pick({"01", "15", "02", "59", "00"});
        // The pieces above add up to eight characters, so only this line produces day codes that
        // end early.
        if (flip(20)) r[field::DayCode] = pick({"", "8", "7*+", "7*+05"});
        // A ten-character date puts the sign at 11, the count at 12, the unit at 14 and the
        // interval at 15. The date 1-5-2026 is two characters short and shifts them all.
        r[field::DateCode] =
            pick({"12-30-2025", "01-31-2026", "01-05-2026", "02-29-2028", "02-30-2026", "1-5-2026",
                  "12-31-2026", "03-31-2026", "08-31-2027", "01-29-2027"}) +
            "*" + pick({"+", "+", "-"}) + pick({"01", "05", "12", "99", "00"}) +
            std::string(1, pickChar("0123444567x")) + pick({"01", "02", "15", "59", "00"});
        if (flip(20)) r[field::DateCode] = pick({"", "01-05-2026", "01-05-2026*+"});
        r[field::Type] = "Event";
        return r;
    }

    // A time near the record's schedule: at it, at repetition-like offsets, or anywhere.
    LocalDateTime probe() {
        static const int days[][3] = {{2025, 12, 30}, {2025, 12, 31}, {2026, 1, 1}, {2026, 1, 4},
                                      {2026, 1, 5},   {2026, 1, 19},  {2026, 3, 3}, {2026, 3, 31},
                                      {2026, 5, 1},   {2027, 1, 31},  {2028, 3, 2}, {2028, 2, 29},
                                      {2026, 12, 31}, {2027, 1, 1}};
        // The bound 13 is the last index of days and has to follow any change to that table, as
        // the 5 below follows bases.
        const auto& d = days[std::uniform_int_distribution<int>(0, 13)(rng_)];
        static const int bases[] = {0,         9 * 3600,        23 * 3600,
                                    12 * 3600, 9 * 3600 + 1800, 23 * 3600 + 3540};
        int second = bases[std::uniform_int_distribution<int>(0, 5)(rng_)];
        // Takes zero to six steps of 15 minutes half of the time, else of one or two hours. Three
        // short steps from 09:00 give 09:45.
        second += std::uniform_int_distribution<int>(0, 6)(rng_) * (flip(2)   ? 15 * 60
                                                                    : flip(2) ? 3600
                                                                              : 2 * 3600);
        second += pickInt({0, 0, 0, 15, 59, 1});
        if (flip(10)) second = std::uniform_int_distribution<int>(0, 86399)(rng_);
        // One 15-minute step from 23:59 gives 87240, which wraps to 840, or 00:14:00 on the same
        // date.
        second %= 86400;
        return {d[0], d[1], d[2], second / 3600, second / 60 % 60, second % 60, 0, 1};
    }

    // Ignores the date, so the two often disagree. Both rules under comparison take the weekday as
    // an argument, with 1 for Sunday and 7 for Saturday.
    int weekday() { return std::uniform_int_distribution<int>(1, 7)(rng_); }

    // A time aimed at one record: its scheduled time or a repetition near the
    // end of its count (one before, the last, one after), on its start date or
    // a repeated date; with the weekday its day code names.
    std::pair<LocalDateTime, int> probeFor(const EventRecord& r) {
        // The fallback lets a malformed record still yield a probe, where std::stoi would throw on
        // text such as x.
        auto number = [](const std::string& text, std::size_t from, std::size_t n, int fallback) {
            return test::digitsAt(text, from, n) ? std::stoi(text.substr(from, n)) : fallback;
        };
        const bool byDate = test::lower(r[field::ScheduleMode]) == "by date";
        const std::string& code = byDate ? r[field::DateCode] : r[field::DayCode];
        const std::size_t sign = byDate ? 11 : 2;
        const int count = number(code, sign + 1, 2, 1);
        const int unit = number(code, sign + 3, 1, 0);
        const int interval = number(code, sign + 4, 2, 1);
        // A count of 5 gives repetition 0, 1, 4, 5 or 6: 5 is the last one allowed and 6 the first
        // beyond it.
        const int j = pickInt({0, count - 1, count, count, count + 1, 1});
        int second =
            number(r[field::Hour], 0, std::min<std::size_t>(2, r[field::Hour].size()), 9) * 3600 +
            number(r[field::Minute], 0, std::min<std::size_t>(2, r[field::Minute].size()), 0) * 60 +
            number(r[field::Second], 0, std::min<std::size_t>(2, r[field::Second].size()), 0);
        int month = number(r[field::DateCode], 0, 2, 1), day = number(r[field::DateCode], 3, 2, 5),
            year = number(r[field::DateCode], 6, 4, 2026);
        if (unit == 0 || unit == 1) {
            second += j * interval * (unit == 0 ? 60 : 3600);
        } else if (byDate) {
            if (unit == 2) day += j * interval;
            if (unit == 3) day += 7 * j * interval;
            if (unit == 4) month += j * interval;
        }
        second += pickInt({0, 0, 0, 1});
        // A count of 00 can make j -1 and the sum negative, and % keeps the sign, so 86400 is
        // added before the second %. For example, -3600 becomes 82800.
        second = ((second % 86400) + 86400) % 86400;
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        // timegm carries overflowing days and months: January 31 plus one month is February 31,
        // which becomes March 3 in 2026.
        const std::time_t t = timegm(&tm);
        gmtime_r(&t, &tm);
        const int dayCode = number(r[field::DayCode], 0, 1, 7);
        // Codes 0 to 6 become weekdays 1 to 7. Code 8 covers Monday to Friday, and the extra 1
        // sometimes gives a Sunday, which a By Day record must refuse. The local name hides the
        // method, hence this->.
        const int weekday = dayCode <= 6   ? dayCode + 1
                            : dayCode == 8 ? pickInt({2, 3, 4, 5, 6, 1})
                                           : this->weekday();
        return {{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, second / 3600, second / 60 % 60,
                 second % 60, 0, 1},
                weekday};
    }

  private:
    // The distribution includes both ends, hence size() - 1. An empty list would wrap that to a
    // huge index, so pass at least one option.
    std::string pick(std::initializer_list<const char*> options) {
        const auto i = std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng_);
        return *(options.begin() + i);
    }
    int pickInt(std::initializer_list<int> options) {
        const auto i = std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng_);
        return *(options.begin() + i);
    }
    char pickChar(std::string_view chars) {
        return chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(rng_)];
    }
    bool flip(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(rng_) == 1; }

    std::mt19937 rng_;
};

// Stops at the first match, so the lowest due row wins. It reads the table afresh on each call and
// cannot go stale after an edit.
std::optional<int> referenceFirstDue(const EventTable& table, const LocalDateTime& now,
                                     int weekday) {
    for (int row = 0; row < table.rowCount(); ++row)
        if (test::referenceIsDue(table.record(row), now, weekday)) return row;
    return std::nullopt;
}

TEST(ScheduleIndex, AgreesWithTheReferenceRuleOnRandomRowsAndTimes) {
    RecordGenerator generator(20261220);
    EventTable table;
    std::vector<EventRecord> rows;
    for (int i = 0; i < 600; ++i) rows.push_back(generator.next());
    table.replaceAll(rows);
    ScheduleIndex index(table);

    int dueProbes = 0;
    int dueRows = 0;
    for (int probe = 0; probe < 2500; ++probe) {
        LocalDateTime now = generator.probe();
        int weekday = generator.weekday();
        if (probe % 2 == 1)
            std::tie(now, weekday) = generator.probeFor(table.record(probe % table.rowCount()));
        const std::optional<int> expected = referenceFirstDue(table, now, weekday);
        ASSERT_EQ(index.firstDue(now, weekday), expected)
            << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":"
            << now.minute << ":" << now.second << " weekday " << weekday;
        if (expected) ++dueProbes;
        // Every row, not only the first due one.
        for (int row = 0; row < table.rowCount(); row += 3) {
            // Asks each sampled row (0, 3, 6 and so on) directly, because firstDue says nothing
            // about due rows behind a lower one.
            const bool want = test::referenceIsDue(table.record(row), now, weekday);
            ASSERT_EQ(index.schedule(row).isDue(now, weekday), want) << "row " << row;
            dueRows += want ? 1 : 0;
        }
    }
    // The probes must exercise due rows, or the comparison proves little.
    EXPECT_GT(dueProbes, 150);
    EXPECT_GT(dueRows, 40);
}

// Row edits update the index in place; it must keep agreeing with the rule.
TEST(ScheduleIndex, StaysRightThroughManySingleRowEdits) {
    RecordGenerator generator(7);
    EventTable table;
    std::vector<EventRecord> rows;
    for (int i = 0; i < 150; ++i) rows.push_back(generator.next());
    table.replaceAll(rows);
    ScheduleIndex index(table);
    // A separate engine picks rows and fields, which leaves the generator's own sequence
    // undisturbed.
    std::mt19937 rng(11);
    static const int kScheduleFields[] = {field::DayCode, field::Hour,         field::Minute,
                                          field::Second,  field::ScheduleMode, field::DateCode,
                                          field::Enabled};
    int due = 0;
    for (int edit = 0; edit < 400; ++edit) {
        const int row = std::uniform_int_distribution<int>(0, table.lastRow())(rng);
        const int which = kScheduleFields[std::uniform_int_distribution<int>(0, 6)(rng)];
        // Edits 49, 99 and so on replace a whole row. The others take one field from a new random
        // record, so the value may be malformed or unchanged.
        if (edit % 50 == 49)
            table.setRow(row, generator.next());
        else
            table.setField(row, which, generator.next()[static_cast<std::size_t>(which)]);
        for (int probe = 0; probe < 15; ++probe) {
            LocalDateTime now = generator.probe();
            int weekday = generator.weekday();
            // Some probes aim at the edited row, so its new schedule is tried.
            if (probe % 5 == 0) std::tie(now, weekday) = generator.probeFor(table.record(row));
            const std::optional<int> expected = referenceFirstDue(table, now, weekday);
            ASSERT_EQ(index.firstDue(now, weekday), expected) << "after edit " << edit;
            due += expected.has_value();
        }
    }
    // Without this floor, an index that answered nullopt every time could pass on probes that hit
    // nothing.
    EXPECT_GT(due, 80);
}

TEST(ScheduleIndex, FollowsEveryChangeOfTheTable) {
    EventTable table;
    // The rows differ only in the hour. Each step below works on the table left by the one before,
    // so their order matters.
    table.replaceAll(
        {test::byDay("7*-01001", "09", "00", "00"), test::byDay("7*-01001", "10", "00", "00")});
    ScheduleIndex index(table);
    const LocalDateTime nine{2026, 1, 5, 9, 0, 0, 0, 2};
    const LocalDateTime ten{2026, 1, 5, 10, 0, 0, 0, 2};
    ASSERT_EQ(index.firstDue(nine, 2), 0);

    table.setField(0, field::Hour, "10");  // one row changes
    EXPECT_EQ(index.firstDue(nine, 2), std::nullopt);
    EXPECT_EQ(index.firstDue(ten, 2), 0);

    table.setField(0, field::Enabled, "Off");
    EXPECT_EQ(index.firstDue(ten, 2), 1);

    // The switched-off row becomes 1 and the old 10:00 row 2. An index with stale row numbers
    // would answer 1 here.
    table.insertRow(0, test::byDay("7*-01001", "10", "00", "00"));  // rows renumber
    EXPECT_EQ(index.firstDue(ten, 2), 0);

    table.removeRow(0);
    EXPECT_EQ(index.firstDue(ten, 2), 1);

    table.setRow(1, test::byDay("7*-01001", "09", "00", "00"));
    EXPECT_EQ(index.firstDue(ten, 2), std::nullopt);
    EXPECT_EQ(index.firstDue(nine, 2), 1);

    table.replaceAll({});  // a load of nothing leaves one empty row
    EXPECT_EQ(index.firstDue(nine, 2), std::nullopt);
}

TEST(ScheduleIndex, SurvivesTheTableChangingAfterIt) {
    EventTable table;
    {
        ScheduleIndex index(table);
        ASSERT_EQ(index.firstDue({2026, 1, 5, 9, 0, 0, 0, 2}, 2), std::nullopt);
    }
    // The gone index's listener must not touch freed memory (ASan watches).
    table.setRow(0, test::byDay("7*-01001", "09", "00", "00"));
    // Built after the edit, so it has to pick up rows that are already in the table.
    ScheduleIndex again(table);
    EXPECT_EQ(again.firstDue({2026, 1, 5, 9, 0, 0, 0, 2}, 2), 0);
}

}  // namespace
}  // namespace zelvaret
