// The main window around the list: its fixed size and refused title-bar
// Close, the help line, the red error line, the status line's pop-up, the
// toolbar frames and the "StopHelp" layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/AccessibleNames.h"
#include "ui/EventListView.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowHarness.h"
#include "ui/ToolbarButton.h"

namespace zelvaret::testing {
namespace {

// The refused close makes close() return false, and nothing that belongs to leaving may happen: no
// windowUnloaded signal, no unloaded() mark and no file handed to the exit writers. The refusal
// shows only as text on the help line.
TEST(MainWindowChrome, TheTitleBarCloseIsRefusedWithAWordOnTheHelpLine) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    QSignalSpy unloaded(harness.window.get(), &MainWindow::windowUnloaded);
    EXPECT_FALSE(harness.window->close());
    EXPECT_TRUE(harness.window->isVisible());
    EXPECT_FALSE(harness.window->unloaded());
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_TRUE(harness.written.empty());
    EXPECT_EQ(harness.window->helpText().toStdString(),
              "Zelvaret is not closed from its title bar: use the EXIT button or Exit in the File "
              "menu.");
}

// Both ways out are tried on one window: the EXIT button, answered with no, then Exit in the File
// menu, answered with yes. The harness's exit writers only append their names to written, so the
// order of the files can be checked without touching a disk.
TEST(MainWindowChrome, ExitAsksAndWritesTheFilesInOrder) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    harness.host.answers = {false};
    QTest::mouseClick(harness.window->commandButton(2), Qt::LeftButton);
    // This has to be an ASSERT, since questions[0] is read next and would be out of range if no
    // question had been asked.
    ASSERT_EQ(harness.host.questions.size(), 1u);
    EXPECT_EQ(harness.host.questions[0].title, "Exiting Zelvaret");
    EXPECT_EQ(harness.host.questions[0].text, " Exit Program?");
    EXPECT_EQ(harness.host.endProgramCalls, 0);

    harness.host.answers = {true};
    harness.window->menus()->barAction(MenuCommand::Exit)->trigger();
    // The whole vector is compared, so this also proves that the refused exit wrote nothing: a
    // write at that point would stand in front of "data".
    EXPECT_EQ(harness.written, (std::vector<std::string>{"data", "passwords", "settings"}));
    EXPECT_EQ(harness.host.endProgramCalls, 1);
}

TEST(MainWindowChrome, HasItsFixedSizeAndCaption) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    EXPECT_EQ(harness.window->windowTitle(), QStringLiteral("Zelvaret"));
    EXPECT_EQ(harness.window->objectName(), QStringLiteral("mainWindow"));
    // Equal minimum and maximum sizes are what fixes a window's size in Qt, so neither the user
    // nor a layout can change it.
    EXPECT_EQ(harness.window->minimumSize(), harness.window->maximumSize());
    EXPECT_FALSE(harness.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(harness.window->windowFlags() & Qt::WindowCloseButtonHint);
    // The leading space belongs to the shown text; the name itself is the dataFileName that the
    // harness puts into the state.
    EXPECT_EQ(harness.window->fileNameText(), QStringLiteral(" Event.dat"));
}

