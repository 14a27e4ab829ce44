// The main list's widgets: columns, sorting through the header buttons and
// the selection through clicks and keys.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "ui/EventListModel.h"
#include "ui/EventListView.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowHarness.h"
#include "ui/presenters/DisplayPrefix.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret::testing {
namespace {

// Drives a whole main window through simulated mouse and key events and checks the outcome from
// two sides: what the list widget shows and what the harness state holds. A test hands its records
// to a harness, calls start() to build and show the window, and then works the list mostly through
// clickHeader, clickCell and QTest keys. The "#" column carries each record's table number, so
// reading it from top to bottom with columnTexts gives the current sort order. Tests share
// nothing, since each builds its own harness.
std::vector<EventRecord> sampleRecords() {
    // The four records are chosen so that sorting by description, time, type or enabled state
    // gives four different orders. The mixed upper and lower case matters too: a case-sensitive
    // sort would put "Coffee" before "alarm clock".
    return {
        makeRecord("backup", "Task", true, 23),
        makeRecord("Coffee", "Alarm", false, 10),
        makeRecord("alarm clock", "Multi", true, 7),
        makeRecord("Daily report", "Event", false, 17),
    };
}

// Walks the model's rows, not the painted cells, so rows scrolled out of sight are included and
// the texts come back in display order.
QStringList columnTexts(EventListView& list, int viewColumn) {
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        texts << list.model()->index(row, viewColumn).data().toString();
    }
    return texts;
}

