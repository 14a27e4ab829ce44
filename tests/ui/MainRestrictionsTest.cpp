// The password restrictions as the main window's widgets show them: enabled
// and disabled menu items, buttons and toolbar images, the hidden list and
// window, the password window and "Secure".
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "ui/EventListView.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowHarness.h"
#include "ui/ToolbarButton.h"

namespace zelvaret::testing {
namespace {

// Every restriction entry allowing, then the ones a case names restricted.
PasswordSettings allowingAll() {
    // The entries are positional and addressed through the passwordEntry indexes. A test restricts
    // one thing by overwriting its entry with "No" before start(), leaving the others allowing.
    return {"True",    "secret",  "AlwFile", "AlwEdit", "AlwRun",
            "ShoData", "AlwSize", "ShoIcon", "AlwExit", "30"};
}

// Reads the window afresh on each call and caches nothing, so one object can be used before and
// after the protection changes. It keeps only a reference, so the window must outlive it.
struct Widgets {
    explicit Widgets(MainWindow& window) : window(window) {}
    bool item(MenuCommand command) const { return window.menus()->barAction(command)->isEnabled(); }
    // The menu bar and the popup menu are looked up separately for the same command, so a
    // restriction has to be checked on both.
    bool popup(MenuCommand command) const {
        return window.menus()->popupAction(command)->isEnabled();
    }
    bool button(int index) const { return window.commandButton(index)->isEnabled(); }
    // Toolbar images report allowed() rather than isEnabled().
    bool image(int index) const { return window.toolbarButton(index)->allowed(); }
    MainWindow& window;
};

TEST(MainRestrictions, EachEntryDisablesItsElements) {
    struct Case {
        int entry;
        // Gets the value the entry was set to and expects its elements to match it, so the same
        // checks serve the allowing and the restricted run.
        std::function<void(const Widgets&, bool allowed)> check;
    };
    const Case cases[] = {
        {passwordEntry::File,
         [](const Widgets& w, bool allowed) {
             EXPECT_EQ(w.window.menus()->barMenu(0)->menuAction()->isEnabled(), allowed);
             // The item is checked as well as its menu, because disabling only the menu's title
             // would leave Open itself enabled.
             EXPECT_EQ(w.item(MenuCommand::Open), allowed) << "inside the File menu";
             EXPECT_EQ(w.image(0), allowed);
             EXPECT_EQ(w.image(1), allowed);
         }},
        {passwordEntry::Edit,
         [](const Widgets& w, bool allowed) {
             for (MenuCommand command : {MenuCommand::Copy, MenuCommand::Paste, MenuCommand::Add,
                                         MenuCommand::Remove, MenuCommand::Clear}) {
                 EXPECT_EQ(w.item(command), allowed);
                 // Clear is checked on the menu bar only; the other four commands are checked on
                 // the popup menu too.
                 if (command != MenuCommand::Clear) {
                     EXPECT_EQ(w.popup(command), allowed);
                 }
             }
             EXPECT_EQ(w.popup(MenuCommand::EditName), allowed);
             EXPECT_EQ(w.image(2), allowed);
             EXPECT_EQ(w.image(4), allowed);
             EXPECT_FALSE(w.item(MenuCommand::ViewLog)) << "protection on: never";
         }},
        {passwordEntry::Run,
         [](const Widgets& w, bool allowed) {
             EXPECT_EQ(w.button(1), allowed);
             EXPECT_EQ(w.item(MenuCommand::RunNow), allowed);
             EXPECT_EQ(w.popup(MenuCommand::RunNow), allowed);
         }},
        {passwordEntry::ShowData,
         [](const Widgets& w, bool allowed) {
             // The viewport is what hides, the part of the list that shows the rows.
             EXPECT_EQ(w.window.list()->viewport()->isVisible(), allowed);
         }},
        {passwordEntry::Exit,
         [](const Widgets& w, bool allowed) {
             EXPECT_EQ(w.button(2), allowed);
             EXPECT_EQ(w.item(MenuCommand::Exit), allowed);
         }},
    };
    for (const Case& c : cases) {
        // Five entries with two values each give ten separate windows. The allowing run is the
        // control: without it, an element that is disabled for some other reason would pass the
        // restricted run.
        for (bool allowed : {true, false}) {
            MainWindowHarness harness({makeRecord("Backup", "Event")});
            // Protection is on in the allowing runs too, so it is the entry and not the lack of
            // protection that decides what is enabled.
            harness.state.protectionActive = true;
            harness.state.passwordSettings = allowingAll();
            if (!allowed) harness.state.passwordSettings[static_cast<std::size_t>(c.entry)] = "No";
            harness.start();
            SCOPED_TRACE(::testing::Message() << "entry " << c.entry << (allowed ? " on" : " off"));
            Widgets widgets(*harness.window);
            c.check(widgets, allowed);
            // These two depend on protection being active and not on the entry under test, so they
            // hold in all ten runs: the password can be entered, and there is nothing to secure
            // yet.
            EXPECT_TRUE(widgets.item(MenuCommand::EnterPassword));
            EXPECT_FALSE(widgets.item(MenuCommand::Secure));
            EXPECT_FALSE(widgets.item(MenuCommand::TimerOptions))
                << "no Timer window is wired into this harness: the item stays disabled";
        }
    }
}

TEST(MainRestrictions, ARestrictedImageNeitherActsNorSinks) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::Edit] = "No";
    harness.start();
    ToolbarButton* clear = harness.window->toolbarButton(4);
    // Press and release are sent separately so that the frame can be looked at while the button is
    // still held down.
    QTest::mousePress(clear, Qt::LeftButton);
    EXPECT_EQ(clear->frameStyle(), FrameStyle::Raised);
    QTest::mouseRelease(clear, Qt::LeftButton);
    EXPECT_TRUE(harness.host.questions.empty()) << "Clear did not ask";
    EXPECT_EQ(harness.state.table.field(0, field::Description), "Backup");
}