// Colour values are written blue, green, red (hexadecimal 800000 is the dark
// blue of a focused list): the help box's FFFFC0 is a pale cyan.
TEST(MainWindowChrome, ColourValuesReadBlueGreenRed) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    auto* helpBox = harness.window->findChild<QLabel*>(QStringLiteral("helpLine"));
    ASSERT_NE(helpBox, nullptr);
    // FFFFC0 splits into blue FF, green FF and red C0. QColor takes red first, so the expected
    // colour is written (C0, FF, FF).
    EXPECT_EQ(helpBox->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
    // Focus reaches the list only in an active window, which start() has taken care of. The dark
    // blue 800000 then reads as blue 80, green 00 and red 00.
    harness.window->list()->setFocus();
    EXPECT_EQ(harness.window->list()->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

TEST(MainWindowChrome, TheHelpLineExplainsWhatThePointerIsOver) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    MainWindow& window = *harness.window;
    // Only the start of each help text is compared, so the rest of a long text can be reworded
    // without touching this table.
    struct Case {
        QWidget* widget;
        const char* starts;
    };
    const Case cases[] = {
        {window.commandButton(1), "Select to run the highlighted event immediately."},
        {window.commandButton(2), "Exit Application."},
        {window.toolbarButton(0), "Open an event data file."},
        {window.toolbarButton(5), "Open the Zelvaret Help file."},
        {window.statusLine(), "This area display's brief status messages"},
        {window.findChild<QLabel*>(QStringLiteral("fileNameCaption")),
         "Name of the current event data file."},
        {window.findChild<QLabel*>(QStringLiteral("clockCaption")),
         "Current system time as set from bios"},
        {window.findChild<QLabel*>(QStringLiteral("helpLine")), "This box shows brief help"},
    };
    for (const Case& c : cases) {
        // findChild gives a null pointer when no label has the name, so the test must stop here,
        // before rect() is called on it.
        ASSERT_NE(c.widget, nullptr) << c.starts;
        QTest::mouseMove(c.widget, c.widget->rect().center());
        EXPECT_TRUE(window.helpText().startsWith(QString::fromUtf8(c.starts)))
            << c.starts << " / " << window.helpText().toStdString();
    }
    // This point must stay free of child widgets. Over bare background the help line has to become
    // empty, not keep the text of the last widget visited.
    QTest::mouseMove(window.centralWidget(), QPoint(2, 2));  // the background
    EXPECT_TRUE(window.helpText().isEmpty());

    // The signal is emitted by hand, so the help text is checked without opening a menu, which
    // would take over the mouse and keyboard.
    emit window.menus()->eventMenu()->aboutToShow();
    EXPECT_TRUE(window.helpText().startsWith(QStringLiteral("EDIT opens selected event")));
    emit window.menus()->barMenu(0)->aboutToShow();
    EXPECT_EQ(window.helpText(),
              QStringLiteral("\"Open\" opens a previously saved event data file.\r\n\"Save\" "
                             "saves the current event data file.\r\n\"Save As\" saves the current "
                             "event data file with a new name.\r\n\"Exit\" does just that."));
}

TEST(MainWindowChrome, TheErrorLineKeepsItsErrorUntilDoubleClicked) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    // The error goes into the state before start(), because the window is expected to show it as
    // soon as it comes up.
    harness.state.persistentError = " Error #53 File not found In Sub Main";
    harness.start();
    EXPECT_EQ(harness.window->errorLineText(),
              QStringLiteral(" Error #53 File not found In Sub Main ->Double click to remove "
                             "this message<-"));
    QTest::mouseDClick(harness.window->errorLine(), Qt::LeftButton);
    EXPECT_TRUE(harness.window->errorLineText().isEmpty());
    // The double-click must clear the stored error as well as the label; if the state kept it, a
    // window loaded from that state would show it again.
    EXPECT_TRUE(harness.state.persistentError.empty());
}

TEST(MainWindowChrome, AWrappedErrorLineStartsItsSecondLineUnderItsFirst) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.persistentError = " Error #53 File not found In Sub Main";
    harness.start();
    QLabel* errorLine = harness.window->errorLine();
    // A label's heightForWidth above one font height means that the text takes more than one line.
    // With a narrow font or a wider label it would fit on one, and the indent checks below would
    // prove nothing, so the test stops instead.
    ASSERT_GT(errorLine->heightForWidth(errorLine->width()),
              QFontMetrics(errorLine->font()).height())
        << "the error must wrap for this test";
    // The leading space is an indent of every line, not a character of the first.
    EXPECT_FALSE(errorLine->text().startsWith(QLatin1Char(' ')));
    EXPECT_EQ(errorLine->indent(), QFontMetrics(errorLine->font()).horizontalAdvance(' '));
    // The space is gone from the label's own text, yet errorLineText() still returns it, so
    // callers see the error exactly as it was stored.
    EXPECT_EQ(harness.window->errorLineText(),
              QStringLiteral(" Error #53 File not found In Sub Main ->Double click to remove "
                             "this message<-"));
}