void clickHeader(EventListView& list, int viewColumn) {
    QHeaderView* header = list.horizontalHeader();
    // The point is in viewport coordinates, four pixels inside the section's left edge and halfway
    // down. The click must go to the header's viewport, because that child widget receives the
    // mouse events of a scroll area.
    const QPoint at(header->sectionViewportPosition(viewColumn) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void clickCell(EventListView& list, int row, int viewColumn) {
    // visualRect() answers in the coordinates of the list's viewport, so its center can be passed
    // straight to a click on that viewport.
    const QRect cell = list.visualRect(list.model()->index(row, viewColumn));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

TEST(MainListView, ShowsTheFiveColumnsInTheirOrderAndWidths) {
    MainWindowHarness harness(sampleRecords());
    harness.start();
    EventListView& list = *harness.window->list();
    QHeaderView* header = list.horizontalHeader();
    const QStringList captions = {"#", "Description", "When", "Type", "Enable"};
    const int widths[] = {375, 2340, 1965, 705, 660};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(list.model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        if (column < 4) {
            EXPECT_EQ(header->sectionSize(column), twips(widths[column])) << column;
        }
    }
    EXPECT_EQ(columnTexts(list, 0), QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(columnTexts(list, 2).at(0), QStringLiteral("Everyday at 23:00:00"));
    EXPECT_EQ(columnTexts(list, 4), QStringList({"On", "Off", "On", "Off"}));
    EXPECT_TRUE(list.viewport()->isVisible()) << "shown once the restrictions are applied";
}

TEST(MainListView, HeaderClicksSortThroughThePresenterAndKeepEventSort) {
    // One header click and its outcome. The stored eventSort value is not the view column number:
    // clicking view column 1 stores 0, while column 0 stores 3.
    struct Case {
        int viewColumn;
        int eventSort;
        QStringList numbers;  // the "#" column after the click
    };
    const Case cases[] = {
        {1, 0, {"2", "0", "1", "3"}},  // Description, ignoring case
        {3, 2, {"1", "3", "2", "0"}},  // Type, by first letter
        {4, 1, {"0", "2", "1", "3"}},  // Enable: "On" first, ties in table order
        {2, 4, {"2", "1", "3", "0"}},  // When
        {0, 3, {"0", "1", "2", "3"}},  // "#": table order
    };
    MainWindowHarness harness(sampleRecords());
    harness.start();
    EventListView& list = *harness.window->list();
    // The cases share one window, so each click starts from the order the previous one left.
    // Enable follows Type's 1, 3, 2, 0 and still has to give 0, 2, 1, 3, which shows that ties
    // fall back to table order and not to the order last displayed.
    for (const Case& c : cases) {
        clickHeader(list, c.viewColumn);
        EXPECT_EQ(harness.state.settings.eventSort, c.eventSort) << c.viewColumn;
        EXPECT_EQ(columnTexts(list, 0), c.numbers) << c.viewColumn;
        clickHeader(list, c.viewColumn);  // no toggle of direction
        EXPECT_EQ(columnTexts(list, 0), c.numbers) << "again " << c.viewColumn;
    }
}

// The rows stand in table order here, so row 1 is the Alarm, row 2 the Multi, row 3 the Event and
// row 0 the Task. The button and the menu title must change together with the selected position.
// For a Multi record they differ in wording: the button says "Multi", the menu "List".
TEST(MainListView, AClickOrAKeySelectsARowAndTheCaptionsFollowItsType) {
    MainWindowHarness harness(sampleRecords());
    harness.start();
    EventListView& list = *harness.window->list();
    QPushButton* edit = harness.window->commandButton(0);
    QMenu* eventMenu = harness.window->menus()->eventMenu();
    EXPECT_EQ(harness.state.selectedPosition, 0) << "the first build selects the first row";

    clickCell(list, 1, 1);
    EXPECT_EQ(harness.state.selectedPosition, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("Edit Alarm"));
    EXPECT_EQ(eventMenu->title(), QStringLiteral("&Alarm"));

    list.setFocus();
    // Down continues from the row clicked above, going from 1 to 2. End and Home then jump to the
    // two ends, 3 and 0.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(harness.state.selectedPosition, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("Edit Multi"));
    EXPECT_EQ(eventMenu->title(), QStringLiteral("&List"));

    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(harness.state.selectedPosition, 3);
    EXPECT_EQ(eventMenu->title(), QStringLiteral("E&vent"));
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_EQ(harness.state.selectedPosition, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("Edit Task"));
}

// selectedPosition counts displayed rows, not table rows, so it has to change when a sort moves
// the selected record. By description the order is 2, 0, 1, 3 and table row 2 lands at position 0;
// by type it is 1, 3, 2, 0 and the same record lands at position 2.
TEST(MainListView, TheSelectionFollowsItsRecordThroughASort) {
    MainWindowHarness harness(sampleRecords());
    harness.start();
    EventListView& list = *harness.window->list();
    clickCell(list, 2, 1);  // "alarm clock", row 2
    clickHeader(list, 1);   // by Description: it moves to position 0
    EXPECT_EQ(harness.state.selectedPosition, 0);
    // The view's own current index is checked beside the state, since the two could drift apart
    // after the rows are rearranged.
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(list.currentIndex().siblingAtColumn(1).data().toString(),
              QStringLiteral("alarm clock"));
    clickHeader(list, 3);  // by Type: Multi stands third
    EXPECT_EQ(harness.state.selectedPosition, 2);
    EXPECT_EQ(list.currentIndex().row(), 2);
}

TEST(MainListView, HoverAndFocusPutTheColumnsHelpOnTheHelpLine) {
    MainWindowHarness harness(sampleRecords());
    harness.start();
    EventListView& list = *harness.window->list();
    const QRect when = list.visualRect(list.model()->index(0, 2));
    QTest::mouseMove(list.viewport(), when.center());
    EXPECT_EQ(harness.window->helpText(),
              QStringLiteral("Time this event will be run.  Double click to setup time."));
    // A column has one help text for its cells and another for its header button. Moving from a
    // cell of column 2 to the header of column 4 must replace the first with the second.
    QHeaderView* header = list.horizontalHeader();
    QTest::mouseMove(header->viewport(),
                     QPoint(header->sectionViewportPosition(4) + 3, header->height() / 2));
    EXPECT_EQ(harness.window->helpText(),
              QStringLiteral("Click here to sort list by On / Off Status"));
}

TEST(MainListView, AnOverLongDescriptionIsDrawnByItsStartAndKeptWhole) {
    // The text is 15,728,640 bytes of plain ASCII. One byte becomes one QChar, which is why the
    // length of the shown string can be compared directly with a limit counted in bytes.
    const std::string description(15 * 1024 * 1024, 'D');
    MainWindowHarness harness({makeRecord(description, "Event"), makeRecord("Coffee", "Alarm")});
    harness.start();
    EventListView& list = *harness.window->list();
    const int descriptionColumn = EventListModel::viewColumnOf(ListColumn::Description);
    const QString shown = list.model()->index(0, descriptionColumn).data().toString();
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(kDisplayPrefixBytes));
    EXPECT_TRUE(QString::fromStdString(description).startsWith(shown));
    // Switching the record off and on goes through the record, which keeps
    // its whole description.
    list.setFocus();
    clickCell(list, 0, EventListModel::viewColumnOf(ListColumn::Enable));
    // Return acts on the current column, which the click has just set to Enable, so the record
    // goes from "On" to "Off".
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(harness.state.table.field(0, field::Enabled), "Off");
    EXPECT_EQ(harness.state.table.field(0, field::Description), description);
}

// Types alternate by index: "Record 0" is an Event, "Record 1" an Alarm, and so on. A count of
// zero gives an empty list.
std::vector<EventRecord> manyRecords(int count) {
    std::vector<EventRecord> records;
    for (int i = 0; i < count; ++i) {
        records.push_back(makeRecord("Record " + std::to_string(i), i % 2 ? "Alarm" : "Event"));
    }
    return records;
}

// Thirty records are enough to make the bar appear. scrollBar() is the list's own bar, separate
// from the verticalScrollBar() that Qt's scroll area brings along, and the latter has to stay
// hidden or two bars would show.
TEST(MainListView, TheScrollBarStandsBelowTheHeaderAndEveryHeaderReadsWhole) {
    MainWindowHarness harness(manyRecords(30));
    harness.start();
    EventListView& list = *harness.window->list();
    QHeaderView* header = list.horizontalHeader();
    const QScrollBar* bar = list.scrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->geometry().top(), list.frameWidth() + header->height());
    // QRect::right() names the last pixel inside the rectangle, hence the extra 1. In a list 400
    // wide with a frame of 2, the bar ends at pixel 397.
    EXPECT_EQ(bar->geometry().right(), list.width() - list.frameWidth() - 1);
    EXPECT_EQ(bar->width(), twips(225));
    EXPECT_FALSE(list.verticalScrollBar()->isVisible());
    // The header row is not narrowed by the bar: every button has its width.
    const int lastColumn = kListColumnCount - 1;
    EXPECT_GE(header->viewport()->width(),
              header->sectionPosition(lastColumn) + header->sectionSize(lastColumn));
    // The style's header margin applies on both sides of a caption, so it is counted twice before
    // the text width is compared with the section.
    const int margin = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < kListColumnCount; ++column) {
        const QString caption = list.model()->headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(header->sectionSize(column),
                  twips(listColumnInfo(EventListModel::columnAt(column)).widthTwips));
        EXPECT_LE(metrics.horizontalAdvance(caption) + margin, header->sectionSize(column));
    }
    // Scrolling through the bar moves the rows.
    QTest::keyClick(&list, Qt::Key_End);
    // End selects the last row, which pulls the bar to its maximum. The check below is needed
    // because a bar with nothing to scroll would pass this one with 0 equal to 0.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->maximum(), 0);
}

TEST(MainListView, TheListNeverScrollsSideways) {
    MainWindowHarness harness(manyRecords(30));
    harness.start();
    EventListView& list = *harness.window->list();
    const int enable = EventListModel::viewColumnOf(ListColumn::Enable);
    // Asks the same thing in two ways: the horizontal bar has not moved, and column 0 still begins
    // at the viewport's left edge. It runs after each action that could make the view scroll to
    // bring a cell into sight.
    const auto numberColumnInView = [&] {
        EXPECT_EQ(list.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(list.columnViewportPosition(0), 0);
    };
    clickCell(list, 3, enable);
    numberColumnInView();
    QTest::keyClick(&list, Qt::Key_End);
    // Five presses are as many as there are columns, so whatever the current column is, the last
    // presses push against the right end.
    for (int i = 0; i < 5; ++i) QTest::keyClick(&list, Qt::Key_Right);
    numberColumnInView();
    QTest::keyClick(&list, Qt::Key_Insert, Qt::ShiftModifier);  // Add
    numberColumnInView();
    clickHeader(list, EventListModel::viewColumnOf(ListColumn::Description));
    numberColumnInView();
}

TEST(MainListView, LeftAndRightMoveAVisibleCurrentColumnThatEnterActsOn) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    EventListView& list = *harness.window->list();
    ASSERT_EQ(harness.window->focusWidget(), &list) << "the focus starts in the list";
    struct Step {
        Qt::Key key;
        ListColumn column;
    };
    // The walk goes right to Enable, back to When and right again. It has to finish on Enable,
    // because the Return at the end of the test acts on the column where it stops.
    const Step steps[] = {{Qt::Key_Right, ListColumn::When},   {Qt::Key_Right, ListColumn::Type},
                          {Qt::Key_Right, ListColumn::Enable}, {Qt::Key_Left, ListColumn::Type},
                          {Qt::Key_Left, ListColumn::When},    {Qt::Key_Right, ListColumn::Type},
                          {Qt::Key_Right, ListColumn::Enable}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(listColumnInfo(step.column).caption));
        QTest::keyClick(&list, step.key);
        EXPECT_EQ(list.currentListColumn(), step.column);
        EXPECT_EQ(harness.window->helpText().toStdString(), listColumnInfo(step.column).listHelp);
    }
    // The current cell is drawn with a dotted frame of its own.
    const QImage picture = list.viewport()->grab().toImage();
    const QRect cell = list.visualRect(list.currentIndex());
    // Compares the cell's top left corner, where the frame is drawn, with a point at mid height
    // about four pixels from the right edge. In a cell 44 wide, center() is at 21, so the second
    // point is at 21 + 22 - 4 = 39.
    EXPECT_NE(picture.pixelColor(cell.topLeft() + QPoint(0, 0)),
              picture.pixelColor(cell.center() + QPoint(cell.width() / 2 - 4, 0)))
        << "no frame on the current cell";
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(harness.state.table.field(0, field::Enabled), "Off");
}

TEST(MainListView, ASpaceAtStartUpRunsNothing) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    // The key goes to whichever widget took the focus during start(), not to one picked by the
    // test, so a command button that held the focus at start-up would be noticed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(harness.runners.runs.empty());
    EXPECT_TRUE(harness.host.questions.empty());
}

}  // namespace
}  // namespace zelvaret::testing
