/*
 * Drives the Set Password Message dialog with simulated keys, clicks and accessibility calls, and
 * checks what reaches the Settings object it was built on. The fixture shows and activates the
 * dialog before each test, which then begins with the warning box focused. Edits stay in the text
 * boxes until OK is accepted. The help callback and the scripted message boxes record what the
 * dialog says, and the tests compare those records with the expected wording.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "WindowsFixture.h"
#include "ui/windows/PasswordMessageDialog.h"

namespace zelvaret::testing {
namespace {

using Message = PasswordMessagePresenter::Message;

class PasswordMessageDialogTest : public ::testing::Test {
  protected:
    PasswordMessageDialogTest() {
        dialog.show();
        dialog.activateWindow();
        // activateWindow() is only a request to the window system. The focus checks and typed keys
        // in the tests need an active window, so the wait belongs here, before any test body.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    QTextEdit* warningBox() const { return dialog.messageBox(Message::Warning); }
    QTextEdit* badPasswordBox() const { return dialog.messageBox(Message::BadPassword); }
    // Reads the caption colour from the frame's own palette, which is where the focus mark shows:
    // blue while the box inside has the focus, black otherwise.
    static QColor titleColour(const QGroupBox* frame) {
        return frame->palette().color(QPalette::WindowText);
    }

    Settings settings = [] {
        Settings s;
        s.pwdMessage1 = "Authorised users only.";
        s.pwdMessage2 = "Wrong password.";
        return s;
    }();
    std::vector<std::string> helpLines;
    ScriptedMessageBoxes boxes;
    // Has to stay the last member: it is built on settings and boxes, and its callback appends to
    // helpLines, so those must be constructed before it and destroyed after it.
    PasswordMessageDialog dialog{
        settings, [this](std::string_view text) { helpLines.emplace_back(text); }, boxes};
};

TEST_F(PasswordMessageDialogTest, OpensWithBothMessagesAndOkTakesTheEditedOnes) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Password Message"));
    EXPECT_EQ(dialog.frame(Message::Warning)->title(),
              QStringLiteral("Message to display as a password warning"));
    EXPECT_EQ(dialog.frame(Message::BadPassword)->title(),
              QStringLiteral("Message to show if bad password is entered"));
    EXPECT_EQ(warningBox()->toPlainText(), QStringLiteral("Authorised users only."));
    EXPECT_EQ(badPasswordBox()->toPlainText(), QStringLiteral("Wrong password."));
    EXPECT_TRUE(warningBox()->hasFocus());

    // With everything selected, the first typed character replaces the old message instead of
    // adding to it.
    warningBox()->selectAll();
    QTest::keyClicks(warningBox(), QStringLiteral("Private machine."));
    QTest::keyClick(warningBox(), Qt::Key_Tab);
    EXPECT_TRUE(badPasswordBox()->hasFocus()) << "Tab moves on, it types no tab";
    // A screen reader replaces the second message.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(badPasswordBox());
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    // The end offset is exclusive: "Wrong password." has 15 characters, so 0 to 15 covers all of
    // it and nothing of the old text remains.
    accessible->editableTextInterface()->replaceText(0, 15, QStringLiteral("No entry."));
    EXPECT_EQ(settings.pwdMessage1, "Authorised users only.") << "nothing before OK";

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.pwdMessage1, "Private machine.");
    EXPECT_EQ(settings.pwdMessage2, "No entry.");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PasswordMessageDialogTest, AMessageWithALineBreakIsRefusedAndTheDialogStays) {
    badPasswordBox()->setFocus();
    badPasswordBox()->moveCursor(QTextCursor::End);
    // Return at the end of the text starts a second paragraph, so the box holds "Wrong password."
    // and "Try again." on separate lines, which is what OK must refuse.
    QTest::keyClick(badPasswordBox(), Qt::Key_Return);
    QTest::keyClicks(badPasswordBox(), QStringLiteral("Try again."));
    // Moving the focus to OK first gives the later focus check its meaning: the bad password box
    // can only have the focus again because the refusal sent it back there.
    dialog.okButton()->setFocus();
    QTest::keyClick(dialog.okButton(), Qt::Key_Space);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Set Password Message");
    EXPECT_EQ(boxes.shown[0].text,
              "The bad password message has a line break.  The settings file keeps each message "
              "on one line, please remove the line breaks.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(badPasswordBox()->hasFocus());
    EXPECT_EQ(settings.pwdMessage1, "Authorised users only.");
    // The box now holds two lines while the stored message is still the single old one, so a
    // refused OK has written nothing of it.
    EXPECT_EQ(settings.pwdMessage2, "Wrong password.");
}

TEST_F(PasswordMessageDialogTest, CancelChangesNothing) {
    // The edit comes first, since Cancel on an untouched dialog would leave the settings equal in
    // any case.
    warningBox()->selectAll();
    QTest::keyClicks(warningBox(), QStringLiteral("Changed"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings.pwdMessage1, "Authorised users only.");
    EXPECT_EQ(settings.pwdMessage2, "Wrong password.");
}

TEST_F(PasswordMessageDialogTest, TheFocusedBoxMarksItsFrameAndExplainsItself) {
    const std::string boxHelp =
        "If password protection is enabled, this text will be displayed when the \"Get "
        "Password\" box first appears.";
    EXPECT_EQ(titleColour(dialog.frame(Message::Warning)), QColor(0x00, 0x00, 0xFF));
    // Drops whatever was reported while the dialog opened, so the comparison below starts with the
    // bad password box.
    helpLines.clear();
    badPasswordBox()->setFocus();
    EXPECT_EQ(titleColour(dialog.frame(Message::Warning)), QColor(0x00, 0x00, 0x00));
    EXPECT_EQ(titleColour(dialog.frame(Message::BadPassword)), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(badPasswordBox()->palette().color(QPalette::Text),
              warningBox()->palette().color(QPalette::Text))
        << "the message text keeps its colour";
    // Three focus changes since the clear must give exactly three help lines, in this order. A
    // repeated or additional line would fail the comparison as well.
    dialog.okButton()->setFocus();
    dialog.cancelButton()->setFocus();
    EXPECT_EQ(helpLines, (std::vector<std::string>{
                             boxHelp, "Save messages and return to password options screen.",
                             "Don't save messages and return to password options "
                             "screen."}));
    EXPECT_EQ(warningBox()->accessibleName(), QStringLiteral("Password warning message"));
    EXPECT_EQ(badPasswordBox()->accessibleName(), QStringLiteral("Bad password message"));
    EXPECT_EQ(warningBox()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
}

}  // namespace
}  // namespace zelvaret::testing
