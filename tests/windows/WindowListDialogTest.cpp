/*
 * Exercises the dialog that lists the open windows and copies a chosen title into the editor's
 * buffer. The fixture fills a simulated desktop with three windows and opens the dialog for one of
 * two target fields. Two results have to be told apart: the program path in the shared state
 * follows the selection at once, while the title is written to the buffer only on acceptance. The
 * tests reach both by keyboard, mouse and accessibility interface, and also follow the caption and
 * the help line.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "WindowsFixture.h"
#include "ui/windows/WindowListDialog.h"

namespace zelvaret::testing {
namespace {

class WindowListDialogTest : public WindowsFixture {
  protected:
    // The dialog lists these in the reverse of the order they are added: row 0 is "No program",
    // row 1 "Browser" and row 2 "Mail - Inbox". The row numbers in the tests rely on this. The two
    // buffer fields hold different texts so that a test can tell which one was read or written.
    WindowListDialogTest() {
        mail = application("Mail - Inbox", "/usr/bin/mail");
        application("Browser", "/usr/bin/browser");
        desktop.addWindow({.title = "No program"});
        state.editBuffer[field::CloseWindowTitle] = "Browser";
        state.editBuffer[field::TargetWindow] = "keys target";
    }

    WindowId application(const std::string& title, const std::string& path) {
        return desktop.addWindow({.title = title, .process = desktop.addProcess(path)});
    }

    // CloseFirst works on the CloseWindowTitle field and SendKeystrokes on TargetWindow. The wait
    // for activation is needed because the tests send keys and check the focus straight away. Help
    // texts are appended to the fixture's list, so they add up if a test opens several dialogs.
    std::unique_ptr<WindowListDialog> open(WindowListTarget target = WindowListTarget::CloseFirst) {
        auto dialog = std::make_unique<WindowListDialog>(
            state, desktop, target, [this](std::string_view text) { helpLines.emplace_back(text); });
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // The point is in the coordinates of the list's viewport, so mouse events that use it must be
    // sent to the viewport and not to the list.
    static QPoint centreOf(const WindowListDialog& dialog, int row) {
        return dialog.list()->visualItemRect(dialog.list()->item(row)).center();
    }

    // Reads the name through the accessibility interface, as assistive tools do, so a name taken
    // from a button's text or a window's title counts too.
    static QString accessibleName(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

    // Kept so that a test can close this window while the dialog still lists it.
    WindowId mail = kNoWindow;
    std::vector<std::string> helpLines;
};

TEST_F(WindowListDialogTest, OpensOnTheWindowsWithTheTargetFieldsTitleSelected) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Window List"));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dialog->windowFlags() & Qt::CustomizeWindowHint);
    QStringList titles;
    for (int i = 0; i < dialog->list()->count(); ++i) titles << dialog->list()->item(i)->text();
    EXPECT_EQ(titles, (QStringList{"No program", "Browser", "Mail - Inbox"}));
    ASSERT_EQ(dialog->list()->selectedItems().size(), 1);
    EXPECT_EQ(dialog->list()->selectedItems().front()->text(), QStringLiteral("Browser"));
    EXPECT_EQ(dialog->list()->currentRow(), 1);
    // Preselecting the row already records its program, before the user has done anything.
    EXPECT_EQ(state.windowListProgram, "/usr/bin/browser");
    EXPECT_TRUE(dialog->list()->hasFocus());
    EXPECT_TRUE(dialog->okButton()->isDefault());

    EXPECT_EQ(accessibleName(dialog->list()), QStringLiteral("Window titles"));
    EXPECT_EQ(accessibleName(dialog->okButton()), QStringLiteral("OK"));
    EXPECT_EQ(accessibleName(dialog->cancelButton()), QStringLiteral("Cancel"));
    EXPECT_EQ(accessibleName(dialog.get()), QStringLiteral("Window List"));
}

TEST_F(WindowListDialogTest, AcceptsTheSelectionByEnterOkOrDoubleClick) {
    enum class How { Enter, OkButton, DoubleClick, TabToOkAndSpace };
    for (How how : {How::Enter, How::OkButton, How::DoubleClick, How::TabToOkAndSpace}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each round writes "Mail - Inbox" here. Without the reset the next dialog would open with
        // that row selected, and the check for an empty selection would fail.
        state.editBuffer[field::TargetWindow] = "keys target";
        state.editBuffer[field::CloseWindowTitle] = "Browser";
        auto dialog = open(WindowListTarget::SendKeystrokes);
        // The target field holds no listed title: nothing is preselected.
        EXPECT_TRUE(dialog->list()->selectedItems().isEmpty());
        if (how == How::DoubleClick) {
            QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {},
                              centreOf(*dialog, 2));
            QTest::mouseDClick(dialog->list()->viewport(), Qt::LeftButton, {},
                               centreOf(*dialog, 2));
        } else {
            // Nothing is selected yet, and three presses are enough to end on row 2, the last one.
            QTest::keyClick(dialog->list(), Qt::Key_Down);
            QTest::keyClick(dialog->list(), Qt::Key_Down);
            QTest::keyClick(dialog->list(), Qt::Key_Down);
            // The program is known while the user is still moving through the list, before
            // anything is accepted.
            EXPECT_EQ(state.windowListProgram, "/usr/bin/mail");
            if (how == How::Enter) QTest::keyClick(dialog->list(), Qt::Key_Return);
            if (how == How::OkButton) QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            if (how == How::TabToOkAndSpace) {
                // The OK button comes directly after the list in the tab order, and Space presses
                // it once it has the focus.
                QTest::keyClick(dialog->list(), Qt::Key_Tab);
                EXPECT_TRUE(dialog->okButton()->hasFocus());
                QTest::keyClick(dialog->okButton(), Qt::Key_Space);
            }
        }
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(state.editBuffer[field::TargetWindow], "Mail - Inbox");
        // The field of the other target stays as it was: acceptance writes only to the one the
        // dialog was opened for.
        EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "Browser");
        EXPECT_EQ(state.windowListProgram, "/usr/bin/mail");
    }
}

TEST_F(WindowListDialogTest, OkWithoutASelectionEmptiesTheField) {
    // Titles are matched with regard to letter case, so "browser" does not select "Browser".
    state.editBuffer[field::CloseWindowTitle] = "browser";  // another letter case
    auto dialog = open();
    EXPECT_TRUE(dialog->list()->selectedItems().isEmpty());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Accepting with nothing selected is a valid choice that clears the field; the old text is not
    // kept.
    EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "");
}

TEST_F(WindowListDialogTest, EscapeAndCancelWriteNothingAndKeepTheProgramOfTheSelection) {
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        state.editBuffer[field::CloseWindowTitle] = "Browser";
        auto dialog = open();
        // Moves from the preselected row 1 to row 2, so that there is a changed selection to
        // abandon.
        QTest::keyClick(dialog->list(), Qt::Key_Down);
        EXPECT_EQ(state.windowListProgram, "/usr/bin/mail");
        if (escape) {
            QTest::keyClick(dialog->list(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "Browser");
        // Cancelling does not take back the program recorded by the move; only the title field is
        // protected from it.
        EXPECT_EQ(state.windowListProgram, "/usr/bin/mail");
    }
}

TEST_F(WindowListDialogTest, ASelectionMadeThroughTheAccessibilityInterfaceCounts) {
    auto dialog = open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog->list());
    ASSERT_TRUE(list && list->tableInterface());
    // Selects a row without a key or mouse event, so the dialog must react to the change of
    // selection itself.
    EXPECT_TRUE(list->tableInterface()->selectRow(2));
    EXPECT_EQ(state.windowListProgram, "/usr/bin/mail");
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "Mail - Inbox");
}

TEST_F(WindowListDialogTest, TheRightButtonShowsTheProgramInTheCaptionAndKeepsTheSelection) {
    auto dialog = open();
    // Pressed over another entry: the selected one's program is shown.
    QTest::mousePress(dialog->list()->viewport(), Qt::RightButton, {}, centreOf(*dialog, 2));
    QTest::mouseRelease(dialog->list()->viewport(), Qt::RightButton, {}, centreOf(*dialog, 2));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("/usr/bin/browser"));
    EXPECT_EQ(accessibleName(dialog.get()), QStringLiteral("/usr/bin/browser"));
    // The current row and the selection are checked separately, since a press on another row could
    // move either of them.
    EXPECT_EQ(dialog->list()->currentRow(), 1);
    EXPECT_EQ(dialog->list()->selectedItems().front()->text(), QStringLiteral("Browser"));
    EXPECT_EQ(state.windowListProgram, "/usr/bin/browser");

    // The context-menu key does the same for keyboard users.
    QTest::keyClick(dialog->list(), Qt::Key_Up);
    // Built by hand with the keyboard reason and sent directly to the list. The selection has just
    // moved up to row 0, "No program", which was added without a process, so the lookup finds no
    // path.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              dialog->list()->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(dialog->list(), &menuKey);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Can't retreive file name."));

    // The lookup is made when the button is pressed.
    QTest::keyClick(dialog->list(), Qt::Key_End);
    // Closed after the list was filled, so its row is still there and selected. The press over row
    // 0 then asks about row 2, whose window no longer exists, which shows that the path is not
    // remembered from an earlier moment.
    desktop.closeWindow(mail);
    QTest::mousePress(dialog->list()->viewport(), Qt::RightButton, {}, centreOf(*dialog, 0));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Can't retreive file name."));
    EXPECT_EQ(dialog->list()->currentRow(), 2);
}

TEST_F(WindowListDialogTest, ExplainsEachControlOnTheHelpLine) {
    auto dialog = open();
    ASSERT_FALSE(helpLines.empty());
    // Opening the dialog puts the focus in the list, so the list's text is the latest one.
    EXPECT_EQ(helpLines.back(), WindowListPresenter::listHelp());
    QTest::keyClick(dialog->list(), Qt::Key_Tab);
    EXPECT_EQ(helpLines.back(), "Accept selected window title and return to editor.");
    QTest::keyClick(dialog->okButton(), Qt::Key_Tab);
    EXPECT_EQ(helpLines.back(), "Cancel selection and return to editor.");
    // From Cancel the focus wraps round to the list, whose text appears again. It is spelled out
    // below, so a change to listHelp() is noticed here.
    QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab);
    EXPECT_EQ(helpLines.back(),
              "List of the window titles of currently active programs.  Similar to Windows' Task "
              "List.  Double click to select a window title.");
    // The dialog's background clears it.
    QTest::mouseMove(dialog.get(), QPoint(2, dialog->height() - 2));
    EXPECT_EQ(helpLines.back(), "");
}

}  // namespace
}  // namespace zelvaret::testing
