#include <gtest/gtest.h>

#include "core/EventTable.h"

namespace zelvaret {
namespace {

struct NormaliseCase {
    const char* name;
    int field;
    std::string input;
    std::string expected;
};

TEST(EventTableNormalise, FieldsTakeTheirNormalForm) {
    const NormaliseCase cases[] = {
        {"empty day code", field::DayCode, "", "9*-01001"},
        {"single digit day code", field::DayCode, "3", "3*-01001"},
        {"seven characters are cut to the digit", field::DayCode, "3*+0210", "3*-01001"},
        {"eight characters stay", field::DayCode, "3*+02105", "3*+02105"},
        {"eight characters of nonsense stay", field::DayCode, "abcdefgh", "abcdefgh"},
        {"empty date", field::DateCode, "", "03-30-1967*-01001"},
        {"bare date", field::DateCode, "12-30-2026", "12-30-2026*-01001"},
        {"sixteen characters are cut to the date", field::DateCode, "12-30-2026*+0520",
         "12-30-2026*-01001"},
        {"seventeen characters stay", field::DateCode, "12-30-2026*+05201", "12-30-2026*+05201"},
        {"On stays", field::Enabled, "On", "On"},
        {"lower-case on is off", field::Enabled, "on", "Off"},
        {"empty is off", field::Enabled, "", "Off"},
        {"a multi-byte first character is kept whole", field::DayCode, "\xC2\xA4x",
         "\xC2\xA4*-01001"},
        {"length counts characters, not bytes", field::DayCode, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9*-01001"},
        {"date cut after ten characters", field::DateCode,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9*-01001"},
        {"Multi stays", field::Type, "Multi", "Multi"},
        {"lower-case task is an event", field::Type, "task", "Event"},
        {"unknown type is an event", field::Type, "Reminder", "Event"},
    };
    for (const auto& c : cases) {
        EventRecord record;
        record[field::Type] = "Alarm";
        record[c.field] = c.input;
        EventTable::normaliseRecord(record);
        EXPECT_EQ(record[c.field], c.expected) << c.name;
    }
}

TEST(EventTable, BlankAndClearedRecordsDifferOnlyInTheDescription) {
    EventRecord blank = blankRecord();
    EventRecord cleared = clearedRecord();
    EXPECT_EQ(blank[field::Description], "New Event");
    EXPECT_EQ(cleared[field::Description], "");
    cleared[field::Description] = "New Event";
    EXPECT_EQ(blank, cleared);
    EXPECT_EQ(blank[field::DayCode], "9");
    EXPECT_EQ(blank[field::Enabled], "Off");
    EXPECT_EQ(blank[field::Type], "Event");
    EXPECT_EQ(blank[field::DateCode], "");
}

TEST(EventTable, KeepsAtLeastOneRowAndTellsListenersOfChanges) {
    EventTable table;
    EXPECT_EQ(table.lastRow(), 0);
    std::vector<int> changes;
    table.addChangeListener([&](int row) { changes.push_back(row); });
    table.insertRow(1, blankRecord());
    table.setField(1, field::Description, "x");
    table.removeRow(0);
    table.removeRow(0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(changes, (std::vector<int>{-1, 1, -1, -1}));
    table.replaceAll({});
    EXPECT_EQ(table.rowCount(), 1);
}

}  // namespace
}  // namespace zelvaret
