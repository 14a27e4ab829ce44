/*
 * Checks how the event list orders, shows and selects the rows of a table. The fixture puts
 * records into the shared state and has the presenter build its list; the tests then read cells,
 * captions or the position-to-row map that the build leaves in that state. Two kinds of index must
 * not be mixed: a table row is where a record is stored, a position is where the sorted list shows
 * it. A first build also treats the selection differently from a later rebuild, so loading ends it
 * explicitly.
 */
#include <gtest/gtest.h>

#include "log/DateTimeText.h"
#include "presenters/PresenterFakes.h"
#include "ui/presenters/EventListPresenter.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {
namespace {

using testing::listRecord;

class EventListPresenterTest : public ::testing::Test {
  protected:
    // Runs a complete load: table and sort number first, then beginLoad, rebuild and
    // endFirstBuild. Without the last call a later rebuild in the test would still belong to the
    // first build and put the selection back on position 0.
    void load(std::vector<EventRecord> rows, ListColumn sortBy = ListColumn::Number) {
        state.table.replaceAll(std::move(rows));
        state.settings.eventSort = static_cast<int>(sortBy);
        list.beginLoad();
        list.rebuild();
        list.endFirstBuild();
    }

    // The table rows in list order.
    std::vector<int> shownRows() const {
        std::vector<int> rows;
        for (int i = 0; i < list.rowCount(); ++i) rows.push_back(state.displayOrder[i].row);
        return rows;
    }

    int selectedRow() const { return list.selectedRow().value_or(-1); }

    // Members are built in this order and destroyed in reverse, so the state and formats given to
    // the list exist before it and outlive it.
    AppState state;
    DateTimeText formats{"C"};
    EventListPresenter list{state, scheduleTextSource(formats)};
};

struct SortCase {
    const char* name;
    ListColumn column;
    std::vector<EventRecord> rows;
    std::vector<int> expectedOrder;
};

TEST_F(EventListPresenterTest, SortsByEachColumnStablyAndWithoutRegardToCase) {
    // Descriptions beta, Alpha, alpha, Beta and an empty one give 4, 1, 2, 0, 3: the empty text
    // comes first, and equal words keep their table order. Letters beyond ASCII need an unsigned
    // byte comparison, since 0xC3 as a signed char would come before z. In the descending Enable
    // sort On still precedes ON, so ties are not reversed with the direction.
    const std::vector<SortCase> cases = {
        {"number keeps table order",
         ListColumn::Number,
         {listRecord("b"), listRecord("a"), listRecord("c")},
         {0, 1, 2}},
        {"description ignores case and keeps ties in table order",
         ListColumn::Description,
         {listRecord("beta"), listRecord("Alpha"), listRecord("alpha"), listRecord("Beta"),
          listRecord("")},
         {4, 1, 2, 0, 3}},
        {"description: letters beyond ASCII come after z, by their bytes",
         ListColumn::Description,
         {listRecord("\xC3\x89" "clair"), listRecord("zeta"), listRecord("Zebra"),
          listRecord("\xC3\xA9t\xC3\xA9")},
         {2, 1, 0, 3}},
        {"type by first letter only",
         ListColumn::Type,
         {listRecord("", "Task"), listRecord("", "Alarm"), listRecord("", "Multi"),
          listRecord("", "Event"), listRecord("", "alarm"), listRecord("", "Tx")},
         {1, 4, 3, 2, 0, 5}},
        {"enable descending puts On first",
         ListColumn::Enable,
         {listRecord("", "Event", "Off"), listRecord("", "Event", "On"),
          listRecord("", "Event", "off"), listRecord("", "Event", "ON"),
          listRecord("", "Event", "")},
         {1, 3, 0, 2, 4}},
        {"when: every day, weekdays, single days from Sunday, never",
         ListColumn::When,
         {listRecord("", "Event", "Off", "9"), listRecord("", "Event", "Off", "0"),
          listRecord("", "Event", "Off", "8"), listRecord("", "Event", "Off", "7"),
          listRecord("", "Event", "Off", "6")},
         {3, 2, 1, 4, 0}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.rows, c.column);
        EXPECT_EQ(shownRows(), c.expectedOrder);
    }
}

TEST_F(EventListPresenterTest, SortNumberThatNamesNoColumnKeepsTableOrder) {
    state.table.replaceAll({listRecord("b"), listRecord("a")});
    // Stored directly because 7 names no ListColumn. A sort by description would give 1, 0 here.
    state.settings.eventSort = 7;
    list.beginLoad();
    list.rebuild();
    EXPECT_EQ(list.sortColumn(), ListColumn::Number);
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1}));
}

TEST_F(EventListPresenterTest, CellsShowEachColumnOfTheRowAtThatPosition) {
    EventRecord timed = listRecord("Backup", "Task", "On", "8");
    timed[field::ScheduleMode] = "By Day";
    timed[field::Hour] = "07";
    timed[field::Minute] = "05";
    timed[field::Second] = "00";
    load({listRecord("zz"), timed}, ListColumn::Description);

    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "Backup");
    EXPECT_EQ(list.cell(ListColumn::Number, 0), "1");
    EXPECT_EQ(list.cell(ListColumn::Type, 0), "Task");
    EXPECT_EQ(list.cell(ListColumn::Enable, 0), "On");
    EXPECT_EQ(list.cell(ListColumn::When, 0), "Weekdays at 07:05:00");
    EXPECT_EQ(list.cell(ListColumn::When, 1), "Never");
}

