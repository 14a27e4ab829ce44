// The record commands as the user reaches them: the buttons, the menu items
// and their shortcuts, the toolbar images, the pop-up menu, double-clicks,
// Enter and Space in the list. Each checks the table and the cells shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "support/TempDir.h"
#include "ui/EventListView.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowHarness.h"
#include "ui/ToolbarButton.h"

namespace zelvaret::testing {
namespace {

// These number the columns of the list's model and are passed to cell() and doubleClick(). They
// are not field numbers: the table's fields are addressed with the field:: constants, so the two
// sets must not be mixed.
constexpr int kNumber = 0;  // view columns
constexpr int kDescription = 1;
constexpr int kWhen = 2;
constexpr int kType = 3;
constexpr int kEnable = 4;

// GoogleTest builds a new fixture for each test, so every test starts from the same four rows: 0
// is Backup (Event), 1 is Coffee (Alarm), 2 is Report keys (Task) and 3 is Morning (Multi). The
// tests address records by these row numbers, and several depend on Backup starting on and Coffee
// starting off.
class MainListCommands : public ::testing::Test {
  protected:
    MainListCommands()
        : harness({makeRecord("Backup", "Event", true, 23), makeRecord("Coffee", "Alarm", false),
                   makeRecord("Report keys", "Task"), makeRecord("Morning", "Multi")}) {
        harness.start();
    }

    EventListView& list() { return *harness.window->list(); }
    QString cell(int row, int viewColumn) {
        return list().model()->index(row, viewColumn).data().toString();
    }
    // Sends a real click instead of setting the current index, so whatever a click sets off
    // happens too, such as closing an open name box. visualRect() answers in viewport coordinates,
    // which is why the viewport receives the event and not the list itself.
    void select(int row) {
        const QRect at = list().visualRect(list().model()->index(row, kDescription));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at.center());
    }
    // The column matters, because it decides which command the double-click stands for. No
    // select() is needed first, since the double-click selects its row as well.
    void doubleClick(int row, int viewColumn) {
        const QRect at = list().visualRect(list().model()->index(row, viewColumn));
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, at.center());
    }
    // Buttons are found by image number: the tests here use 2 to copy, 3 to paste and 4 to clear.
    void clickToolbar(int image) {
        QTest::mouseClick(harness.window->toolbarButton(image), Qt::LeftButton);
    }
    // Gives the menu bar's action. The pop-up menu has an action of its own for the same command,
    // reached through popupAction(), so a test of the enabled state has to look at both.
    QAction* menuItem(MenuCommand command) { return harness.window->menus()->barAction(command); }
    // Reads the stored record, where cell() reads what the list shows; checking both catches a
    // command that changes one without the other. The result is a view, so compare it at once and
    // do not keep it across a command.
    std::string_view field(int row, int number) { return harness.state.table.field(row, number); }

    MainWindowHarness harness;
};

TEST_F(MainListCommands, RunNowAsksThenRunsEachTypeThroughItsRunner) {
    struct Case {
        int row;
        const char* title;
        const char* runner;  // nullptr: the alarm window
    };
    const Case cases[] = {
        {0, "Run Selected Event", "event"},
        {2, "Run Selected Task", "task"},
        {3, "Run Selected Multi", "multi"},
        {1, "Run Selected Alarm", nullptr},
    };
    // The scripted host takes an answer off its queue for every question, so the script is filled
    // again on each turn; a question that finds the queue empty fails the test.
    for (const Case& c : cases) {
        select(c.row);
        harness.host.answers = {true};
        QTest::mouseClick(harness.window->commandButton(1), Qt::LeftButton);
        ASSERT_FALSE(harness.host.questions.empty());
        EXPECT_EQ(harness.host.questions.back().title, c.title);
        if (c.runner) {
            ASSERT_FALSE(harness.runners.runs.empty());
            EXPECT_EQ(harness.runners.runs.back().runner, c.runner);
            EXPECT_EQ(harness.runners.runs.back().row, c.row);
            // The runner noted this flag while it was running. Together with the check after the
            // loop, it shows that the edit hold is set for the run and released afterwards.
            EXPECT_TRUE(harness.runners.runs.back().editInProgress);
        } else {
            // An alarm has no runner and goes to the host. Comparing the whole list proves that
            // the window was shown once, for row 1.
            EXPECT_EQ(harness.host.alarmsShown, std::vector<int>{1});
        }
    }
    EXPECT_FALSE(harness.state.editInProgress);
    EXPECT_FALSE(harness.window->refusingInput()) << "input counts again after the run";

    harness.host.answers = {false};  // No runs nothing, from the menu's Ctrl+R
    QTest::keyClick(harness.window.get(), Qt::Key_R, Qt::ControlModifier);
    // The loop asked four questions and this one makes five. The runs stay at three, for the
    // event, the task and the multi, because the alarm never reached a runner and the last answer
    // was No.
    EXPECT_EQ(harness.host.questions.size(), 5u);
    EXPECT_EQ(harness.runners.runs.size(), 3u);
}

