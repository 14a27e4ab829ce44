/*
 * Builds small simulated desktops and checks which windows the window list offers, which entry it
 * preselects and what it writes back. The presenter collects its entries on construction, so
 * windows have to be added before the list is created. Selecting an entry stores its program path
 * in the shared state at once, while the title goes into the edit buffer field of the chosen
 * target only on OK. The right-button text works differently: it looks the selected title up on
 * the desktop again at the time of the call.
 */
#include "ui/presenters/WindowListPresenter.h"

#include <gtest/gtest.h>

#include "platform/sim/SimulatedDesktop.h"

namespace zelvaret {
namespace {

// Expected when no path can be given: nothing is selected, the window has no process, or no window
// bears the selected title any more.
constexpr const char* kNoFileName = "Can't retreive file name.";

class WindowListPresenterTest : public ::testing::Test {
  protected:
    // The two target fields start with different texts that no test window has as its title, so
    // nothing is preselected by default and a write to the wrong field is noticed.
    WindowListPresenterTest() {
        state.editBuffer[field::CloseWindowTitle] = "close first";
        state.editBuffer[field::TargetWindow] = "send keys";
    }

    // An application with its main window, running the program at path.
    WindowId application(const std::string& title, const std::string& path) {
        const ProcessId pid = desktop.addProcess(path);
        return desktop.addWindow({.title = title, .process = pid});
    }
    // Gives the new window the process of its owner, as with a dialog opened by the same program.
    WindowId ownedBy(WindowId owner, const std::string& title) {
        return desktop.addWindow(
            {.title = title, .process = desktop.windowProcess(owner), .owner = owner});
    }

    std::vector<std::string> titles(const WindowListPresenter& list) {
        std::vector<std::string> result;
        for (const WindowListEntry& entry : list.entries()) result.push_back(entry.title);
        return result;
    }