TEST(MainWindowChrome, EveryControlHasAnAccessibleName) {
    MainWindowHarness harness({makeRecord("Backup", "Event"), makeRecord("Coffee", "Alarm")});
    harness.start();
    EXPECT_EQ(unnamedControls(*harness.window), QStringList{});
    // The icon-only toolbar images are push buttons named for what they do.
    for (int image = 0; image < 6; ++image) {
        // The query returns null for an object without an accessible interface, hence the ASSERT
        // before the role and the description are read.
        QAccessibleInterface* face =
            QAccessible::queryAccessibleInterface(harness.window->toolbarButton(image));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_FALSE(face->text(QAccessible::Description).isEmpty());
    }
    // The list exposes its rows and columns with their header names.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(harness.window->list());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    EXPECT_EQ(list->tableInterface()->rowCount(), 2);
    EXPECT_EQ(list->tableInterface()->columnCount(), 5);
    // Rows and columns count from zero and the header is not a row, so (1, 1) is the second
    // record, "Coffee", in the column that holds its description.
    QAccessibleInterface* cell = list->tableInterface()->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Coffee"));
}

TEST(MainWindowChrome, StopHelpHidesTheHelpBoxAndGrowsTheList) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    // Both measures are taken while the help box is still shown, as they are the base for the
    // differences below.
    const int listHeight = harness.window->list()->height();
    const int statusTop = harness.window->statusLine()->y();
    harness.window->setHelpVisible(false);
    EXPECT_FALSE(harness.window->findChild<QLabel*>(QStringLiteral("helpLine"))->isVisible());
    EXPECT_FALSE(harness.window->errorLine()->isVisible());
    // The list grows by 70 and the status line moves down by the same 70, so the distance between
    // the two stays as it was. A change to one of these numbers needs the same change to the
    // other.
    EXPECT_EQ(harness.window->list()->height(), listHeight + 70);
    EXPECT_EQ(harness.window->statusLine()->y(), statusTop + 70);
}

TEST(MainWindowChrome, ThePressedToolbarImageSinksAndRisesAgain) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    ToolbarButton* copy = harness.window->toolbarButton(2);
    EXPECT_EQ(copy->frameStyle(), FrameStyle::Raised);
    QTest::mousePress(copy, Qt::LeftButton);
    EXPECT_EQ(copy->frameStyle(), FrameStyle::Sunken);
    QTest::mouseRelease(copy, Qt::LeftButton);
    EXPECT_EQ(copy->frameStyle(), FrameStyle::Raised);
    // The frame is drawn on the window around the image: two rings, a pixel away.
    const QImage surface = harness.window->centralWidget()->grab().toImage();
    const QRect image = copy->geometry();
    // QRect::right() is left + width - 1, so both samples lie two pixels beyond the image's edge
    // pixels. For an image at left 10 and 20 wide, right() is 29 and the samples are at 8 and 31.
    // Light on the left with shadow on the right is the raised look.
    EXPECT_EQ(QColor(surface.pixel(image.left() - 2, image.center().y())), kFrameHighlight);
    EXPECT_EQ(QColor(surface.pixel(image.right() + 2, image.center().y())), kFrameShadow);
}

TEST(MainWindowChrome, TheStatusLinePopupClearsTheQueueOnlyWhenItHoldsEntries) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.start();
    MainWindow& window = *harness.window;
    QAction* clear = window.statusPopup()->findChild<QAction*>(QStringLiteral("clearQueueAction"));
    ASSERT_NE(clear, nullptr);
    for (int entries : {0, 2}) {
        // The window asks for the number of entries through a callback that reads this member, so
        // setting it is enough to change what the next pop-up sees.
        harness.queueEntries = entries;
        bool enabledWhenShown = false;
        // The timer must be started before the press, because the press is expected not to return
        // until the pop-up has closed. The callback runs inside that wait, notes the state,
        // triggers the action if it can, and closes the menu to let the press return. It captures
        // locals by reference, so it has to run within this round of the loop.
        QTimer::singleShot(30, [&] {
            enabledWhenShown = clear->isEnabled();
            if (enabledWhenShown) clear->trigger();
            window.statusPopup()->close();
        });
        QTest::mousePress(window.statusLine(), Qt::RightButton);
        EXPECT_EQ(enabledWhenShown, entries != 0);
    }
    // Only the round with two entries may clear the queue; the round with none found the action
    // disabled and left it alone.
    EXPECT_EQ(harness.queueClears, 1);
    QTest::mouseDClick(window.statusLine(), Qt::LeftButton);
    EXPECT_EQ(harness.queueWindows, 1) << "a double-click views the queue";
}

}  // namespace
}  // namespace zelvaret::testing

