/*
 * Drives the dialog through its own controls and checks what reaches the shared state. An edit is
 * expected at once in state.editBuffer, while the table row changes when OK is pressed; Escape,
 * Cancel and closing leave the table as it was. The table and the selection must be set up before
 * open(), which builds the dialog from that state. File picks are scripted in host, and the help
 * texts shown are read back from windows.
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
#include <QTest>
#include <memory>

#include "WindowsFixture.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/windows/AlarmPropertiesDialog.h"
#include "ui/windows/FieldMark.h"

namespace zelvaret::testing {
namespace {

// The dialog over a table whose list position 0 shows row 1, an Alarm.
class AlarmPropertiesDialogTest : public WindowsFixture {
  protected:
    // The list order is the reverse of the table order, so position 0 and row 0 are different
    // records. A dialog that took the selected position for a row number would open on "Other"
    // instead of "Tea".
    AlarmPropertiesDialogTest() {
        addRecord("Event", {{field::Description, "Other"}});
        addRecord("Alarm", {{field::Description, "Tea"},
                            {field::AlarmText, "The tea\nis ready"},
                            {field::Style, "7"},
                            {field::PlayWave, "T"},
                            {field::WaveFile, "kettle.wav"},
                            {field::WaveDir, "/snd/"}});
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
    }

    // Waits until the dialog is active, because focus and key handling depend on the active
    // window. The check is an EXPECT since a fatal ASSERT cannot be used in a function that
    // returns a value. A further call destroys the previous dialog, so references to it end there.
    AlarmPropertiesDialog& open() {
        dialog = std::make_unique<AlarmPropertiesDialog>(state, host, windows, boxes);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }

    ScriptedEditorWindows windows;
    std::unique_ptr<AlarmPropertiesDialog> dialog;
};

TEST_F(AlarmPropertiesDialogTest, OpensOnTheSelectedAlarm) {
    AlarmPropertiesDialog& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Alarm Properties"));
    EXPECT_EQ(d.descriptionBox()->text(), QStringLiteral("Tea"));
    EXPECT_EQ(d.messageBox()->toPlainText(), QStringLiteral("The tea\nis ready"));
    // Stored style numbers are not list positions: "7" is the fourth entry, index 3.
    EXPECT_EQ(d.styleList()->currentText(), QStringLiteral("Flash/Loop Wave"));
    EXPECT_TRUE(d.playWaveBox()->isChecked());
    EXPECT_EQ(d.waveFileLabel()->text(), QStringLiteral("kettle.wav"));
    QStringList styles;
    for (int i = 0; i < d.styleList()->count(); ++i) styles << d.styleList()->itemText(i);
    EXPECT_EQ(styles,
              (QStringList{"Simple", "Flashing", "Loop Wave", "Flash/Loop Wave", "Always On Top",
                           "OnTop/Flash", "OnTop/Loop Wave", "OnTop/Flash/Loop"}));
    EXPECT_FALSE(d.styleList()->isEditable());
    EXPECT_EQ(d.descriptionCaption()->text(), QStringLiteral(" Description"));
    EXPECT_EQ(d.messageCaption()->text(), QStringLiteral("Alarm Text"));
    EXPECT_EQ(d.styleCaption()->text(), QStringLiteral(" Style"));
    EXPECT_EQ(d.setWaveButton()->text(), QStringLiteral("Set"));
    EXPECT_EQ(d.clearWaveButton()->text(), QStringLiteral("Clear"));
}

// Changes fields by keys, through the accessibility interface and by direct setter calls.
// QLineEdit::setText emits textChanged but not textEdited, and setCurrentIndex does not emit
// activated, so a dialog that listened to the user-only signals would miss these edits.
TEST_F(AlarmPropertiesDialogTest, EditsCountHoweverTheyAreMade) {
    AlarmPropertiesDialog& d = open();
    d.messageBox()->setFocus();
    d.messageBox()->moveCursor(QTextCursor::End);
    QTest::keyClick(d.messageBox(), Qt::Key_Return);
    QTest::keyClicks(d.messageBox(), "now");
    EXPECT_EQ(buffer(field::AlarmText), "The tea\nis ready\nnow") << "Enter is a new line";
    EXPECT_TRUE(d.isVisible());

    // Assistive technology edits text through this interface, with no key events. Both pointers
    // are asserted because they are used straight after.
    QAccessibleInterface* message = QAccessible::queryAccessibleInterface(d.messageBox());
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->editableTextInterface(), nullptr);
    message->editableTextInterface()->insertText(0, QStringLiteral("Look: "));
    EXPECT_EQ(buffer(field::AlarmText), "Look: The tea\nis ready\nnow");

    d.descriptionBox()->setText(QStringLiteral("Green tea"));
    EXPECT_EQ(buffer(field::Description), "Green tea");

    d.styleList()->setFocus();
    // The list stands at index 3, stored as "7", so Down moves to index 4, which is stored as "0";
    // index 0 is stored as "1".
    QTest::keyClick(d.styleList(), Qt::Key_Down);
    EXPECT_EQ(buffer(field::Style), "0") << "Always On Top";
    d.styleList()->setCurrentIndex(0);
    EXPECT_EQ(buffer(field::Style), "1");

    // The click lands near the left edge, on the indicator, since a check box can be wider than
    // the area that reacts to a click.
    QTest::mouseClick(d.playWaveBox(), Qt::LeftButton, {},
                      QPoint(6, d.playWaveBox()->height() / 2));
    EXPECT_EQ(buffer(field::PlayWave), "F");
}

TEST_F(AlarmPropertiesDialogTest, SetAndClearChangeTheWaveFile) {
    AlarmPropertiesDialog& d = open();
    // The two scripted answers are used in order: the mouse click gets the cancel and must change
    // nothing, the space key gets gong.wav. A cancelled pick still counts as a request.
    host.picks = {std::nullopt, PickedFile{"/usr/share/sounds/", "gong.wav"}};
    QTest::mouseClick(d.setWaveButton(), Qt::LeftButton);
    EXPECT_EQ(d.waveFileLabel()->text(), QStringLiteral("kettle.wav")) << "picker cancelled";
    d.setWaveButton()->setFocus();
    QTest::keyClick(d.setWaveButton(), Qt::Key_Space);
    EXPECT_EQ(d.waveFileLabel()->text(), QStringLiteral("gong.wav"));
    EXPECT_EQ(buffer(field::WaveDir), "/usr/share/sounds/");
    ASSERT_EQ(host.pickRequests.size(), 2u);
    EXPECT_EQ(host.pickRequests[0].mode, FilePickRequest::Mode::WaveFile);
    EXPECT_EQ(host.pickRequests[0].description, "Tea");

    QTest::mouseClick(d.clearWaveButton(), Qt::LeftButton);
    EXPECT_EQ(d.waveFileLabel()->text(), QString());
    EXPECT_EQ(buffer(field::WaveFile), "");
    EXPECT_EQ(buffer(field::WaveDir), "");
    EXPECT_TRUE(d.playWaveBox()->isChecked());
}

TEST_F(AlarmPropertiesDialogTest, OkWritesTheRecordBack) {
    AlarmPropertiesDialog& d = open();
    // Index 5 is OnTop/Flash, stored as "4". The write must go to row 1, behind list position 0,
    // and row 0 must keep its text.
    d.styleList()->setCurrentIndex(5);
    d.messageBox()->setPlainText(QStringLiteral("Drink it"));
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.field(1, field::Style), "4");
    EXPECT_EQ(state.table.field(1, field::AlarmText), "Drink it");
    EXPECT_EQ(state.table.field(0, field::Description), "Other");
}

TEST_F(AlarmPropertiesDialogTest, EscapeCancelAndClosingLeaveTheTableAlone) {
    const std::vector<EventRecord> before = state.table.records();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        AlarmPropertiesDialog& d = open();
        // Picks a new wave file in each pass so that there is an unsaved edit to discard; without
        // one, an unchanged table would prove nothing.
        host.picks = {PickedFile{"/other/", "gong.wav"}};
        d.setWaveButton()->click();
        d.descriptionBox()->setFocus();
        // Escape is sent to the line edit and has to travel on to the dialog, where QDialog
        // answers it with a reject.
        if (way == 0) QTest::keyClick(d.descriptionBox(), Qt::Key_Escape);
        if (way == 1) QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        if (way == 2) d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(state.table.records(), before);
        EXPECT_FALSE(state.dataChanged);
    }
}

TEST_F(AlarmPropertiesDialogTest, TheFocusedFieldExplainsItselfAndMarksItsCaption) {
    AlarmPropertiesDialog& d = open();
    struct Case {
        QWidget* focused;
        QWidget* marked;
        std::string help;
    };
    const Case cases[] = {
        {d.descriptionBox(), d.descriptionCaption(), "Assigns a descriptive name to this Alarm"},
        {d.messageBox(), d.messageCaption(),
         "Enter the message you want to display for this Alarm.  Maximum of 250 charachters."},
        {d.styleList(), d.styleCaption(), "Sets the message and wave playback options."},
        {d.playWaveBox(), d.playWaveBox(),
         "Selects whether or not this alarm will play a wave file."},
        {d.setWaveButton(), d.waveFileLabel(),
         "Selects a wave file to be played when this alarm goes off."},
        {d.clearWaveButton(), d.waveFileLabel(), "Clear selection"},
    };
    // Set and Clear share the wave file label, and the check box is its own mark. Checking all
    // five after each focus change shows that the old mark goes when the new one appears.
    QWidget* marks[] = {d.descriptionCaption(), d.messageCaption(), d.styleCaption(),
                        d.playWaveBox(), d.waveFileLabel()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        c.focused->setFocus();
        EXPECT_EQ(windows.lastHelp(), c.help);
        for (QWidget* mark : marks) EXPECT_EQ(fieldMarked(mark), mark == c.marked);
    }
    // Focus is still on Clear, so the help text now has to follow the mouse rather than the focus.
    QTest::mouseMove(d.waveFileLabel());
    EXPECT_EQ(windows.lastHelp(), "Selects a wave file to be played when this alarm goes off.");
    QTest::mouseMove(d.styleCaption());
    EXPECT_EQ(windows.lastHelp(), "Sets the message and wave playback options.");
    QTest::mouseMove(&d, QPoint(2, d.height() - 2));
    EXPECT_EQ(windows.lastHelp(), "") << "the background clears it";
}

TEST_F(AlarmPropertiesDialogTest, EveryControlIsNamedAndTheTabOrderFollowsTheLayout) {
    AlarmPropertiesDialog& d = open();
    d.descriptionBox()->setFocus();
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    // Seven Tabs from the first field reach the other seven controls. Each key goes to whatever
    // has the focus at that moment, so Tab must also leave the message box instead of being typed
    // into it.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached,
              (std::vector<QWidget*>{d.descriptionBox(), d.messageBox(), d.styleList(),
                                     d.playWaveBox(), d.setWaveButton(), d.clearWaveButton(),
                                     d.okButton(), d.cancelButton()}));
    for (QWidget* widget : reached) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(d.descriptionCaption()->buddy(), d.descriptionBox());
    EXPECT_EQ(d.messageCaption()->buddy(), d.messageBox());
    EXPECT_EQ(d.styleCaption()->buddy(), d.styleList());
    // QDialog presses its default button on Return, so a default OK could accept the dialog from a
    // field.
    EXPECT_FALSE(d.okButton()->isDefault());
}

}  // namespace
}  // namespace zelvaret::testing