    // Must stay declared before desktop, which is constructed from it: members are initialised in
    // declaration order.
    SimulatedTime time;
    SimulatedDesktop desktop{time};
    AppState state;
};

// An owned window is followed up its chain of owners and stands for the outermost one: Find
// options leads to Find, then to the editor, which is listed once. Child, hidden and untitled
// windows are left out, and so is the tool window Brushes. Panel is a tool window as well, but
// gets in through the dialog it owns. Minimised windows and windows without a process stay, the
// latter with an empty path.
TEST_F(WindowListPresenterTest, ListsEachApplicationOnceByItsOutermostWindowInZOrder) {
    // Added bottom first: the list is topmost first.
    const WindowId editor = application("Editor - notes.txt", "/usr/bin/editor");
    const WindowId find = ownedBy(editor, "Find");
    ownedBy(editor, "Replace");
    ownedBy(find, "Find options");  // owned twice over: still the editor's
    desktop.addWindow({.title = "Child pane", .parent = editor});
    application("Calculator", "/usr/bin/calc");
    application("Calculator", "/usr/bin/other-calc");  // same title: listed once (the topmost)
    const WindowId palette = application("Colours", "/usr/bin/paint");
    desktop.addWindow({.title = "Brushes", .process = desktop.windowProcess(palette),
                       .toolWindow = true});
    // A dialog of a program whose main window is a tool window is named after it.
    const WindowId panel = desktop.addWindow(
        {.title = "Panel", .process = desktop.addProcess("/usr/bin/panel"), .toolWindow = true});
    ownedBy(panel, "Panel settings");
    desktop.addWindow({.title = "Hidden helper", .process = desktop.addProcess("/usr/bin/helper"),
                       .visible = false});
    desktop.addWindow({.title = "", .process = desktop.addProcess("/usr/bin/untitled")});
    desktop.addWindow({.title = "Minimised", .process = desktop.addProcess("/usr/bin/small"),
                       .minimized = true});
    desktop.addWindow({.title = "No process"});

    WindowListPresenter list(state, desktop, WindowListTarget::CloseFirst);

    const std::vector<WindowListEntry> expected = {
        {"No process", ""},
        {"Minimised", "/usr/bin/small"},
        {"Panel", "/usr/bin/panel"},
        {"Colours", "/usr/bin/paint"},
        {"Calculator", "/usr/bin/other-calc"},
        {"Editor - notes.txt", "/usr/bin/editor"},
    };
    EXPECT_EQ(list.entries(), expected);
    // The target field holds "close first", which equals none of these titles.
    EXPECT_FALSE(list.selection());
}

TEST_F(WindowListPresenterTest, LeavesOutOurOwnWindows) {
    // Two rules apply, both ignoring letter case. The product name counts as a prefix, so even
    // "zelvaretish" is dropped, whereas the other titles must match as a whole: "Window List" goes
    // but "Window List 2" stays.
    const char* own[] = {
        "Zelvaret",           "Zelvaret - Event.dat", "ZELVARET help",     "zelvaretish",
        "Window List",        "WINDOW LIST",          "Event Properties",  "event properties",
        "Multi-List Properties", "MULTI-LIST properties",
    };
    const char* others[] = {
        "My Zelvaret notes",  // the product name, but not at the start
        "Zelvare",            // shorter than the product name
        "Window List 2", "Task Properties", "Alarm Properties",
    };
    for (const char* title : own) application(title, "/opt/zelvaret/zelvaret");
    for (const char* title : others) application(title, "/usr/bin/other");
    // A dialog owned by our main window goes with it.
    const WindowId main = application("Zelvaret main", "/opt/zelvaret/zelvaret");
    ownedBy(main, "Open a file");

    WindowListPresenter list(state, desktop, WindowListTarget::CloseFirst);

    // Reverse order of the array above, because the window added last is topmost.
    EXPECT_EQ(titles(list), (std::vector<std::string>{"Alarm Properties", "Task Properties",
                                                      "Window List 2", "Zelvare",
                                                      "My Zelvaret notes"}));
}

TEST_F(WindowListPresenterTest, PreselectsTheEntryThatEqualsTheTargetFieldExactly) {
    application("Mail - Inbox", "/usr/bin/mail");
    application("Browser", "/usr/bin/browser");
    struct Case {
        WindowListTarget target;
        const char* current;
        std::optional<std::size_t> selected;
        const char* written;  // by OK
    };
    // Browser was added last and so is entry 0, with Mail at 1. A difference in case or a trailing
    // blank is enough to prevent a match. OK then writes an empty title, so the text that was in
    // the field is lost.
    const Case cases[] = {
        {WindowListTarget::CloseFirst, "Mail - Inbox", 1, "Mail - Inbox"},
        {WindowListTarget::SendKeystrokes, "Browser", 0, "Browser"},
        {WindowListTarget::CloseFirst, "mail - inbox", std::nullopt, ""},
        {WindowListTarget::SendKeystrokes, "Browser ", std::nullopt, ""},
        {WindowListTarget::CloseFirst, "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const int target = WindowListPresenter::fieldOf(c.target);
        const int other = target == field::CloseWindowTitle ? field::TargetWindow
                                                            : field::CloseWindowTitle;
        state.editBuffer[target] = c.current;
        state.editBuffer[other] = "untouched";
        // A marker that survives construction only if nothing was preselected. With a match, the
        // constructor already replaces it with the program path of that entry, before OK is
        // called.
        state.windowListProgram = "before";

        WindowListPresenter list(state, desktop, c.target);
        EXPECT_EQ(list.selection(), c.selected);
        EXPECT_EQ(state.windowListProgram,
                  c.selected ? list.entries()[*c.selected].programPath : "before");
        list.ok();
        EXPECT_EQ(state.editBuffer[target], c.written);
        EXPECT_EQ(state.editBuffer[other], "untouched");
    }
}

TEST_F(WindowListPresenterTest, EverySelectionSetsTheProgramAndOkWritesTheLastOne) {
    application("Terminal", "/usr/bin/xterm");
    application("Viewer", "/usr/bin/viewer");
    WindowListPresenter list(state, desktop, WindowListTarget::SendKeystrokes);
    // Entry 0 is the Viewer, added last. Each selection replaces the stored program, but the title
    // field waits for OK and so gets only the final choice, Terminal.
    list.select(0);
    EXPECT_EQ(state.windowListProgram, "/usr/bin/viewer");
    list.select(1);
    EXPECT_EQ(state.windowListProgram, "/usr/bin/xterm");
    list.ok();
    EXPECT_EQ(state.editBuffer[field::TargetWindow], "Terminal");
    EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "close first");
}

TEST_F(WindowListPresenterTest, CancelWritesNothingButTheProgramOfTheSelectionStays) {
    application("Terminal", "/usr/bin/xterm");
    {
        // Cancel is closing without ok().
        WindowListPresenter list(state, desktop, WindowListTarget::CloseFirst);
        list.select(0);
    }
    EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "close first");
    EXPECT_EQ(state.windowListProgram, "/usr/bin/xterm");
    // An opening without any selection leaves the value of the last one.
    WindowListPresenter again(state, desktop, WindowListTarget::CloseFirst);
    EXPECT_EQ(state.windowListProgram, "/usr/bin/xterm");
}

TEST_F(WindowListPresenterTest, AnEmptyDesktopGivesAnEmptyListAndOkEmptiesTheField) {
    WindowListPresenter list(state, desktop, WindowListTarget::CloseFirst);
    EXPECT_TRUE(list.entries().empty());
    list.select(0);  // nothing there: ignored
    EXPECT_FALSE(list.selection());
    // OK without a selection is not a cancel: it replaces "close first" with an empty text.
    list.ok();
    EXPECT_EQ(state.editBuffer[field::CloseWindowTitle], "");
}

TEST_F(WindowListPresenterTest, TheRightButtonShowsTheProgramOfTheWindowWithTheTitleNow) {
    application("Terminal", "/usr/bin/xterm");
    const WindowId viewer = application("Viewer", "/usr/bin/viewer");
    desktop.addWindow({.title = "Orphan"});
    const WindowId untitled = application("Renamed later", "/usr/bin/renamed");
    WindowListPresenter list(state, desktop, WindowListTarget::CloseFirst);
    // The steps below select by index, so the test stops here if the order differs.
    ASSERT_EQ(titles(list), (std::vector<std::string>{"Renamed later", "Orphan", "Viewer",
                                                      "Terminal"}));
    EXPECT_EQ(list.programPathText(), kNoFileName) << "nothing selected";

    list.select(3);
    EXPECT_EQ(list.programPathText(), "/usr/bin/xterm");
    list.select(2);
    EXPECT_EQ(list.programPathText(), "/usr/bin/viewer");
    list.select(1);
    EXPECT_EQ(list.programPathText(), kNoFileName) << "no process";

    // The list is a snapshot; the lookup is not.
    desktop.closeWindow(viewer);
    // The entry can still be selected although its window has closed, since the list is not
    // refreshed. Only the new lookup by title finds nothing.
    list.select(2);
    EXPECT_EQ(list.programPathText(), kNoFileName) << "window gone";
    desktop.setWindowTitle(untitled, "Something else");
    list.select(0);
    // The window and its process still exist, but the lookup goes by the listed title "Renamed
    // later", which no window has now. The stored program below comes from the entry itself and
    // therefore still holds the path.
    EXPECT_EQ(list.programPathText(), kNoFileName) << "title gone";
    EXPECT_EQ(state.windowListProgram, "/usr/bin/renamed");
}

}  // namespace
}  // namespace zelvaret
