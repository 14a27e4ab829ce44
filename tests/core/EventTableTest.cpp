/*
 * Checks the event table in three layers: the normal form of single fields, the table's row
 * operations and change notices, and how its storage keeps loaded values as views into the file
 * text with changed values beside it. Most storage tests start from loadedTable(), which builds a
 * small data file in memory, splits it, loads it and normalises it. The later tests compare two
 * routes to the same result: table edits against the same edits of plain records, and normalising
 * only flagged rows against normalising the whole table.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/DataFileFormat.h"
#include "core/EventTable.h"

namespace zelvaret {
namespace {

// One field's value before and after normalisation. The field member is the index into the record,
// and the name is what a failed check prints.
struct NormaliseCase {
    const char* name;
    int field;
    std::string input;
    std::string expected;
};

// A day code under eight characters keeps its first character and a date under seventeen its first
// ten, and both then take the tail "*-01001". So "12-30-2026*+0520", sixteen characters long,
// loses its own tail, while one more digit lets it stay whole. Empty values fall back to "9" and
// "03-30-1967" before the tail is added. Long enough values are kept whatever they contain, as
// "abcdefgh" shows.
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
        {"eight characters of two bytes stay", field::DayCode,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"seven characters of three bytes are cut", field::DayCode,
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
         "\xE2\x82\xAC*-01001"},
        {"eight characters of four bytes stay", field::DayCode,
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F"
         "\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F"
         "\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"date cut after ten characters", field::DateCode,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9*-01001"},
        {"Multi stays", field::Type, "Multi", "Multi"},
        {"lower-case task is an event", field::Type, "task", "Event"},
        {"unknown type is an event", field::Type, "Reminder", "Event"},
    };
    for (const auto& c : cases) {
        EventRecord record;
        // Set before the case's own input, so that the Type cases overwrite it and the others run
        // with a type that is already valid.
        record[field::Type] = "Alarm";
        record[c.field] = c.input;
        EventTable::normaliseRecord(record);
        EXPECT_EQ(record[c.field], c.expected) << c.name;
    }
}

// Neither record is in normal form: the day code is the bare "9" and the date is empty, which
// normalisation would turn into "9*-01001" and "03-30-1967*-01001".
TEST(EventTable, BlankAndClearedRecordsDifferOnlyInTheDescription) {
    EventRecord blank = blankRecord();
    EventRecord cleared = clearedRecord();
    EXPECT_EQ(blank[field::Description], "New Event");
    EXPECT_EQ(cleared[field::Description], "");
    // With the one differing field made equal, comparing whole records proves that no other field
    // differs.
    cleared[field::Description] = "New Event";
    EXPECT_EQ(blank, cleared);
    EXPECT_EQ(blank[field::DayCode], "9");
    EXPECT_EQ(blank[field::Enabled], "Off");
    EXPECT_EQ(blank[field::Type], "Event");
    EXPECT_EQ(blank[field::DateCode], "");
}

// Listeners get the row number when a field changes and -1 when rows are inserted or removed,
// since row numbers may then have shifted.
TEST(EventTable, KeepsAtLeastOneRowAndTellsListenersOfChanges) {
    EventTable table;
    EXPECT_EQ(table.lastRow(), 0);
    std::vector<int> changes;
    table.addChangeListener([&](int row) { changes.push_back(row); });
    table.insertRow(1, blankRecord());
    table.setField(1, field::Description, "x");
    table.removeRow(0);
    // This removes the only row left. The table still has one row afterwards and still tells its
    // listeners, which gives the last -1 in the expected list.
    table.removeRow(0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(changes, (std::vector<int>{-1, 1, -1, -1}));
    // An empty list of records also leaves one row, so callers can rely on row 0 being there.
    table.replaceAll({});
    EXPECT_EQ(table.rowCount(), 1);
}

// A loaded table: three records, the second one short and in need of the
// normalisation, the file's text kept as it was read.
EventTable loadedTable() {
    // Two full records of kFieldCount lines each, then a single line. The fields that the third
    // record lacks read as empty until normalise() fills in those that have a default.
    std::string bytes;
    for (int r = 0; r < 2; ++r) {
        for (int f = 0; f < kFieldCount; ++f) {
            // Row 0 gets values already in normal form. Row 1 gets the day code "4" and the switch
            // "yes", which normalisation must rewrite, beside a date and type that it must leave
            // alone. The other fields spell out their row and index, such as "r0f1", so that a
            // value read from the wrong place shows at once.
            if (f == field::DayCode)
                bytes += r == 0 ? "3*+02105" : "4";
            else if (f == field::DateCode)
                bytes += "12-30-2026*+05201";
            else if (f == field::Enabled)
                bytes += r == 0 ? "On" : "yes";
            else if (f == field::Type)
                bytes += "Alarm";
            else
                bytes += "r" + std::to_string(r) + "f" + std::to_string(f);
            bytes += "\r\n";
        }
    }
    bytes += "short\r\n";
    EventTable table;
    // Loading comes first and normalising second, so that only values which really change leave
    // the file text. The tests on views and on besideCount() depend on that.
    table.replaceWithLoaded(splitDataFile(bytes));
    table.normalise();
    return table;
}

// Compares addresses, not contents: an equal string held anywhere else gives false. That is how a
// test tells a view into the loaded text from a copy of it.
bool inside(std::string_view value, const std::string& text) {
    return value.data() >= text.data() && value.data() + value.size() <= text.data() + text.size();
}

// A field that was already normal must stay a view after normalise(). Row 1 shows both sides: its
// type still points into the text, while its day code has moved out.
TEST(EventTableStorage, LoadedFieldsAreViewsIntoTheFileTextAndChangedOnesLieBesideIt) {
    const EventTable table = loadedTable();
    ASSERT_EQ(table.rowCount(), 3);
    // The text belongs to the table's store. The string that loadedTable() built is gone by now,
    // so the views cannot depend on it.
    const std::string& text = table.store().loadedText();
    EXPECT_EQ(table.field(0, field::Description), "r0f0");
    EXPECT_TRUE(inside(table.field(0, field::Description), text));
    EXPECT_TRUE(inside(table.field(0, field::DayCode), text));
    EXPECT_TRUE(inside(table.field(1, field::Type), text));
    // The normalisation changed these; they are no longer the file's bytes.
    EXPECT_EQ(table.field(1, field::DayCode), "4*-01001");
    EXPECT_FALSE(inside(table.field(1, field::DayCode), text));
    EXPECT_EQ(table.field(1, field::Enabled), "Off");
    EXPECT_EQ(table.field(2, field::Description), "short");
    EXPECT_EQ(table.field(2, field::AlarmText), "");
    EXPECT_EQ(table.field(2, field::DayCode), "9*-01001");
    EXPECT_EQ(table.field(2, field::Type), "Event");
    // Row 1's day code and switch, row 2's day code, date, switch and type.
    EXPECT_EQ(table.store().besideCount(), 6u);
}

// record() gives strings of its own, while row() gives a view of the table. The view is therefore
// read before the row is changed, and only the copy is used afterwards.
TEST(EventTableStorage, ARowAndItsOwnedCopyAgreeAndTheCopyOutlivesAChange) {
    EventTable table = loadedTable();
    const EventRecord copy = table.record(0);
    const RecordView view = table.row(0);
    for (int f = 0; f < kFieldCount; ++f) EXPECT_EQ(view[f], copy[static_cast<std::size_t>(f)]);
    table.setField(0, field::Description, "changed");
    EXPECT_EQ(copy[field::Description], "r0f0");
    EXPECT_EQ(table.field(0, field::Description), "changed");
    // The neighbouring field, still in the file text, must not be touched when the description
    // moves beside it.
    EXPECT_EQ(table.field(0, field::ProgramDir), "r0f1");
    // A row set from a copy of itself, with one field changed.
    EventRecord edited = table.record(0);
    edited[field::Keystrokes] = "{ENTER}";
    table.setRow(0, edited);
    EXPECT_EQ(table.record(0), edited);
}

// besideCount() must fall when a value is emptied or its row removed, or the storage would grow
// with every edit. Loading leaves 6 values beside the text. The insert makes that 11, emptying the
// alarm text 10, and removing the row 6 again.
TEST(EventTableStorage, ValuesBesideTheTextAreGivenBackAndUsedAgain) {
    EventTable table = loadedTable();
    const std::size_t before = table.store().besideCount();
    EventRecord record = blankRecord();
    // A blank record has four non-empty fields: description, day code, switch and type. This long
    // value is the fifth.
    record[field::AlarmText] = std::string(100, 'x');
    table.insertRow(3, record);
    EXPECT_EQ(table.store().besideCount(), before + 5);  // empty fields need no room
    table.setField(3, field::AlarmText, "");
    EXPECT_EQ(table.store().besideCount(), before + 4);
    table.removeRow(3);
    EXPECT_EQ(table.store().besideCount(), before);
    // Replacing every row starts the storage afresh: the new record has four non-empty fields, yet
    // none of them counts as lying beside the text.
    table.replaceAll({blankRecord()});
    EXPECT_EQ(table.store().besideCount(), 0u);
    EXPECT_EQ(table.record(0), blankRecord());
}

// Random edits of a loaded table against the same edits of plain records:
// the table must read back as the plain records after every step.
TEST(EventTableStorage, AgreesWithPlainRecordsThroughRandomEdits) {
    // The seed is fixed, and the standard defines the numbers this generator yields, so a failing
    // round and step come back on the next run.
    std::mt19937 random(1967);
    // Gives 0 to count - 1. The count must not be zero, which holds for row numbers because the
    // table never has fewer than one row.
    const auto pick = [&](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    // Mixes the empty value, short ones, one of two bytes and one too long for a string's inline
    // buffer. The 5 must match the length of the list.
    const auto value = [&] {
        static const char* values[] = {"", "On", "a longer value that needs the heap", "x",
                                       "\xC2\xA4"};
        return std::string(values[pick(5)]);
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts again from a loaded table, so that edits meet fields still lying in
        // the file text. The generator runs on, which gives every round different edits.
        EventTable table = loadedTable();
        std::vector<EventRecord> model = table.records();
        for (int step = 0; step < 200; ++step) {
            const int row = pick(table.rowCount());
            switch (pick(5)) {
                case 0: {
                    const int f = pick(kFieldCount);
                    const std::string v = value();
                    table.setField(row, f, v);
                    model[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)] = v;
                    break;
                }
                case 1: {
                    // The source row is picked separately from the target, so a row may be set
                    // from another row or from itself.
                    EventRecord record = table.record(pick(table.rowCount()));
                    record[static_cast<std::size_t>(pick(kFieldCount))] = value();
                    table.setRow(row, record);
                    model[static_cast<std::size_t>(row)] = record;
                    break;
                }
                case 2: {
                    // The extra one allows the position after the last row, which appends.
                    const int at = pick(table.rowCount() + 1);
                    EventRecord record = blankRecord();
                    record[static_cast<std::size_t>(pick(kFieldCount))] = value();
                    table.insertRow(at, record);
                    model.insert(model.begin() + at, record);
                    break;
                }
                case 3:
                    table.removeRow(row);
                    model.erase(model.begin() + row);
                    // Removing the last row leaves a default-constructed record, not a
                    // blankRecord() with its "New Event" description, so the model does the same.
                    if (model.empty()) model.emplace_back();
                    break;
                case 4:
                    table.normalise();
                    for (EventRecord& record : model) EventTable::normaliseRecord(record);
                    break;
            }
            // Checked after every step and fatal, so the step named is the first that went wrong
            // and not a later result of it.
            ASSERT_EQ(table.records(), model) << "after step " << step;
        }
        // Writing out the table must give the same bytes as writing out the plain records,
        // wherever the values are stored.
        EXPECT_EQ(formatDataFile(table), formatDataFile(model));
    }
}

// The load's normalisation, which flags rows while they are split, leaves the
// same table as normalising every row afterwards.
TEST(EventTableStorage, RowsFlaggedWhileSplitNormaliseAsTheWholeTableDoes) {
    // Row 0 is normal throughout. Row 1 has an empty day code and the type "task", and row 2 a
    // short day code, a bare date and the switch "on". Row 3 is flagged for its empty switch
    // alone, since its day code of sixteen bytes is a full eight characters.
    std::string bytes;
    const char* dayCodes[] = {"3*+02105", "", "4",
                              "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"};
    const char* switches[] = {"On", "Off", "on", ""};
    const char* types[] = {"Alarm", "task", "Multi", "Event"};
    for (int r = 0; r < 4; ++r) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (f == field::DayCode)
                bytes += dayCodes[r];
            else if (f == field::DateCode)
                bytes += r == 2 ? "12-30-2026" : "12-30-2026*+05201";
            else if (f == field::Enabled)
                bytes += switches[r];
            else if (f == field::Type)
                bytes += types[r];
            else
                bytes += "v" + std::to_string(f);
            bytes += "\n";
        }
    }
    TableText split = splitDataFile(bytes, &EventTable::needsNormalising);
    EXPECT_EQ(split.flagged, (std::vector<std::uint32_t>{1, 2, 3}));
    // Copied before the split is moved into the table, because the list is still needed
    // afterwards.
    const std::vector<std::uint32_t> flagged = split.flagged;
    EventTable twoSteps;
    twoSteps.replaceWithLoaded(std::move(split));
    twoSteps.normaliseRows(flagged);
    EventTable whole;
    whole.replaceWithLoaded(splitDataFile(bytes));
    whole.normalise();
    EXPECT_EQ(twoSteps.records(), whole.records());
    // A fixed value as well, since the two tables would also agree if both had skipped the
    // normalisation.
    EXPECT_EQ(twoSteps.field(2, field::DateCode), "12-30-2026*-01001");
}

}  // namespace
}  // namespace zelvaret