TEST_F(MainListCommands, DuringARunTheWindowRefusesInputButKeepsItsLook) {
    select(0);
    harness.host.answers = {true};
    // Proves that the callback really ran. Without it, a run that never called duringRun would
    // skip the expectations inside and still pass.
    bool checked = false;
    harness.runners.duringRun = [&] {
        checked = true;
        MainWindow& window = *harness.window;
        EXPECT_TRUE(window.refusingInput());
        // Nothing is greyed: the window and its status line stay enabled.
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(window.statusLine()->isEnabled());
        EXPECT_TRUE(window.commandButton(1)->isEnabled());
        // The single scripted answer is already used up here, so a command that got through would
        // fail twice: by the changed count and by the host's complaint about an unexpected
        // question.
        const std::size_t questions = harness.host.questions.size();
        QTest::mouseClick(window.commandButton(1), Qt::LeftButton);  // Run NOW
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);    // Event > Run
        QTest::keyClick(window.list(), Qt::Key_Return);              // Properties
        QTest::keyClick(window.list(), Qt::Key_Delete);              // Remove
        EXPECT_EQ(harness.host.questions.size(), questions) << "a command got through";
        EXPECT_EQ(harness.state.table.rowCount(), 4);
    };
    QTest::mouseClick(harness.window->commandButton(1), Qt::LeftButton);
    // The callback holds references to this test's locals and clicks Run itself, so it is taken
    // out before any further input.
    harness.runners.duringRun = {};
    ASSERT_TRUE(checked);
    EXPECT_FALSE(harness.window->refusingInput());
    EXPECT_EQ(harness.runners.runs.size(), 1u);
    // Input counts again once the run is over.
    harness.host.answers = {false};
    QTest::keyClick(harness.window.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(harness.host.questions.size(), 2u);
}

TEST_F(MainListCommands, RunNowFromThePopupStartsAfterThePopupHasClosed) {
    select(2);
    QMenu* popup = harness.window->menus()->popup();
    bool ranWhilePopupOpen = false;
    // The timer has to be set before the right button is pressed. The expectations follow the
    // press directly and process no events themselves, so the menu must open, this callback must
    // fire and the run must finish before mousePress() returns.
    QTimer::singleShot(50, [&] {
        harness.host.answers = {true};
        harness.window->menus()->popupAction(MenuCommand::RunNow)->trigger();
        // Read straight after trigger() and before close(), so a run started directly by the
        // action would be caught here.
        ranWhilePopupOpen = !harness.runners.runs.empty();
        popup->close();
    });
    const QRect at = list().visualRect(list().model()->index(2, kDescription));
    QTest::mousePress(list().viewport(), Qt::RightButton, {}, at.center());
    EXPECT_FALSE(ranWhilePopupOpen);
    ASSERT_EQ(harness.runners.runs.size(), 1u);
    EXPECT_EQ(harness.runners.runs[0].runner, "task");
}

TEST_F(MainListCommands, CopyAndPasteThroughTheToolbarAndTheMenu) {
    select(3);
    clickToolbar(2);  // Copy
    select(1);
    harness.host.answers = {true};
    menuItem(MenuCommand::Paste)->trigger();
    ASSERT_EQ(harness.host.questions.size(), 1u);
    EXPECT_EQ(harness.host.questions[0].title, "Paste Event");
    EXPECT_EQ(harness.host.questions[0].text, "Are you sure you want to paste Morning into Coffee");
    EXPECT_EQ(field(1, field::Description), "Morning");
    EXPECT_EQ(cell(1, kDescription), QStringLiteral("Morning"));
    // Coffee was an Alarm and switched off, so Multi and On show that paste replaces the type and
    // the switch along with the name.
    EXPECT_EQ(cell(1, kType), QStringLiteral("Multi"));
    EXPECT_EQ(cell(1, kEnable), QStringLiteral("On"));

    harness.host.answers = {false};
    select(0);
    clickToolbar(3);  // Paste, declined
    EXPECT_EQ(field(0, field::Description), "Backup");
}

