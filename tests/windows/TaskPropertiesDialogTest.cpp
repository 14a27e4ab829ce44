/*
 * Drives a TaskPropertiesDialog over a small table and checks how widget input travels to the
 * stored record. The fixture fills the table and the display order, and open() builds and shows
 * the dialog on the selected position. Edits reach state.editBuffer at once, while the table and
 * the dataChanged flag change only on OK, so tests read the buffer for edits in progress and the
 * table for the final result. The other windows the dialog can open are scripted: they log each
 * opening and each help line, and a test can give them an action that changes the buffer as a real
 * window would.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "WindowsFixture.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/windows/FieldMark.h"
#include "ui/windows/TaskPropertiesDialog.h"

namespace zelvaret::testing {
namespace {

// Collects the texts in list order, so one comparison covers the entries, their order and their
// number.
QStringList entriesOf(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
}

// The dialog over a table whose list position 0 shows row 1, a Send
// Keystrokes task.
class TaskPropertiesDialogTest : public WindowsFixture {
  protected:
    // The display order is the reverse of the table order. A dialog that mistook the list position
    // for the row number would show "Other" instead of "Save often".
    TaskPropertiesDialogTest() {
        addRecord("Event", {{field::Description, "Other"}});
        addRecord("Task", {{field::Description, "Save often"},
                           {field::TaskFunction, "SendKey"},
                           {field::KeyDelay, "10"},
                           {field::TargetWindow, "Editor"},
                           {field::Keystrokes, "^s"},
                           {field::AskFirst, "F"}});
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
    }

    // Builds a new dialog on each call and destroys the previous one, so references from an
    // earlier call must not be used afterwards. It checks with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    TaskPropertiesDialog& open() {
        dialog = std::make_unique<TaskPropertiesDialog>(state, host, windows, boxes);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // Reads the shared buffer itself, so the returned reference shows later edits too.
    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }

    ScriptedEditorWindows windows;
    std::unique_ptr<TaskPropertiesDialog> dialog;
};

TEST_F(TaskPropertiesDialogTest, OpensOnTheSelectedTask) {
    TaskPropertiesDialog& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Task Properties"));
    EXPECT_EQ(d.descriptionBox()->text(), QStringLiteral("Save often"));
    EXPECT_EQ(d.windowBox()->text(), QStringLiteral("Editor"));
    EXPECT_EQ(d.keystrokesBox()->toPlainText(), QStringLiteral("^s"));
    // The record holds "F" for this field, which the dialog shows as an unchecked box.
    EXPECT_FALSE(d.askFirstBox()->isChecked());
    EXPECT_TRUE(d.functionButton(TaskFunction::SendKeystrokes)->isChecked());
    EXPECT_EQ(d.argumentList()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(d.askFirstBox()->text(), QStringLiteral(" Ask before running"));
    const QRadioButton* buttons[] = {d.functionButton(TaskFunction::ExitRestart),
                                     d.functionButton(TaskFunction::ControlPanel),
                                     d.functionButton(TaskFunction::SendKeystrokes)};
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Exit / Restart "));
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("Run Control Panel"));
    EXPECT_EQ(buttons[2]->text(), QStringLiteral("Send Keystrokes"));
    // The x positions fix the order from left to right, which the arrow key test relies on as
    // well.
    EXPECT_LT(buttons[0]->x(), buttons[1]->x());
    EXPECT_LT(buttons[1]->x(), buttons[2]->x());
}

// Walks through the three functions and compares the visible controls with a table. Captions are
// expected to appear and vanish together with the control they describe.
TEST_F(TaskPropertiesDialogTest, AClickedOptionShowsOnlyTheControlsOfItsFunction) {
    struct Case {
        TaskFunction function;
        const char* code;
        bool modeList, windowBox, argumentList, keystrokes;
        QString modeCaption, argumentCaption, seconds;
        QString firstMode, firstArgument;
    };
    // An empty caption or first entry belongs to a control that is hidden for that function and is
    // not compared. The seconds text is never compared either; it only tells whether that caption
    // should be visible.
    const Case cases[] = {
        {TaskFunction::ExitRestart, "ExitWin", true, false, false, false, "Exit Mode", "", "",
         "Log Off Windows", ""},
        {TaskFunction::ControlPanel, "RunCPLA", true, false, true, true, "CP Applet", "Tab #", "",
         "Control Panel", "Default"},
        {TaskFunction::SendKeystrokes, "SendKey", false, true, true, true, "", "Delay", "Seconds",
         "", "01"},
    };
    TaskPropertiesDialog& d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QRadioButton* button = d.functionButton(c.function);
        // Clicks near the left end instead of the default centre, because a radio button reacts
        // only within its indicator and label, which can end before the middle of a wide widget.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        EXPECT_EQ(buffer(field::TaskFunction), c.code);
        EXPECT_EQ(d.modeList()->isVisible(), c.modeList);
        EXPECT_EQ(d.modeCaption()->isVisible(), c.modeList);
        EXPECT_EQ(d.windowBox()->isVisible(), c.windowBox);
        EXPECT_EQ(d.windowCaption()->isVisible(), c.windowBox);
        EXPECT_EQ(d.argumentList()->isVisible(), c.argumentList);
        EXPECT_EQ(d.keystrokesBox()->isVisible(), c.keystrokes);
        EXPECT_EQ(d.keystrokesCaption()->isVisible(), c.keystrokes);
        if (c.modeList) {
            EXPECT_EQ(d.modeCaption()->text(), c.modeCaption);
            EXPECT_EQ(d.modeList()->itemText(0), c.firstMode);
        }
        if (c.argumentList) {
            EXPECT_EQ(d.argumentCaption()->text(), c.argumentCaption);
            EXPECT_EQ(d.secondsCaption()->isVisible(), !c.seconds.isEmpty());
            EXPECT_EQ(d.argumentList()->itemText(0), c.firstArgument);
        }
    }
    // The delay and the Control Panel tab share the KeyDelay field. The value 10 appears in both
    // lists, so it survives the change to tabs and back to seconds.
    EXPECT_EQ(d.argumentList()->currentText(), QStringLiteral("10")) << "through tab 10 and back";
    EXPECT_EQ(d.windowCaption()->text(), QStringLiteral("Window "));
}

TEST_F(TaskPropertiesDialogTest, ArrowKeysChooseTheFunction) {
    TaskPropertiesDialog& d = open();
    d.functionButton(TaskFunction::SendKeystrokes)->setFocus();
    // Sends the key to whatever holds the focus, since the first arrow press moves the focus along
    // with the choice; the second press then carries on from Run Control Panel to Exit / Restart.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(d.functionButton(TaskFunction::ControlPanel)->isChecked());
    EXPECT_EQ(buffer(field::TaskFunction), "RunCPLA");
    EXPECT_TRUE(d.modeList()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(buffer(field::TaskFunction), "ExitWin");
    EXPECT_FALSE(d.keystrokesBox()->isVisible());
}

TEST_F(TaskPropertiesDialogTest, TheListsHoldTheirEntriesAndAcceptNoTypedValue) {
    TaskPropertiesDialog& d = open();
    EXPECT_EQ(entriesOf(d.argumentList()), (QStringList{"01", "02", "05", "10", "15", "30", "45",
                                                        "60", "90", "120", "240", "480", "960"}));
    EXPECT_FALSE(d.argumentList()->isEditable());
    // The same two list widgets are refilled when the function changes, so their entries have to
    // be read again after each click.
    d.functionButton(TaskFunction::ControlPanel)->click();
    EXPECT_EQ(d.modeList()->count(), 14);
    EXPECT_EQ(d.modeList()->itemText(13), QStringLiteral("Accessibility Properties"));
    // "Default" comes first and the tab numbers follow, so index and tab number agree from 1 to
    // 20.
    EXPECT_EQ(d.argumentList()->count(), 21);
    EXPECT_FALSE(d.modeList()->isEditable());
    d.functionButton(TaskFunction::ExitRestart)->click();
    EXPECT_EQ(entriesOf(d.modeList()),
              (QStringList{"Log Off Windows", "Shut Down Windows", "Reboot Windows",
                           "Power Off System", "Exit Zelvaret"}));
}

// Changes the fields by keyboard, by program and through accessibility, and expects each change in
// the edit buffer at once. A handler tied to key presses alone would miss most of these.
TEST_F(TaskPropertiesDialogTest, EditsCountHoweverTheyAreMade) {
    TaskPropertiesDialog& d = open();
    d.descriptionBox()->setFocus();
    // With everything selected, the first typed character replaces "Save often" instead of adding
    // to it.
    d.descriptionBox()->selectAll();
    QTest::keyClicks(d.descriptionBox(), "Typed");
    EXPECT_EQ(buffer(field::Description), "Typed");

    d.windowBox()->setText(QStringLiteral("Set from outside"));
    EXPECT_EQ(buffer(field::TargetWindow), "Set from outside");

    QAccessibleInterface* keys = QAccessible::queryAccessibleInterface(d.keystrokesBox());
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(keys->editableTextInterface(), nullptr);
    // Inserting at position 0 puts the new text in front of the existing "^s", which gives
    // "{HOME}^s".
    keys->editableTextInterface()->insertText(0, QStringLiteral("{HOME}"));
    EXPECT_EQ(buffer(field::Keystrokes), "{HOME}^s");

    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(d.descriptionBox());
    ASSERT_NE(name, nullptr);
    name->setText(QAccessible::Value, QStringLiteral("By a screen reader"));
    EXPECT_EQ(buffer(field::Description), "By a screen reader");

    d.argumentList()->setFocus();
    // The list opens on "10", and one step down is the next entry, "15".
    QTest::keyClick(d.argumentList(), Qt::Key_Down);
    EXPECT_EQ(buffer(field::KeyDelay), "15");
    d.argumentList()->setCurrentIndex(0);
    EXPECT_EQ(buffer(field::KeyDelay), "01");

    d.askFirstBox()->setFocus();
    QTest::keyClick(d.askFirstBox(), Qt::Key_Space);
    EXPECT_EQ(buffer(field::AskFirst), "T");
    QTest::keyClick(d.askFirstBox(), Qt::Key_Space);
    EXPECT_EQ(buffer(field::AskFirst), "F");
    EXPECT_EQ(state.table.field(1, field::Description), "Save often") << "not before OK";
}

TEST_F(TaskPropertiesDialogTest, EnterAndDoubleClickOpenTheWindowListAndTheKeystrokeEditor) {
    TaskPropertiesDialog& d = open();
    // Stands in for the user's pick in the window list: the action changes only the buffer, and
    // the dialog has to copy the new value into its box afterwards.
    windows.windowListAction = [&](WindowListTarget) {
        state.editBuffer[field::TargetWindow] = "Untitled - Notepad";
    };
    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "abc~"; };

    d.windowBox()->setFocus();
    QTest::keyClick(d.windowBox(), Qt::Key_Return);
    EXPECT_EQ(d.windowBox()->text(), QStringLiteral("Untitled - Notepad"));
    QTest::mouseDClick(d.windowBox(), Qt::LeftButton);

    d.keystrokesBox()->setFocus();
    QTest::keyClick(d.keystrokesBox(), Qt::Key_Return);
    EXPECT_EQ(d.keystrokesBox()->toPlainText(), QStringLiteral("abc~")) << "and no new line";
    // A scroll area receives its mouse events through its viewport, so the double click is sent
    // there and not to the box itself.
    QTest::mouseDClick(d.keystrokesBox()->viewport(), Qt::LeftButton);
    QTest::keyClick(d.keystrokesBox(), Qt::Key_F1);
    QTest::mouseClick(d.keystrokesCaption(), Qt::LeftButton);
    // The log pairs up with the steps above: Return and double click in the window box, the same
    // two in the keystrokes box, then F1 and the click on the caption for the reference.
    EXPECT_EQ(windows.opened,
              (std::vector<std::string>{"window list 28", "window list 28", "keystrokes",
                                        "keystrokes", "reference", "reference"}));
    EXPECT_TRUE(d.isVisible()) << "Enter is not OK";
    EXPECT_EQ(buffer(field::Keystrokes), "abc~");
}

// Index 10 of the applet list is "Display Properties", and index 2 of the tab list is "2" because
// "Default" takes index 0. Keystrokes was not edited and is written back as it was.
TEST_F(TaskPropertiesDialogTest, OkWritesTheRecordBack) {
    TaskPropertiesDialog& d = open();
    d.functionButton(TaskFunction::ControlPanel)->click();
    d.modeList()->setCurrentIndex(10);
    d.argumentList()->setCurrentIndex(2);
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.field(1, field::TaskFunction), "RunCPLA");
    EXPECT_EQ(state.table.field(1, field::TaskArgument), "Display Properties");
    EXPECT_EQ(state.table.field(1, field::KeyDelay), "2");
    EXPECT_EQ(state.table.field(1, field::Keystrokes), "^s");
}

TEST_F(TaskPropertiesDialogTest, EscapeCancelAndClosingLeaveTheTableAlone) {
    // Taken once before the three rounds, so a change that leaked into the table in any round
    // would show up.
    const std::vector<EventRecord> before = state.table.records();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Each round needs a new dialog, because the previous one has already been closed.
        TaskPropertiesDialog& d = open();
        d.functionButton(TaskFunction::ExitRestart)->click();
        d.descriptionBox()->setText(QStringLiteral("changed"));
        if (way == 0) QTest::keyClick(d.descriptionBox(), Qt::Key_Escape);
        if (way == 1) QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        // Closing the window counts as a rejection, just like Escape and Cancel.
        if (way == 2) d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(state.table.records(), before);
        EXPECT_FALSE(state.dataChanged);
    }
}

TEST_F(TaskPropertiesDialogTest, TheFocusedFieldExplainsItselfAndMarksItsCaption) {
    TaskPropertiesDialog& d = open();
    d.descriptionBox()->setFocus();
    EXPECT_EQ(windows.lastHelp(), "Assigns a descriptive name to this Task");
    const QLabel* descriptionCaption = d.descriptionCaption();
    EXPECT_EQ(descriptionCaption->text(), QStringLiteral(" Description"));
    EXPECT_TRUE(fieldMarked(descriptionCaption));

    d.argumentList()->setFocus();
    EXPECT_FALSE(fieldMarked(descriptionCaption));
    EXPECT_TRUE(fieldMarked(d.argumentCaption()));
    // The delay list sits between two captions, and both are marked while it has the focus.
    EXPECT_TRUE(fieldMarked(d.secondsCaption()));
    // rfind with position 0 tests for a prefix, so the rest of the help text can change without
    // breaking this check.
    EXPECT_EQ(windows.lastHelp().rfind("Delay before sending the keystrokes", 0), 0u);

    d.windowBox()->setFocus();
    EXPECT_TRUE(fieldMarked(d.windowCaption()));
    EXPECT_FALSE(fieldMarked(d.argumentCaption()));

    d.askFirstBox()->setFocus();
    // The check box carries its own text, so the mark goes on the box itself and not on a separate
    // caption.
    EXPECT_TRUE(fieldMarked(d.askFirstBox()));
    EXPECT_EQ(windows.lastHelp().rfind("Check to display confirmation dialog", 0), 0u);

    QTest::mouseMove(d.okButton());
    EXPECT_EQ(windows.lastHelp(), "Exit Task editor (save changes) and return to main screen.");
    QTest::mouseMove(d.keystrokesCaption());
    EXPECT_EQ(windows.lastHelp(),
              "Keystrokes to send to the selected window after it loads.  Click here to open a "
              "keystroke reference.");
    // A point just inside the lower left corner, where the dialog's own background is expected and
    // no control.
    QTest::mouseMove(&d, QPoint(2, d.height() - 2));
    EXPECT_EQ(windows.lastHelp(), "") << "the background clears it";
}

TEST_F(TaskPropertiesDialogTest, EveryControlIsNamedAndTheTabOrderFollowsTheLayout) {
    TaskPropertiesDialog& d = open();
    // With this function the mode list, argument list and keystrokes box are visible and the
    // window box is hidden, so the window box is not among the expected stops.
    d.functionButton(TaskFunction::ControlPanel)->click();
    d.descriptionBox()->setFocus();
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    // Seven Tabs after the starting box give eight stops. The three radio buttons count as one
    // stop, at the checked button.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{d.descriptionBox(),
                                              d.functionButton(TaskFunction::ControlPanel),
                                              d.modeList(), d.argumentList(), d.keystrokesBox(),
                                              d.askFirstBox(), d.okButton(), d.cancelButton()}));
    for (QWidget* widget : reached) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(d.modeCaption()->buddy(), d.modeList());
    EXPECT_EQ(d.argumentCaption()->buddy(), d.argumentList());
    EXPECT_EQ(d.windowCaption()->buddy(), d.windowBox());
    EXPECT_EQ(d.keystrokesCaption()->buddy(), d.keystrokesBox());
    // The accessible names follow the captions of the chosen function, so a screen reader hears
    // "CP Applet" and "Tab #" here.
    EXPECT_EQ(d.modeList()->accessibleName(), QStringLiteral("CP Applet"));
    EXPECT_EQ(d.argumentList()->accessibleName(), QStringLiteral("Tab #"));
}

}  // namespace
}  // namespace zelvaret::testing