TEST(MainRestrictions, TheRightPasswordLiftsEveryRestriction) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    // File, Edit, Run, ShowData and Exit are restricted. Size and ShowWindow stay allowing, so the
    // window itself is shown normally and only its contents are locked.
    harness.state.passwordSettings = {"True", "pw",      "No",      "No", "No",
                                      "No",   "AlwSize", "ShoIcon", "No", "30"};
    harness.start();
    Widgets widgets(*harness.window);
    EXPECT_FALSE(widgets.item(MenuCommand::Add));
    EXPECT_FALSE(harness.window->list()->viewport()->isVisible());

    // Sets in advance what the harness's password window will answer; passwordWindows counts how
    // often it was opened.
    harness.passwordAnswer = true;
    widgets.window.menus()->barAction(MenuCommand::EnterPassword)->trigger();
    EXPECT_EQ(harness.passwordWindows, 1);
    EXPECT_FALSE(harness.state.protectionActive);
    // One right answer has to lift the restrictions of several entries at once, and Secure becomes
    // available at the same moment as Enter Password goes away.
    for (MenuCommand command : {MenuCommand::Add, MenuCommand::Remove, MenuCommand::Copy,
                                MenuCommand::RunNow, MenuCommand::Exit, MenuCommand::Secure}) {
        EXPECT_TRUE(widgets.item(command)) << static_cast<int>(command);
    }
    EXPECT_TRUE(widgets.button(1));
    EXPECT_TRUE(widgets.image(0));
    EXPECT_TRUE(harness.window->list()->viewport()->isVisible());
    EXPECT_FALSE(widgets.item(MenuCommand::EnterPassword)) << "nothing left to enter";

    // "Secure" puts the protection back on after its question.
    harness.host.answers = {true};
    widgets.window.menus()->barAction(MenuCommand::Secure)->trigger();
    EXPECT_EQ(harness.host.questions.back().title, "Enable Password Protection");
    EXPECT_TRUE(harness.state.protectionActive);
    // The settings were not changed by unlocking, so the same restrictions return once protection
    // is active again.
    EXPECT_FALSE(widgets.item(MenuCommand::Add));
}

TEST(MainRestrictions, ARestrictedEditAsksForThePasswordOnADoubleClick) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::Edit] = "No";
    harness.start();
    EventListView& list = *harness.window->list();
    const QRect enable = list.visualRect(list.model()->index(0, 4));
    // The window is answered with a refusal, so the double click on the Enable cell must open it
    // once and leave the record "On".
    harness.passwordAnswer = false;
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, enable.center());
    EXPECT_EQ(harness.passwordWindows, 1);
    EXPECT_EQ(harness.state.table.field(0, field::Enabled), "On") << "not switched";
}