TEST_F(MainListCommands, ClearEmptiesTheRecordAndItsCells) {
    select(0);
    harness.host.answers = {true};
    clickToolbar(4);
    ASSERT_EQ(harness.host.questions.size(), 1u);
    EXPECT_EQ(harness.host.questions[0].title, "Clear Selected Event");
    EXPECT_EQ(harness.host.questions[0].text, "Are you sure you want to clear \"Backup\"");
    // Clearing keeps the row and gives it blank values. Backup was switched on before, so Off
    // below is a real change.
    EXPECT_EQ(cell(0, kDescription), QString());
    EXPECT_EQ(cell(0, kWhen), QStringLiteral("Never"));
    EXPECT_EQ(cell(0, kType), QStringLiteral("Event"));
    EXPECT_EQ(cell(0, kEnable), QStringLiteral("Off"));
    EXPECT_EQ(field(0, field::DayCode), "9");
}

TEST_F(MainListCommands, AddAndRemoveThroughTheirShortcuts) {
    select(1);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(list().model()->rowCount(), 5);
    // The new record goes in below the selected one: with row 1 selected it becomes row 2, and
    // Report keys moves from 2 to 3.
    EXPECT_EQ(cell(2, kDescription), QStringLiteral("New Event"));
    EXPECT_EQ(cell(3, kDescription), QStringLiteral("Report keys"));
    EXPECT_EQ(harness.state.selectedPosition, 2) << "the new record is selected";
    EXPECT_EQ(list().currentIndex().row(), 2);

    harness.host.answers = {true};
    // No row is clicked first. Delete acts on the selection that the insertion left behind, which
    // is why the state's position and the list's current row both had to be 2.
    QTest::keyClick(&list(), Qt::Key_Delete);
    ASSERT_EQ(harness.host.questions.size(), 1u);
    EXPECT_EQ(harness.host.questions[0].title, "Delete List Item");
    EXPECT_EQ(harness.host.questions[0].text, "Are you sure you want to remove New Event");
    ASSERT_EQ(list().model()->rowCount(), 4);
    EXPECT_EQ(cell(2, kDescription), QStringLiteral("Report keys"));
}

TEST_F(MainListCommands, DoubleClicksSwitchTheRecordOnAndChangeItsType) {
    doubleClick(1, kEnable);
    EXPECT_EQ(field(1, field::Enabled), "On");
    EXPECT_EQ(cell(1, kEnable), QStringLiteral("On"));

    // Coffee starts as an Alarm, so four double-clicks go once round the cycle and end at Alarm
    // again. The edit button's caption follows the type, and for Multi it reads Edit List.
    const QStringList types = {"Task", "Multi", "Event", "Alarm"};
    const QStringList buttons = {"Edit Task", "Edit List", "Edit Event", "Edit Alarm"};
    for (int i = 0; i < types.size(); ++i) {
        doubleClick(1, kType);
        EXPECT_EQ(cell(1, kType), types[i]);
        EXPECT_EQ(harness.window->commandButton(0)->text(), buttons[i]);
    }
    list().setFocus();
    select(0);
    // select() clicks in the description column, but Enter acts on the current cell, so the
    // current index is moved to the Enable column first.
    list().setCurrentIndex(list().model()->index(0, kEnable));
    QTest::keyClick(&list(), Qt::Key_Return);  // Enter acts as the double-click
    EXPECT_EQ(field(0, field::Enabled), "Off");
}

TEST_F(MainListCommands, EditNameTypesInPlaceAndEscapeKeepsTheName) {
    select(2);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Space);
    QLineEdit* box = harness.window->nameEdit();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Report keys"));
    // Typing adds to the text already in the box, so the old name is selected first to be
    // replaced.
    box->selectAll();
    QTest::keyClicks(box, "Send the report");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field(2, field::Description), "Send the report");
    EXPECT_EQ(cell(2, kDescription), QStringLiteral("Send the report"));

    // The same box is used again, so the pointer fetched above stays good for the second edit.
    QTest::keyClick(&list(), Qt::Key_Space);
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, " later");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(field(2, field::Description), "Send the report");
}

TEST_F(MainListCommands, LeavingTheNameBoxByClickingAnotherRowKeepsTheTypedName) {
    select(0);
    harness.window->menus()->popupAction(MenuCommand::EditName)->trigger();
    QLineEdit* box = harness.window->nameEdit();
    ASSERT_TRUE(box->isVisible());
    // Nothing is selected here, and the expected "Backup nightly" relies on the box opening with
    // its cursor behind the old name.
    QTest::keyClicks(box, " nightly");
    select(3);
    EXPECT_FALSE(box->isVisible());
    // The typed name must go to the row being edited, not to the row just clicked; the check on
    // row 3 guards against that mix-up.
    EXPECT_EQ(field(0, field::Description), "Backup nightly");
    EXPECT_EQ(field(3, field::Description), "Morning");
}

