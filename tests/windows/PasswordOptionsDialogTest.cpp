/*
 * Exercises the Password Options dialog with a PasswordStore in a temporary directory and looks at
 * the entries in state, the password file on disk and the recorded help and error lines. A toggled
 * box or a new timeout changes state at once, while the file is written only through the writer
 * that OK calls. A test adjusts state first if it needs to and then calls open(), because the
 * dialog reads the entries as it opens. Handing open() another writer replaces the store, for
 * instance with one that fails.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "WindowsFixture.h"
#include "password/PasswordFile.h"
#include "password/PasswordStore.h"
#include "support/TempDir.h"
#include "ui/windows/FieldMark.h"
#include "ui/windows/PasswordOptionsDialog.h"

namespace zelvaret::testing {
namespace {

class PasswordOptionsDialogTest : public ::testing::Test {
  protected:
    PasswordOptionsDialogTest() {
        state.appDir = dir.dir();
        state.passwordSettings = {"True",    "Secret7", "AlwFile", "AlwEdit", "AlwRun",
                                  "ShoData", "AlwSize", "ShoIcon", "AlwExit", ""};
        // Comes before any OK, as the password file is read back with the phrases from the store's
        // key file. EXPECT is used because ASSERT returns from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(store.prepareKeyPhrases().ok());
    }
    // An empty writer selects the one that writes through store. A test may call this again: the
    // new dialog is built first and then replaces the old one. A failed activation ends only this
    // function, and the calling test carries on.
    void open(PasswordOptionsPresenter::PasswordWriter writer = {}) {
        if (!writer) {
            writer = [this](const PasswordSettings& s) { return store.writePasswordFile(s); };
        }
        dialog = std::make_unique<PasswordOptionsDialog>(
            state, host, std::move(writer),
            [this](std::string_view text) { helpLines.emplace_back(text); }, boxes);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // A click on the box's indicator.
    void click(QCheckBox* box) {
        // Without a position QTest clicks the centre of the widget, which on a wide check box can
        // lie beyond the part that reacts to the mouse.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    bool passwordFileWritten() const { return std::filesystem::exists(store.passwordFilePath()); }

    // The order of the members matters: store is initialised from dir, so dir comes before it, and
    // dialog comes last so that it is destroyed before the state, host, store and records it works
    // with.
    TempDir dir;
    AppState state;
    ScriptedHost host;
    PasswordStore store{dir.dir()};
    std::vector<std::string> helpLines;
    ScriptedMessageBoxes boxes;
    std::unique_ptr<PasswordOptionsDialog> dialog;
};

TEST_F(PasswordOptionsDialogTest, OpensWithTheEntriesAndTheTimeoutAsTheListShowsIt) {
    state.passwordSettings[passwordEntry::Edit] = "DisEdit";
    state.passwordSettings[passwordEntry::Exit] =
        "disexit";  // allows in any case, but is not what checking writes
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Password Options"));
    const char* captions[] = {" Disable all file commands",
                              " Disable all edit commands",
                              " Disable run (now) event",
                              " Hide event list",
                              " Stay minimized",
                              " Disable Exit",
                              " Make Invisible",
                              " Enable protection on Startup"};
    // The boxes do not follow the order of the entries: the leading "True" belongs to the last
    // box. Box 1 is checked through "DisEdit", while box 5 stays clear because the lower-case
    // "disexit" does not count as checked.
    const bool checked[] = {false, true, false, false, false, false, false, true};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(dialog->optionBox(i)->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(dialog->optionBox(i)->isChecked(), checked[i]);
        // The visible captions begin with a space, which the name given to a screen reader must
        // not have.
        EXPECT_EQ(dialog->optionBox(i)->accessibleName(),
                  QString::fromLatin1(captions[i]).trimmed());
    }
    EXPECT_EQ(dialog->timeoutList()->currentText(), QStringLiteral("4"));
    // Opening alone has changed state here, as no control has been touched yet.
    EXPECT_EQ(state.passwordSettings[passwordEntry::Timeout], "4")
        << "an empty timeout becomes the 4 the list shows";
    EXPECT_EQ(dialog->timeoutCaption()->buddy(), dialog->timeoutList());
}

TEST_F(PasswordOptionsDialogTest, ClicksKeysAndAccessibilityAllWriteTheEntriesAtOnce) {
    open();
    click(dialog->optionBox(0));
    EXPECT_EQ(state.passwordSettings[passwordEntry::File], "DisFile");
    // Space takes the keyboard route and the toggle action further down the accessibility route;
    // both must reach the entries just as the mouse click does.
    dialog->optionBox(6)->setFocus();
    QTest::keyClick(dialog->optionBox(6), Qt::Key_Space);
    EXPECT_EQ(state.passwordSettings[passwordEntry::ShowWindow], "HidIcon");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog->optionBox(7));
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(state.passwordSettings[passwordEntry::ProtectAtStart], "False");

    dialog->timeoutList()->setFocus();
    // The empty timeout was opened as 4, so one step down gives 8. Index 3 is 16, and choosing it
    // from code has to update the entry too.
    QTest::keyClick(dialog->timeoutList(), Qt::Key_Down);
    EXPECT_EQ(state.passwordSettings[passwordEntry::Timeout], "8");
    dialog->timeoutList()->setCurrentIndex(3);
    EXPECT_EQ(state.passwordSettings[passwordEntry::Timeout], "16");
    EXPECT_FALSE(passwordFileWritten()) << "only OK writes the file";
}

TEST_F(PasswordOptionsDialogTest, OkWritesTheFileAndClosingOtherwiseKeepsTheChangesInMemory) {
    open();
    click(dialog->optionBox(3));
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.passwordSettings[passwordEntry::ShowData], "HidData");
    EXPECT_FALSE(passwordFileWritten());

    // The second dialog is built from the same state, so box 3 opens checked from the change made
    // before the first one was closed.
    open();
    EXPECT_TRUE(dialog->optionBox(3)->isChecked());
    click(dialog->optionBox(1));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(passwordFileWritten());
    const Result<std::optional<KeyPhrases>> phrases = readKeyFile(store.keyFilePath());
    // Phrases can be missing in two ways, a failed read or a successful read that found none. Both
    // are ruled out before the value is dereferenced below.
    ASSERT_TRUE(phrases.ok() && phrases.value());
    EXPECT_EQ(readPasswordFile(store.passwordFilePath(), *phrases.value()).settings,
              state.passwordSettings);
    EXPECT_EQ(state.passwordSettings[passwordEntry::Edit], "DisEdit");
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(PasswordOptionsDialogTest, AFailedWriteKeepsTheDialogOpenAndShowsTheErrorLine) {
    // This writer returns a fixed error and never touches the disk, so the number and text
    // expected in the error line are known beforehand.
    open([](const PasswordSettings&) { return Status(Error{28, "No space left on device"}); });
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(host.errorLines.size(), 1u);
    EXPECT_EQ(host.errorLines[0], " Error #28 No space left on device In Sub WritePasswordFile");
}

TEST_F(PasswordOptionsDialogTest, HelpAndFocusMarks) {
    open();
    EXPECT_TRUE(dialog->optionBox(0)->hasFocus());
    EXPECT_TRUE(fieldMarked(dialog->optionBox(0)));
    helpLines.clear();
    QTest::keyClick(dialog->optionBox(0), Qt::Key_Tab);
    EXPECT_FALSE(fieldMarked(dialog->optionBox(0)));
    EXPECT_TRUE(fieldMarked(dialog->optionBox(1)));
    // One move of the focus gives one help line, that of the box which received it; the box that
    // lost it adds none.
    ASSERT_EQ(helpLines.size(), 1u);
    EXPECT_EQ(helpLines[0], "Keeps user from editing event data.");

    QTest::mouseMove(dialog->optionBox(6));
    QEvent enter(QEvent::Enter);
    // sendEvent() delivers the event before it returns, so the help line can be checked right
    // away.
    QApplication::sendEvent(dialog->optionBox(6), &enter);
    // A search back from position 0 can match only at the very start, so this is a starts-with
    // test and leaves the rest of the help text open.
    EXPECT_EQ(helpLines.back().rfind("Makes Zelvaret completely invisible!  There is NO way", 0),
              0u);
    // Two pixels from the left and bottom edges the pointer is over the bare dialog, clear of the
    // controls.
    QTest::mouseMove(dialog.get(), QPoint(2, dialog->height() - 2));
    EXPECT_EQ(helpLines.back(), "") << "the background empties the help line";

    dialog->timeoutList()->setFocus();
    // The list is marked through its caption label, unlike the check boxes, which carry the mark
    // themselves.
    EXPECT_TRUE(fieldMarked(dialog->timeoutCaption()));
    dialog->okButton()->setFocus();
    EXPECT_FALSE(fieldMarked(dialog->timeoutCaption()));
}

TEST_F(PasswordOptionsDialogTest, TheTwoButtonsOpenTheirDialogsModally) {
    open();
    struct Case {
        QPushButton* button;
        const char* title;
    };
    for (const Case& c : {Case{dialog->setPasswordButton(), "Set Password"},
                          Case{dialog->setMessagesButton(), "Set Password Message"}}) {
        SCOPED_TRACE(c.title);
        QString seen;
        // Has to be queued before the click: the click does not return while the modal dialog runs
        // its own event loop, and this timer fires inside that loop. Escape then closes the dialog
        // and lets the click return.
        QTimer::singleShot(0, [&seen] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal window seen stays empty, and the title comparison reports the failure.
            if (!modal) return;
            seen = modal->windowTitle();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(seen, QString::fromLatin1(c.title));
    }
    // Leaving Set Password with Escape must keep the stored password.
    EXPECT_EQ(state.passwordSettings[passwordEntry::Password], "Secret7");
}

}  // namespace
}  // namespace zelvaret::testing
