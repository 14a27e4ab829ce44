/*
 * Opens the event properties dialog on a prepared record, works it with simulated mouse, keyboard
 * and accessibility input, and checks the widgets, the scripted helpers and the stored record. The
 * base fixture owns the state and the helpers; the wiring fixture adds a dialog opened during
 * construction, while the text-fit test opens a fresh one for each font and record. Edits stay out
 * of the table until OK. Replies for the file picker must be queued, and sub-window actions set,
 * before the input that asks for them.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "WindowsFixture.h"
#include "presenters/ScriptedEditorWindows.h"
#include "support/TextFit.h"
#include "ui/presenters/FieldHelp.h"
#include "ui/windows/EventPropertiesDialog.h"
#include "ui/windows/FieldMark.h"

// The text-fit test runs once per scale factor, each in its own program; the
// wiring tests run in the program at 100 % only.
#if ZELVARET_TEXT_FIT_PERCENT == 100
#define EVENT_PROPERTIES_WIRING_TESTS 1
#endif

namespace zelvaret::testing {
namespace {

// The record under edit is table row 1, shown at list position 0.
class EventPropertiesDialogBase : public ::testing::Test {
  protected:
    // Row 0 is blank and row 1 filled, so an edit landing in the wrong row shows up.
    EventPropertiesDialogBase() {
        EventRecord record = blankRecord();
        record[field::Description] = "Nightly edit";
        record[field::CommandLine] = "--new";
        record[field::Keystrokes] = "abc~";
        record[field::CloseWindowTitle] = "Old viewer";
        record[field::ReloadFile] = "viewer";
        record[field::ReloadDir] = "/opt/app/";
        record[field::KeyDelay] = "05";
        // The style is a number of its own, not the list index: 7 shows as Background, the entry
        // at index 3, and Maximized at index 2 is stored as 3.
        record[field::Style] = "7";
        record[field::ReloadDelay] = "30";
        record[field::ExitKeystrokes] = "n";
        record[field::WorkingDir] = "/srv/";
        record[field::AskFirst] = "T";
        state.table.replaceAll({blankRecord(), record});
        // Position 0 maps to row 1 here, so code that took the position for a row number would
        // load the blank row 0 instead.
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
        original = record;
    }

    // Uses show() because exec() would block the test until the dialog closes, and waits for
    // activation because focus and key input need the active window. The dialog takes its values
    // from the table at this point, so change the row first. The check is an EXPECT since a fatal
    // ASSERT works only in functions returning void.
    std::unique_ptr<EventPropertiesDialog> openDialog() {
        auto dialog = std::make_unique<EventPropertiesDialog>(state, host, windows, boxes);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    EventRecord original;
    AppState state;
    ScriptedHost host;
    ScriptedEditorWindows windows;
    ScriptedMessageBoxes boxes;
};

#ifdef EVENT_PROPERTIES_WIRING_TESTS

// The base constructor has filled the table by the time this one opens the dialog, so each wiring
// test starts with the dialog open on row 1.
class EventPropertiesDialogTest : public EventPropertiesDialogBase {
  protected:
    EventPropertiesDialogTest() : dialog(openDialog()) {}
    // Reads row 1 of the table itself, past the dialog and the edit buffer, so it shows just what
    // has been stored. The view owns no text; compare it at once.
    std::string_view stored(int number) const { return state.table.field(1, number); }
    static QStringList entries(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }

    std::unique_ptr<EventPropertiesDialog> dialog;
};

TEST_F(EventPropertiesDialogTest, ShowsTheRecordWithTheCaptionsAndEntries) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Event Properties"));
    EXPECT_EQ(dialog->descriptionBox()->text(), QStringLiteral("Nightly edit"));
    EXPECT_EQ(dialog->commandLineBox()->text(), QStringLiteral("--new"));
    EXPECT_EQ(dialog->keystrokesBox()->toPlainText(), QStringLiteral("abc~"));
    EXPECT_EQ(dialog->titleBox()->text(), QStringLiteral("Old viewer"));
    EXPECT_EQ(dialog->exitKeystrokesBox()->toPlainText(), QStringLiteral("n"));
    EXPECT_EQ(dialog->workDirBox()->text(), QStringLiteral("/srv/"));
    EXPECT_EQ(dialog->reloadName()->text(), QStringLiteral("viewer"));
    EXPECT_EQ(dialog->programName()->text(), QString());
    EXPECT_TRUE(dialog->askFirstBox()->isChecked());
    EXPECT_EQ(dialog->windowStyleList()->currentText(), QStringLiteral("Background"));
    EXPECT_EQ(dialog->keyDelayList()->currentText(), QStringLiteral("05"));
    EXPECT_EQ(dialog->reloadDelayList()->currentText(), QStringLiteral("30"));
    // The whole lists are compared, order included, because another test relies on it: Up from
    // Background must reach Maximized, and index 12 of the key delays must be 960.
    EXPECT_EQ(entries(dialog->windowStyleList()),
              (QStringList{"Normal", "Minimized", "Maximized", "Background", "Invisible"}));
    EXPECT_EQ(entries(dialog->keyDelayList()),
              (QStringList{"01", "02", "05", "10", "15", "30", "45", "60", "90", "120", "240",
                           "480", "960"}));
    EXPECT_EQ(entries(dialog->reloadDelayList()),
              (QStringList{"01", "02", "05", "10", "15", "30", "45", "60"}));
    QStringList captions;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty()) captions << label->text();
    for (const char* caption :
         {" Description", "Prog", "Window Style", "Cmd Line", "Work Dir ", "Keystrokes",
          "Delay Time                     Seconds", "Kill Program", "Title", "Reload",
          "Delay Time :                seconds"}) {
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    }
    EXPECT_EQ(dialog->askFirstBox()->text(), QStringLiteral(" Ask before running"));
    for (QPushButton* set :
         {dialog->programSetButton(), dialog->titleSetButton(), dialog->reloadSetButton()})
        EXPECT_EQ(set->text(), QStringLiteral("Set"));
    for (QPushButton* clear :
         {dialog->programClearButton(), dialog->titleClearButton(), dialog->reloadClearButton()})
        EXPECT_EQ(clear->text(), QStringLiteral("Clear"));
    EXPECT_TRUE(dialog->isModal());
}

TEST_F(EventPropertiesDialogTest, TypedAndAccessibleValuesReachTheRecordOnOk) {
    dialog->descriptionBox()->setFocus();
    dialog->descriptionBox()->selectAll();
    QTest::keyClicks(dialog->descriptionBox(), "Morning");
    // A screen reader sets the command line through the accessibility interface.
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(dialog->commandLineBox());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->editableTextInterface(), nullptr);
    // The range runs from 0 to the length of the present text, 5 for --new, so the old value is
    // replaced and not merely added to.
    line->editableTextInterface()->replaceText(
        0, static_cast<int>(line->text(QAccessible::Value).size()), QStringLiteral("--read-only"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog->askFirstBox());
    ASSERT_NE(box->actionInterface(), nullptr);
    // The record has T here, so the box starts checked and a single toggle leaves it unchecked,
    // stored as F.
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    dialog->exitKeystrokesBox()->setPlainText(QStringLiteral("%{F4}"));
    dialog->windowStyleList()->setFocus();
    QTest::keyClick(dialog->windowStyleList(), Qt::Key_Up);  // Background -> Maximized
    dialog->keyDelayList()->setCurrentIndex(12);
    EXPECT_EQ(stored(field::Description), "Nightly edit") << "nothing is stored before OK";

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(stored(field::Description), "Morning");
    EXPECT_EQ(stored(field::CommandLine), "--read-only");
    EXPECT_EQ(stored(field::AskFirst), "F");
    EXPECT_EQ(stored(field::ExitKeystrokes), "%{F4}");
    EXPECT_EQ(stored(field::Style), "3");
    EXPECT_EQ(stored(field::KeyDelay), "960");
    EXPECT_EQ(stored(field::ReloadDelay), "30");
}

// Makes one change through the file picker and one by typing, then cancels, so both must be
// dropped. Return comes before Escape, while the dialog is still open: from a line edit it would
// click a default button if there were one.
TEST_F(EventPropertiesDialogTest, EscapeCancelsAndEnterInABoxDoesNotClose) {
    host.picks.push_back(PickedFile{"/usr/bin/", "vim"});
    QTest::mouseClick(dialog->programSetButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->programName()->text(), QStringLiteral("vim"));
    dialog->descriptionBox()->setFocus();
    QTest::keyClicks(dialog->descriptionBox(), " changed");
    QTest::keyClick(dialog->descriptionBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "OK is no default button";
    QTest::keyClick(dialog->descriptionBox(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.table.record(1), original);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(EventPropertiesDialogTest, ButtonsKeysAndDoubleClicksOpenTheSubWindows) {
    // One reply for each of the five requests below, in order: program, working directory by
    // double-click, the same by Return, command line, reload program. An empty name supplies just
    // a directory; nullopt is a cancelled picker, after which the old value viewer must remain.
    host.picks = {PickedFile{"/opt/app/", "editor"}, PickedFile{"/var/tmp/", ""},
                  PickedFile{"/var/tmp/", ""}, PickedFile{"/docs/", ""}, std::nullopt};
    QTest::mouseClick(dialog->programSetButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->programName()->text(), QStringLiteral("editor"));
    QTest::mouseDClick(dialog->workDirBox(), Qt::LeftButton);
    EXPECT_EQ(dialog->workDirBox()->text(), QStringLiteral("/var/tmp/"));
    dialog->workDirBox()->setFocus();
    QTest::keyClick(dialog->workDirBox(), Qt::Key_Return);
    QTest::mouseDClick(dialog->commandLineBox(), Qt::LeftButton);
    EXPECT_EQ(dialog->commandLineBox()->text(), QStringLiteral("/docs/"));
    QTest::mouseClick(dialog->reloadSetButton(), Qt::LeftButton);  // cancelled
    EXPECT_EQ(dialog->reloadName()->text(), QStringLiteral("viewer"));
    ASSERT_EQ(host.pickRequests.size(), 5u);
    using Mode = FilePickRequest::Mode;
    EXPECT_EQ(host.pickRequests[0].mode, Mode::Program);
    EXPECT_EQ(host.pickRequests[1].mode, Mode::WorkingDirectory);
    EXPECT_EQ(host.pickRequests[2].mode, Mode::WorkingDirectory);
    EXPECT_EQ(host.pickRequests[3].mode, Mode::CommandLineFile);
    EXPECT_EQ(host.pickRequests[4].mode, Mode::ReloadProgram);

    // Stands in for the user's choice in the window list: it writes to the edit buffer, and the
    // dialog must show that value afterwards. The action stays set for the later openings too.
    windows.windowListAction = [&](WindowListTarget) {
        state.editBuffer[field::CloseWindowTitle] = "Chosen";
    };
    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "{F5}"; };
    QTest::mouseClick(dialog->titleSetButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->titleBox()->text(), QStringLiteral("Chosen"));
    dialog->titleBox()->setFocus();
    QTest::keyClick(dialog->titleBox(), Qt::Key_Return);
    QTest::mouseDClick(dialog->titleBox(), Qt::LeftButton);
    dialog->keystrokesBox()->setFocus();
    QTest::keyClick(dialog->keystrokesBox(), Qt::Key_Return);
    EXPECT_EQ(dialog->keystrokesBox()->toPlainText(), QStringLiteral("{F5}"));
    // A text edit is a scroll area and gets its mouse events through its viewport, so the
    // double-click is sent there.
    QTest::mouseDClick(dialog->keystrokesBox()->viewport(), Qt::LeftButton);
    QTest::mouseClick(dialog->keystrokesCaption(), Qt::LeftButton);
    QTest::mouseClick(dialog->exitKeystrokesCaption(), Qt::LeftButton);
    QTest::keyClick(dialog->keystrokesBox(), Qt::Key_F1);
    // The title's Set button, Return and double-click open the window list; Return and
    // double-click in the keystrokes box open the editor; the two captions and F1 open the
    // reference: 3 + 2 + 3 entries.
    EXPECT_EQ(windows.opened,
              (std::vector<std::string>{"window list 10", "window list 10", "window list 10",
                                        "keystrokes", "keystrokes", "reference", "reference",
                                        "reference"}));
    QTest::mouseClick(dialog->titleClearButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->programClearButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->reloadClearButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->titleBox()->text(), QString());
    EXPECT_EQ(dialog->programName()->text(), QString());
    EXPECT_EQ(dialog->reloadName()->text(), QString());
    EXPECT_TRUE(host.scriptUsedUp());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(stored(field::Keystrokes), "{F5}");
    EXPECT_EQ(stored(field::WorkingDir), "/var/tmp/");
    EXPECT_EQ(stored(field::ReloadFile), "");
    // The program picked earlier brought the directory /opt/app/ along; Clear has to drop that
    // too, not just the name on show.
    EXPECT_EQ(stored(field::ProgramDir), "");
}

// Tab goes to whichever widget has the focus at that moment. A widget that kept the key, as a
// multi-line text box can, would appear twice in the visited list and break the comparison.
// Eighteen stops take 17 key presses.
TEST_F(EventPropertiesDialogTest, TabFollowsTheLayout) {
    const std::vector<QWidget*> expected{
        dialog->descriptionBox(),     dialog->askFirstBox(),     dialog->programSetButton(),
        dialog->programClearButton(), dialog->windowStyleList(), dialog->commandLineBox(),
        dialog->workDirBox(),         dialog->keystrokesBox(),   dialog->keyDelayList(),
        dialog->titleBox(),           dialog->titleSetButton(),  dialog->titleClearButton(),
        dialog->exitKeystrokesBox(),  dialog->reloadSetButton(), dialog->reloadClearButton(),
        dialog->reloadDelayList(),    dialog->okButton(),        dialog->cancelButton()};
    dialog->descriptionBox()->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
    for (QWidget* widget : expected)
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->frameShape() == QFrame::Panel) continue;
        if (label->text() == QStringLiteral("Kill Program")) continue;  // a frame's caption
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
}

// The mark has to leave its previous place each time the focus moves: it sits on a caption, then
// on the reload frame, then on the check box itself, which carries its own text.
TEST_F(EventPropertiesDialogTest, TheFocusedFieldMarksItsCaptionAndExplainsItself) {
    QWidget* caption = dialog->widgetOf(EventPropertiesDialog::Part::CommandLineCaption);
    dialog->commandLineBox()->setFocus();
    EXPECT_TRUE(fieldMarked(caption));
    EXPECT_EQ(windows.lastHelp(), fieldHelpText("Event Properties", "T2"));
    dialog->reloadClearButton()->setFocus();
    EXPECT_FALSE(fieldMarked(caption));
    EXPECT_TRUE(fieldMarked(dialog->widgetOf(EventPropertiesDialog::Part::ReloadFrame)));
    EXPECT_EQ(windows.lastHelp(), "Clear selection");
    dialog->askFirstBox()->setFocus();
    EXPECT_TRUE(fieldMarked(dialog->askFirstBox()));
    EXPECT_FALSE(fieldMarked(dialog->widgetOf(EventPropertiesDialog::Part::ReloadFrame)));

    // Drops the messages left by the focus changes, so that entry 0 is the first one caused by the
    // mouse.
    windows.helpLine.clear();
    QTest::mouseMove(dialog->reloadName());
    QTest::mouseMove(dialog.get(), QPoint(2, dialog->height() - 2));
    ASSERT_GE(windows.helpLine.size(), 2u);
    EXPECT_EQ(windows.helpLine[0].rfind("Program specified here will be launched", 0), 0u);
    EXPECT_EQ(windows.lastHelp(), "") << "the background clears the help line";
}

TEST_F(EventPropertiesDialogTest, LeavingTheKeystrokesBoxReplacesAMultiList) {
    // The fixture's dialog was opened on the old row, so it is closed before the row changes.
    dialog.reset();
    state.table.setField(1, field::Keystrokes, "<ML>1,2");
    dialog = openDialog();
    EXPECT_EQ(dialog->keystrokesBox()->toPlainText(), QString());
    // Nothing is typed: taking the focus and passing it on is enough for OK to store the empty
    // text shown in place of the multi-list.
    dialog->keystrokesBox()->setFocus();
    dialog->titleBox()->setFocus();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(stored(field::Keystrokes), "");
}

#endif  // EVENT_PROPERTIES_WIRING_TESTS

// No fixed text is cut off, with each desktop font, in the dialog as it
// opens on an empty record and on a filled one.
TEST_F(EventPropertiesDialogBase, TEXT_FIT_SUITE(TextsFit)) {
    // The font is global to the application, so it is put back at the end. Failed checks inside
    // the loop do not end the test, so the restore is still reached.
    const QFont applicationFont = QApplication::font();
    const QStringList families = desktopSansFamilies();
    ASSERT_FALSE(families.isEmpty());
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        QApplication::setFont(QFont(family));
        for (bool filled : {false, true}) {
            SCOPED_TRACE(filled ? "filled" : "empty");
            state.table.setRow(1, filled ? original : blankRecord());
            auto dialog = openDialog();
            EXPECT_EQ(clippedTexts(*dialog), QStringList());
        }
    }
    QApplication::setFont(applicationFont);
}

}  // namespace
}  // namespace zelvaret::testing