namespace zelvaret::testing {
namespace {

TEST(MainWindowChrome, TheOtherWindowsOpenFromTheirCommandsOnlyWhenWiredIn) {
    int timer = 0, viewLog = 0, help = 0;
    MainWindowDialogs dialogs;
    // The callbacks hold references to the counters, so the copy of dialogs passed to the harness
    // still counts in these variables.
    dialogs.timerOptions = [&] { ++timer; };
    dialogs.viewLog = [&] { ++viewLog; };
    dialogs.help = [&] { ++help; };
    MainWindowHarness wired({makeRecord("Backup", "Event")}, dialogs);
    wired.start();
    MainMenuActions& menus = *wired.window->menus();
    menus.barAction(MenuCommand::TimerOptions)->trigger();
    menus.barAction(MenuCommand::ViewLog)->trigger();
    menus.barAction(MenuCommand::Overview)->trigger();
    QTest::mouseClick(wired.window->toolbarButton(5), Qt::LeftButton);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(viewLog, 1);
    // One help callback serves both the Overview command and the toolbar image, so the two uses
    // add up to 2.
    EXPECT_EQ(help, 2) << "the menu and toolbar image 5";
    EXPECT_FALSE(menus.barAction(MenuCommand::PasswordOptions)->isEnabled())
        << "Password Options is not wired in";

    // Without dialogs the callbacks are empty, and the same three commands must then be disabled,
    // not merely do nothing when chosen.
    MainWindowHarness bare({makeRecord("Backup", "Event")});
    bare.start();
    for (MenuCommand command :
         {MenuCommand::TimerOptions, MenuCommand::ViewLog, MenuCommand::Overview}) {
        EXPECT_FALSE(bare.window->menus()->barAction(command)->isEnabled());
    }
    EXPECT_FALSE(bare.window->toolbarButton(5)->allowed());
    EXPECT_FALSE(bare.window->toolbarButton(5)->isEnabled()) << "drawn disabled";
    EXPECT_TRUE(wired.window->toolbarButton(5)->isEnabled());
}

TEST(MainWindowChrome, TheStartupAndLogChecksFollowTheChoice) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    // The settings are filled in before start(), so the checks made first show what was loaded and
    // the later ones what the menu commands changed.
    harness.state.settings.windowStyle = "normal";  // any letter case checks "Normal"
    harness.state.settings.keepLog = 0;
    harness.start();
    MainMenuActions& menus = *harness.window->menus();
    EXPECT_TRUE(menus.barAction(MenuCommand::StartupNormal)->isChecked());
    EXPECT_FALSE(menus.barAction(MenuCommand::StartupMinimized)->isChecked());
    EXPECT_TRUE(menus.barAction(MenuCommand::LogOff)->isChecked());
    menus.barAction(MenuCommand::StartupMinimized)->trigger();
    menus.barAction(MenuCommand::LogOn)->trigger();
    EXPECT_EQ(harness.state.settings.windowStyle, "Minimized");
    // Any value other than 0 counts as keeping the log, so the test does not tie itself to one
    // number.
    EXPECT_NE(harness.state.settings.keepLog, 0);
    EXPECT_TRUE(menus.barAction(MenuCommand::StartupMinimized)->isChecked());
    EXPECT_FALSE(menus.barAction(MenuCommand::StartupNormal)->isChecked());
    EXPECT_TRUE(menus.barAction(MenuCommand::LogOn)->isChecked());
    EXPECT_FALSE(menus.barAction(MenuCommand::LogOff)->isChecked());
}

}  // namespace
}  // namespace zelvaret::testing