// A copy of the window without its editors shows their commands disabled.
TEST_F(MainListCommands, TheRecordEditorsAreVisiblyDisabledWhenTheyAreMissing) {
    EXPECT_FALSE(harness.window->commandButton(0)->isEnabled());
    EXPECT_FALSE(menuItem(MenuCommand::Properties)->isEnabled());
    EXPECT_FALSE(menuItem(MenuCommand::Time)->isEnabled());
    EXPECT_FALSE(harness.window->menus()->popupAction(MenuCommand::Properties)->isEnabled());
    // With editors present this would open one. Here the help text explains their absence, and no
    // question is asked.
    doubleClick(0, kDescription);
    EXPECT_TRUE(harness.window->helpText().contains(QStringLiteral("record editors")));
    EXPECT_TRUE(harness.host.questions.empty());
}

// With the editors wired in, the button, the menus and the double-clicks open
// the editor of the selected record's kind, or the time editor, under the
// edit hold that keeps the scheduler from running records meanwhile.
TEST(MainListEditors, EveryWayToAnEditorOpensTheOneOfTheSelectedRecord) {
    MainWindowHarness harness({makeRecord("Backup", "Event"), makeRecord("Coffee", "Alarm"),
                               makeRecord("Keys", "Task"), makeRecord("All", "multi")},
                              {}, MainWindowHarness::Editors::Noted);
    harness.start();
    EventListView& list = *harness.window->list();
    auto click = [&](int row, int viewColumn, bool twice) {
        const QRect at = list.visualRect(list.model()->index(row, viewColumn));
        if (twice) {
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at.center());
        } else {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at.center());
        }
    };
    // Hands over the names noted since the last call and empties the list, so each expectation
    // covers one action, and an editor opened twice would show up as two names.
    auto opened = [&] {
        std::vector<std::string> names = harness.editorsOpened;
        harness.editorsOpened.clear();
        return names;
    };
    using Names = std::vector<std::string>;

    ASSERT_TRUE(harness.window->commandButton(0)->isEnabled());
    // No row has been clicked yet, so this also shows that the first record is selected after the
    // start. click() does nothing on a disabled button, hence the assertion before it.
    harness.window->commandButton(0)->click();
    EXPECT_EQ(opened(), Names{"Event (held)"});

    click(1, kDescription, false);
    harness.window->menus()->barAction(MenuCommand::Properties)->trigger();
    EXPECT_EQ(opened(), Names{"Alarm (held)"});
    click(1, kNumber, true);
    EXPECT_EQ(opened(), Names{"Alarm (held)"});

    click(2, kDescription, false);
    ASSERT_TRUE(harness.window->menus()->barAction(MenuCommand::Time)->isEnabled());
    harness.window->menus()->barAction(MenuCommand::Time)->trigger();
    EXPECT_EQ(opened(), Names{"When to run this Task (held)"});
    // The column picks the editor: When opens the time editor, while the number and description
    // columns open the one for the record's kind.
    click(2, kWhen, true);
    EXPECT_EQ(opened(), Names{"When to run this Task (held)"});

    // This record's type was given as "multi" in small letters, so the match with the Multi editor
    // must ignore case.
    click(3, kDescription, true);
    EXPECT_EQ(opened(), Names{"Multi (held)"});
    EXPECT_FALSE(harness.state.editInProgress);
    EXPECT_TRUE(harness.host.questions.empty());
}

}  // namespace
}  // namespace zelvaret::testing

namespace zelvaret::testing {
namespace {

TEST(MainFileCommands, OpenReadsTheChosenFileAndShowsItsRecordsAndName) {
    // Declared before the harness, so it is destroyed after it and the files outlast the window
    // that uses them.
    TempDir dir;
    std::string other;
    for (const char* description : {"First of other", "Second of other"}) {
        EventRecord record = makeRecord(description, "Alarm");
        // The data file is plain text: every field value ends in CR LF, and the records follow
        // each other with nothing between them.
        for (const std::string& value : record) other += value + "\r\n";
    }
    { std::ofstream(dir.path("Other.dat"), std::ios::binary) << other; }
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.appDir = dir.dir();
    harness.state.dataFileDir = dir.dir();
    harness.start();

    harness.host.answers = {false};  // do not save the current file first
    // The directory and the name are separate, and dir() already ends in the separator.
    harness.host.picks = {PickedFile{dir.dir(), "Other.dat"}};
    QTest::mouseClick(harness.window->toolbarButton(0), Qt::LeftButton);
    EventListView& list = *harness.window->list();
    ASSERT_EQ(list.model()->rowCount(), 2);
    EXPECT_EQ(list.model()->index(1, 1).data().toString(), QStringLiteral("Second of other"));
    EXPECT_EQ(harness.window->fileNameText(), QStringLiteral(" Other.dat"));
    // Confirms that both the save question and the file picker came up; a second one of either
    // would have failed in the host.
    EXPECT_TRUE(harness.host.scriptUsedUp());
}

}  // namespace
}  // namespace zelvaret::testing
