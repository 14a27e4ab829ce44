/*
 * Drives a SetPasswordDialog through key presses, mouse clicks and accessibility calls, and checks
 * what it stores, says and shows. Each test starts with open(), which writes the stored password
 * into the settings before it builds the dialog and then waits for the window to become active,
 * because the focus checks depend on that. From there a test acts on the widgets and reads the
 * outcome from the settings entry, the recorded message boxes, the recorded help lines and the
 * widgets themselves.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowsFixture.h"
#include "ui/windows/SetPasswordDialog.h"

namespace zelvaret::testing {
namespace {

using Box = SetPasswordPresenter::Box;

// The tests expect a caption in blue while its box has the focus and in black once the focus has
// moved on.
const QColor kBlue{0x00, 0x00, 0xFF};
const QColor kBlack{0x00, 0x00, 0x00};

QColor captionColour(const QLabel* caption) {
    // Without an explicit group, palette() answers for the widget's current state, so the result
    // depends on the caption being enabled.
    return caption->palette().color(QPalette::WindowText);
}

// Sets a box's text the way a screen reader does.
void setThroughAccessibility(QWidget* box, const QString& text) {
    // The failing ASSERTs below leave only this helper, so the calling test would carry on after
    // them.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    // The replaced range runs from 0 to the current length, so old text is swapped out as a whole;
    // with an empty box this becomes a plain insertion. The length comes from the "text" property
    // because the parameter is only a QWidget.
    accessible->editableTextInterface()->replaceText(
        0, static_cast<int>(box->property("text").toString().size()), text);
}

// Presses a button the way a screen reader does; the press is animated, so
// this waits until the click has come through.
void pressThroughAccessibility(QPushButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    bool clicked = false;
    // The lambda refers to the local flag, so the connection is kept and cut at the end; a later
    // click would otherwise write to a variable that no longer exists.
    const QMetaObject::Connection noted =
        QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waiting runs the event loop, which the animated press needs to get as far as the click; if
    // no click comes, the wait times out and the check fails.
    EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked; }));
    QObject::disconnect(noted);
}

class SetPasswordDialogTest : public ::testing::Test {
  protected:
    void open(const char* stored) {
        // The entry has to be in place before the dialog is built, since whether a password exists
        // decides which boxes start enabled and where the focus goes.
        settings[passwordEntry::Password] = stored;
        dialog = std::make_unique<SetPasswordDialog>(
            settings, [this](std::string_view text) { helpLines.emplace_back(text); }, boxes);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Typing adds to whatever the box already holds, so a test that types twice into one box
    // relies on the dialog having emptied it in between.
    void type(QLineEdit* box, const char* text) {
        box->setFocus();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    PasswordSettings settings{"False",   "",        "AlwFile", "AlwEdit", "AlwRun",
                              "ShoData", "AlwSize", "ShoIcon", "AlwExit", "8"};
    std::vector<std::string> helpLines;
    ScriptedMessageBoxes boxes;
    // Being the last member, the dialog is destroyed first, while the help lines its callback
    // appends to still exist.
    std::unique_ptr<SetPasswordDialog> dialog;
};

TEST_F(SetPasswordDialogTest, WithoutAPasswordOnlyTheNewBoxesAreOpenAndOkWaitsForText) {
    open("");
    EXPECT_FALSE(dialog->oldBox()->isEnabled());
    EXPECT_FALSE(dialog->caption(Box::Old)->isEnabled());
    // Asks for the Disabled group by name, so the check is on the colour a disabled caption is
    // painted with.
    EXPECT_NE(dialog->caption(Box::Old)->palette().color(QPalette::Disabled, QPalette::WindowText),
              kBlack)
        << "a disabled caption shows grey";
    EXPECT_TRUE(dialog->newBox()->isEnabled());
    EXPECT_TRUE(dialog->retypeBox()->isEnabled());
    EXPECT_TRUE(dialog->newBox()->hasFocus());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    QTest::keyClicks(dialog->newBox(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->okButton()->isEnabled()) << "spaces only";
    // The box now holds three spaces and an x. One visible character in New is enough to open OK,
    // even though Retype is still empty; the comparison of the two comes only when OK is pressed.
    QTest::keyClicks(dialog->newBox(), QStringLiteral("x"));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
}

TEST_F(SetPasswordDialogTest, TheRightOldPasswordLetsTheNewOneInAndOkStoresIt) {
    open("Secret7");
    EXPECT_TRUE(dialog->oldBox()->hasFocus());
    EXPECT_FALSE(dialog->newBox()->isEnabled());
    type(dialog->oldBox(), "Secret7");
    // New opens while the focus is still in Old. The Tab that follows depends on this, because Tab
    // passes over disabled widgets.
    EXPECT_TRUE(dialog->newBox()->isEnabled());
    QTest::keyClick(dialog->oldBox(), Qt::Key_Tab);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(dialog->newBox()->hasFocus());
    QTest::keyClicks(dialog->newBox(), QStringLiteral("Fresh12"));
    QTest::keyClick(dialog->newBox(), Qt::Key_Tab);
    QTest::keyClicks(dialog->retypeBox(), QStringLiteral("Fresh12"));
    // Return in the Retype box acts as OK.
    QTest::keyClick(dialog->retypeBox(), Qt::Key_Return);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(settings[passwordEntry::Password], "Fresh12");
    EXPECT_TRUE(boxes.shown.empty());
    for (QLineEdit* box : {dialog->oldBox(), dialog->newBox(), dialog->retypeBox()})
        EXPECT_TRUE(box->text().isEmpty()) << "nothing typed is kept";
}

TEST_F(SetPasswordDialogTest, AWrongOldPasswordIsRefusedWhenTheFocusLeavesItButNotForCancel) {
    open("Secret7");
    // Differs from the stored "Secret7" only in the case of its first letter, so the refusal also
    // shows that the comparison is case sensitive.
    type(dialog->oldBox(), "secret7");
    QTest::keyClick(dialog->oldBox(), Qt::Key_Tab);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Change Password");
    EXPECT_EQ(boxes.shown[0].text,
              "That is not correct.\nTry Again.  You did write it down, didn't you.");
    EXPECT_TRUE(dialog->oldBox()->text().isEmpty());
    EXPECT_TRUE(dialog->oldBox()->hasFocus());
    EXPECT_FALSE(dialog->newBox()->isEnabled());

    type(dialog->oldBox(), "Guess");
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The list is not cleared after the first refusal, so a size of 1 means that Cancel added no
    // second message.
    EXPECT_EQ(boxes.shown.size(), 1u) << "no check on the way to Cancel";
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(settings[passwordEntry::Password], "Secret7");
}

TEST_F(SetPasswordDialogTest, ARefusedNewPasswordEmptiesBothBoxes) {
    struct Case {
        const char* typed;
        const char* retyped;
        const char* title;
        const char* text;
        MessageBoxes::Icon icon;
    };
    // Each pair breaks one rule only: "abcd" matches its retype but has 4 characters where 5 are
    // needed, and "Fresh12" is long enough but differs from "fresh12" in case.
    const Case cases[] = {
        {"abcd", "abcd", "Invalid Password",
         "Passwords must be 5 or more characters, please enter a longer password.",
         MessageBoxes::Icon::Exclamation},
        {"Fresh12", "fresh12", "Zelvaret",
         "The retype value does not match the first value.\nTry again.",
         MessageBoxes::Icon::Critical},
    };
    // One dialog serves both rounds. The second round works only because a refusal empties both
    // boxes, as type() does not clear them.
    open("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" / ") + c.retyped);
        boxes.shown.clear();
        type(dialog->newBox(), c.typed);
        type(dialog->retypeBox(), c.retyped);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, c.title);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].icon, c.icon);
        EXPECT_TRUE(dialog->newBox()->text().isEmpty());
        EXPECT_TRUE(dialog->retypeBox()->text().isEmpty());
        EXPECT_TRUE(dialog->newBox()->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(settings[passwordEntry::Password], "");
    }
}

TEST_F(SetPasswordDialogTest, TextsSetThroughAccessibilityCountAndOkChecksTheOldPassword) {
    open("Secret7");
    setThroughAccessibility(dialog->oldBox(), QStringLiteral("Guess1"));
    // The text is wrong, yet New opens: its enabling does not wait for a correct old password. The
    // real check comes when Old loses the focus or OK is pressed.
    EXPECT_TRUE(dialog->newBox()->isEnabled());
    setThroughAccessibility(dialog->newBox(), QStringLiteral("Fresh12"));
    setThroughAccessibility(dialog->retypeBox(), QStringLiteral("Fresh12"));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    pressThroughAccessibility(dialog->okButton());
    ASSERT_EQ(boxes.shown.size(), 1u) << "the Old box never lost the focus";
    EXPECT_EQ(boxes.shown[0].title, "Change Password");
    EXPECT_EQ(settings[passwordEntry::Password], "Secret7");

    // The helper replaces whole texts, so these three calls need not know what the refusal left in
    // the boxes.
    setThroughAccessibility(dialog->oldBox(), QStringLiteral("Secret7"));
    setThroughAccessibility(dialog->newBox(), QStringLiteral("Fresh12"));
    setThroughAccessibility(dialog->retypeBox(), QStringLiteral("Fresh12"));
    pressThroughAccessibility(dialog->okButton());
    // Still only the message from the first attempt, so the right password went through without
    // another one.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(settings[passwordEntry::Password], "Fresh12");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SetPasswordDialogTest, ThePasswordBoxesNeverShowTheirText) {
    open("");
    const QString secret = QStringLiteral("Fresh12");
    type(dialog->newBox(), "Fresh12");
    type(dialog->retypeBox(), "Fresh12");
    for (QLineEdit* box : {dialog->oldBox(), dialog->newBox(), dialog->retypeBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->maxLength(), 25);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        for (QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            EXPECT_FALSE(accessible->text(kind).contains(secret)) << kind;
        if (QAccessibleTextInterface* text = accessible->textInterface())
            EXPECT_FALSE(text->text(0, text->characterCount()).contains(secret));
    }
    // Looks for "Fresh" instead of the whole password, so a help line that carried just the start
    // of it would fail too.
    for (const std::string& line : helpLines) EXPECT_EQ(line.find("Fresh"), std::string::npos);
    // Thirty characters go in after the "Fresh12" already typed, well past the limit of 25.
    type(dialog->newBox(), "-12345678901234567890123456789");
    EXPECT_EQ(dialog->newBox()->text().size(), 25) << "the box takes at most 25 characters";
}

TEST_F(SetPasswordDialogTest, CaptionsBuddiesTabOrderAndHelp) {
    open("Secret7");
    // The three arrays run in parallel: the same index gives a row's box, its caption and its
    // accessible name.
    const QLineEdit* boxesInOrder[] = {dialog->oldBox(), dialog->newBox(), dialog->retypeBox()};
    const Box rows[] = {Box::Old, Box::New, Box::Retype};
    const char* names[] = {"Old Password", "New Password", "Retype Password"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->caption(rows[i])->buddy(), boxesInOrder[i]);
        EXPECT_EQ(boxesInOrder[i]->accessibleName(), QString::fromLatin1(names[i]));
    }
    EXPECT_EQ(dialog->caption(Box::Old)->text(), QStringLiteral("Old Password :"));
    EXPECT_EQ(dialog->caption(Box::New)->text(), QStringLiteral("New Password :"));
    EXPECT_EQ(dialog->caption(Box::Retype)->text(), QStringLiteral("Retype Password :"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Password"));
    EXPECT_EQ(captionColour(dialog->caption(Box::Old)), kBlue) << "the Old box has the focus";

    type(dialog->oldBox(), "Secret7");
    QTest::keyClick(dialog->oldBox(), Qt::Key_Tab);
    EXPECT_EQ(captionColour(dialog->caption(Box::Old)), kBlack);
    EXPECT_EQ(captionColour(dialog->caption(Box::New)), kBlue);
    QTest::keyClick(dialog->newBox(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->retypeBox()->hasFocus());
    // Text in New is what enables OK; without it, the Tab out of Retype would pass over the
    // disabled button.
    QTest::keyClicks(dialog->newBox(), QStringLiteral("Fresh12"));
    // Emptied here so that the list at the end holds exactly the lines for OK and Cancel, one for
    // each focus change.
    helpLines.clear();
    QTest::keyClick(dialog->retypeBox(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->okButton()->hasFocus());
    QTest::keyClick(dialog->okButton(), Qt::Key_Tab);
    EXPECT_TRUE(dialog->cancelButton()->hasFocus());
    EXPECT_EQ(helpLines,
              (std::vector<std::string>{
                  "Verify new password and return to setup screen.  NOTE : PASSWORDS ARE CASE "
                  "SENSITIVE!",
                  "Don't save new password and return to setup screen."}));
}

TEST_F(SetPasswordDialogTest, EscapeChangesNothing) {
    open("");
    // Both boxes get the same password of valid length, so OK would have stored it; the unchanged
    // setting is therefore due to Escape alone.
    type(dialog->newBox(), "Fresh12");
    type(dialog->retypeBox(), "Fresh12");
    QTest::keyClick(dialog->retypeBox(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(settings[passwordEntry::Password], "");
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace zelvaret::testing