// The time editor is not built, yet while editing is restricted "&Time" is
// only the way to the password window: it stays enabled and asks for it.
TEST(MainRestrictions, TheTimeItemAsksForThePasswordWhileEditingIsRestricted) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::Edit] = "No";
    harness.start();
    QAction* time = harness.window->menus()->barAction(MenuCommand::Time);
    // This has to hold before going on, because QAction ignores trigger() on an action that was
    // explicitly disabled and the password window would never open.
    ASSERT_TRUE(time->isEnabled());
    harness.passwordAnswer = true;
    time->trigger();
    EXPECT_EQ(harness.passwordWindows, 1);
    EXPECT_FALSE(harness.state.protectionActive);
    EXPECT_FALSE(time->isEnabled()) << "unlocked, the item would open the missing editor";
}

// Hidden records cannot be reached from the keyboard either: Enter and
// Space on the hidden list change nothing, while editing itself is allowed.
TEST(MainRestrictions, TheHiddenListTakesNoKeys) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::ShowData] = "No";
    harness.start();
    EventListView& list = *harness.window->list();
    ASSERT_FALSE(list.viewport()->isVisible());
    EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
    // The current cell is set from code because a hidden list cannot be clicked. It is put on
    // Enable, where Return would switch the record off if the key were accepted; the keys are sent
    // straight to the list, so the focus policy alone does not stop them.
    list.setCurrentIndex(list.model()->index(0, 4));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(harness.state.table.field(0, field::Enabled), "On");
    QTest::keyClick(&list, Qt::Key_Space);
    // Return is judged by the record, Space by the name editor, which must not open.
    EXPECT_FALSE(harness.window->nameEdit()->isVisible());

    harness.state.passwordSettings[passwordEntry::ShowData] = "ShoData";
    harness.passwordAnswer = false;
    // The window is refused, so protection stays on. The list gets its focus policy back through
    // the changed ShowData entry alone, which means the restrictions are applied again even after
    // a refusal.
    harness.window->menus()->barAction(MenuCommand::EnterPassword)->trigger();
    EXPECT_NE(list.focusPolicy(), Qt::NoFocus) << "shown again, it takes the focus again";
}

// Hiding and unloading are different states: the window disappears from the screen but must not
// count as closed.
TEST(MainRestrictions, MakeInvisibleHidesTheWholeWindow) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::ShowWindow] = "No";
    harness.start();
    EXPECT_FALSE(harness.window->isVisible());
    EXPECT_FALSE(harness.window->unloaded()) << "hidden, still loaded";
}

TEST(MainRestrictions, CtrlF4AsksForThePasswordOnlyWhileProtected) {
    // The settings allow everything in both runs, so the question can only come from protection
    // being active, not from a restricted entry.
    for (bool protectedNow : {false, true}) {
        MainWindowHarness harness({makeRecord("Backup", "Event")});
        harness.state.protectionActive = protectedNow;
        harness.state.passwordSettings = allowingAll();
        harness.start();
        harness.window->setFocus();
        harness.window->list()->clearFocus();
        // Only a key release is sent, and it goes to the window itself after the focus was taken
        // from the list.
        QTest::keyRelease(harness.window.get(), Qt::Key_F4, Qt::ControlModifier);
        EXPECT_EQ(harness.passwordWindows, protectedNow ? 1 : 0);
    }
}

}  // namespace
}  // namespace zelvaret::testing

namespace zelvaret::testing {
namespace {

TEST(MainRestrictions, TheSizeRestrictionKeepsTheWindowMinimisedWithoutThePassword) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    harness.state.protectionActive = true;
    harness.state.passwordSettings = allowingAll();
    harness.state.passwordSettings[passwordEntry::Size] = "No";
    harness.start();
    MainWindow& window = *harness.window;
    // windowState() is a set of flags that can be combined, so the minimised flag is tested with &
    // instead of comparing the whole value.
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);

    harness.passwordAnswer = false;  // Cancel
    window.showNormal();
    // The password window may open only after control returns to the event loop, so the test waits
    // up to two seconds for the count instead of reading it right after showNormal().
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.passwordWindows == 1; }, 2000));
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(harness.state.protectionActive);

    harness.passwordAnswer = true;
    window.showNormal();
    // The count runs on through the test: the refused attempt made it 1, so the second one must
    // bring it to 2. This time the answer is accepted, so the window stays restored and protection
    // ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.passwordWindows == 2; }, 2000));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(harness.state.protectionActive);
}

}  // namespace
}  // namespace zelvaret::testing
