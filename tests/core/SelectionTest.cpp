/*
 * Checks how a selected position in the list leads to a row of the table, and how the editors copy
 * that row into the edit buffer and back. The parts meet in AppState: selectedPosition indexes
 * displayOrder, whose entry names the row in table. The fixture lists the rows out of order, so
 * code that confuses position with row fails.
 */
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/Selection.h"

namespace zelvaret {
namespace {

// A table of four records listed in the order rows 2, 0, 3, 1.
class SelectionTest : public ::testing::Test {
  protected:
    // Each field names its own place, such as "r3f5" for row 3, field 5, so a wrong row or field
    // shows up in the failure text.
    SelectionTest() {
        std::vector<EventRecord> rows;
        for (int row = 0; row < 4; ++row) {
            EventRecord record;
            for (int f = 0; f < kFieldCount; ++f)
                record[static_cast<std::size_t>(f)] =
                    "r" + std::to_string(row) + "f" + std::to_string(f);
            rows.push_back(record);
        }
        state.table.replaceAll(rows);
        state.displayOrder = {{2}, {0}, {3}, {1}};
    }

    AppState state;
};

// Position 0 leads to row 2 and position 3 to row 1; a position outside the list gives nullopt.
TEST_F(SelectionTest, SelectedRowGoesThroughDisplayOrder) {
    state.selectedPosition = 0;
    EXPECT_EQ(selectedRow(state), 2);
    state.selectedPosition = 3;
    EXPECT_EQ(selectedRow(state), 1);

    state.selectedPosition = 4;
    EXPECT_EQ(selectedRow(state), std::nullopt);
    state.selectedPosition = -1;
    EXPECT_EQ(selectedRow(state), std::nullopt);

    // Entries past lastRow are ignored even though displayOrder still has them.
    state.displayOrder.push_back({0});
    state.selectedPosition = 4;
    EXPECT_EQ(selectedRow(state), std::nullopt);
    // An entry that names no row.
    state.displayOrder[1].row = 9;
    // Position 1 now points to row 9 while the table has only rows 0 to 3, so the row has to be
    // checked as well as the position.
    state.selectedPosition = 1;
    EXPECT_EQ(selectedRow(state), std::nullopt);
}

// Growing keeps the entries that are there and gives a new position its own number as row, as
// position 3 shows. After a removal the list stays longer than the table, so its size is no count
// of records.
TEST_F(SelectionTest, DisplayOrderGrowsButNeverShrinks) {
    state.displayOrder = {{1}};
    growDisplayOrder(state);
    ASSERT_EQ(state.displayOrder.size(), 4u);
    EXPECT_EQ(state.displayOrder[0].row, 1);
    EXPECT_EQ(state.displayOrder[3].row, 3);
    state.table.removeRow(0);
    growDisplayOrder(state);
    EXPECT_EQ(state.displayOrder.size(), 4u);
}

TEST_F(SelectionTest, PropertyEditorCopiesAllFieldsTimeEditorFiveToTwentyNine) {
    state.editBuffer.fill("old");
    state.selectedPosition = 2;  // row 3
    ASSERT_TRUE(copyIntoEditBuffer(state, EditorFields::Schedule));
    // Field 4 lies just below the Schedule range and keeps its old text.
    EXPECT_EQ(state.editBuffer[4], "old");
    EXPECT_EQ(state.editBuffer[5], "r3f5");
    EXPECT_EQ(state.editBuffer[29], "r3f29");
    ASSERT_TRUE(copyIntoEditBuffer(state, EditorFields::All));
    EXPECT_EQ(state.editBuffer[0], "r3f0");
    EXPECT_EQ(state.editBuffer, state.table.record(3));
}

// The row is looked up again when the buffer is written back; the row it was copied from is not
// remembered. The text taken from row 2 therefore lands in row 0.
TEST_F(SelectionTest, OkWritesBackToTheRowSelectedAtThatMoment) {
    state.selectedPosition = 0;  // row 2
    ASSERT_TRUE(copyIntoEditBuffer(state, EditorFields::All));
    state.editBuffer.fill("edited");
    state.selectedPosition = 1;  // meanwhile the selection moved to row 0
    ASSERT_TRUE(writeBackEditBuffer(state, EditorFields::Schedule));
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.field(0, 4), "r0f4") << "the time editor leaves fields 0 to 4";
    EXPECT_EQ(state.table.field(0, 5), "edited");
    EXPECT_EQ(state.table.field(0, 29), "edited");
    EXPECT_EQ(state.table.field(2, 5), "r2f5");

    ASSERT_TRUE(writeBackEditBuffer(state, EditorFields::All));
    EXPECT_EQ(state.table.field(0, 0), "edited");
}

TEST_F(SelectionTest, NothingHappensWithoutASelectedRow) {
    state.selectedPosition = 7;
    state.editBuffer.fill("kept");
    // A copy of all records, so the later comparison would reveal a write to any row.
    const auto before = state.table.records();
    EXPECT_FALSE(copyIntoEditBuffer(state, EditorFields::All));
    EXPECT_EQ(state.editBuffer[0], "kept");
    EXPECT_FALSE(writeBackEditBuffer(state, EditorFields::All));
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

}  // namespace
}  // namespace zelvaret