TEST_F(EventListPresenterTest, FirstBuildSelectsTheFirstRow) {
    state.table.replaceAll({listRecord("a"), listRecord("b"), listRecord("c")});
    state.selectedPosition = 2;
    list.beginLoad();
    list.rebuild();
    EXPECT_EQ(state.selectedPosition, 0);
    EXPECT_TRUE(list.inFirstBuild());
}

TEST_F(EventListPresenterTest, HeaderClickStoresTheSortAndKeepsTheSelectedRecord) {
    load({listRecord("c"), listRecord("a"), listRecord("b")});
    list.select(2);  // row 2, "b"
    list.headerClicked(ListColumn::Description);

    EXPECT_EQ(state.settings.eventSort, 0);
    EXPECT_EQ(shownRows(), (std::vector<int>{1, 2, 0}));
    // The record b is still table row 2 but has moved up to position 1, since the order is now a,
    // b, c.
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(state.selectedPosition, 1);

    list.headerClicked(ListColumn::Description);  // no toggle of direction
    EXPECT_EQ(shownRows(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(selectedRow(), 2);
}

TEST_F(EventListPresenterTest, SelectionPastTheOldEndGoesToTheSecondLastRow) {
    load({listRecord("a"), listRecord("b"), listRecord("c")});
    // As after Add with the last position selected: the position moved one
    // past the old list before the table grew.
    state.table.insertRow(3, blankRecord());
    // Position 3 exists in the grown table of four rows, yet 2 is expected: it lay outside the
    // three rows of the last build, and such a position goes to the second last row.
    state.selectedPosition = 3;
    list.rebuild();
    EXPECT_EQ(state.selectedPosition, 2);
}

TEST_F(EventListPresenterTest, SelectionStaysInsideAShorterTable) {
    load({listRecord("a"), listRecord("b"), listRecord("c"), listRecord("d")});
    list.select(3);
    state.table.replaceAll({listRecord("x"), listRecord("y")});
    list.rebuild();
    // Position 3 was inside the old list of four, so here the last of the two new rows is taken,
    // not the second last.
    EXPECT_EQ(state.selectedPosition, 1);
    EXPECT_EQ(selectedRow(), 1);
}

TEST_F(EventListPresenterTest, SetCellChangesOneCellWithoutResorting) {
    load({listRecord("a"), listRecord("b")}, ListColumn::Description);
    std::vector<ListChange> changes;
    // Attached after load, so that nothing reported by the build can be counted below.
    list.setChangeListener([&](const ListChange& change) { changes.push_back(change); });

    state.table.setField(0, field::Description, "zzz");
    // refreshCell gets no position: it works on the selected row, which is position 0 after load.
    // The new text zzz would sort after b, but the order stays 0, 1.
    list.refreshCell(ListColumn::Description);

    EXPECT_EQ(list.cell(ListColumn::Description, 0), "zzz");
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ListChange::Kind::CellChanged);
    EXPECT_EQ(changes[0].position, 0);
}

TEST_F(EventListPresenterTest, CaptionsFollowTheSelectedType) {
    struct Case {
        const char* type;
        const char* menuTitle;
        const char* button;
    };
    // The title is found without regard to case, while the button repeats the stored spelling:
    // alarm gives &Alarm but Edit alarm.
    const Case cases[] = {
        {"Event", "E&vent", "Edit Event"},
        {"alarm", "&Alarm", "Edit alarm"},
        {"Task", "&Task", "Edit Task"},
        {"Multi", "&List", "Edit Multi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        load({listRecord("x"), listRecord("y", c.type)});
        list.select(1);
        EXPECT_EQ(list.menuTitle(), c.menuTitle);
        EXPECT_EQ(list.editButtonCaption(), c.button);
    }
}

TEST_F(EventListPresenterTest, UnknownTypeLeavesTheMenuTitle) {
    load({listRecord("x", "Task"), listRecord("y", "Other")});
    list.select(0);
    list.select(1);
    EXPECT_EQ(list.menuTitle(), "&Task");
    EXPECT_EQ(list.editButtonCaption(), "Edit Other");
}

TEST_F(EventListPresenterTest, SelectIgnoresPositionsOutsideTheList) {
    load({listRecord("x"), listRecord("y")});
    list.select(1);
    list.select(-1);
    list.select(2);
    EXPECT_EQ(state.selectedPosition, 1);
}

TEST(ListColumnTest, HeaderHelpNamesTheColumnsHelpWord) {
    // The help word can differ from the caption: the Enable column is described as On / Off
    // Status.
    EXPECT_EQ(headerHoverHelp(ListColumn::Enable), "Click here to sort list by On / Off Status");
    EXPECT_EQ(headerFocusHelp(ListColumn::When), "Press here to sort list by Scheduled time");
    std::vector<std::string_view> captions;
    for (const ListColumnInfo& info : listColumnsLeftToRight()) captions.push_back(info.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string_view>{"#", "Description", "When", "Type", "Enable"}));
}

}  // namespace
}  // namespace zelvaret
