// Windows of real X clients under Xvfb, without a window manager and with
// openbox: finding, walking, activating, closing politely, minimising and
// restoring, hiding, topmost and flashing, and the show state of programs the
// desktop platform starts.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "X11TestEnvironment.h"
#include "platform/x11/DesktopPlatform.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

namespace zelvaret::x11::testing {
namespace {

// Makes one Tap event per character, in the order of the text, so characters(U"k") is a single
// stroke for typeKeys(). An empty text gives an empty sequence.
KeySequence characters(std::u32string_view text) {
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return keys;
}

// Sets DISPLAY for the programs the platform starts, and puts the old value
// back: a later test's servers must not see a display that is gone.
class DisplayVariable {
  public:
    // Copies the old value before setenv() runs, because getenv() returns a pointer into the
    // environment that setenv() may overwrite or invalidate. The final 1 lets setenv() replace a
    // DISPLAY that is already set.
    explicit DisplayVariable(const std::string& display) {
        if (const char* old = std::getenv("DISPLAY")) old_ = old;
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayVariable() {
        if (old_) {
            setenv("DISPLAY", old_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

  private:
    // Holds nothing when DISPLAY was not set at all. That differs from a DISPLAY set to an empty
    // text: the destructor removes the variable in the first case and writes the value back in the
    // second.
    std::optional<std::string> old_;
};

// Gives the position counted from 0, or -1 when the window is not in the list. The platform lists
// the topmost window first, so a smaller position means higher on the screen. Since -1 is smaller
// than any real position, comparing two results tells the order only when both windows are listed.
std::ptrdiff_t indexOf(const std::vector<WindowId>& list, WindowId window) {
    auto it = std::find(list.begin(), list.end(), window);
    return it == list.end() ? -1 : it - list.begin();
}

// Gives each test a virtual display of its own, with or without openbox as the parameter says, and
// two separate connections to it. The tests act through platform_, while inspector_ and inspect_
// look at the same server from outside, so a result can be checked without relying on the
// platform's own answer. State that changes after a call returns is awaited with eventually().
class WindowsTest : public ::testing::TestWithParam<WindowManager> {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests use
        // the four members without checking them again.
        display_ = VirtualDisplay::start(GetParam());
        ASSERT_TRUE(display_);
        platform_ = std::make_unique<DesktopPlatform>(display_->name());
        ASSERT_EQ(platform_->connectionError(), "");
        auto inspector = X11Connection::open(display_->name());
        ASSERT_TRUE(inspector);
        // The connection has to be in its final place before the next line, which builds inspect_
        // on it.
        inspector_ = std::move(inspector).value();
        inspect_ = std::make_unique<X11Windows>(*inspector_);
    }

    // Reports a failed start but still returns the null pointer, since a helper that returns a
    // value cannot use ASSERT. Each test therefore has to assert on the result before it uses the
    // client.
    std::unique_ptr<RecorderClient> client(const std::string& title,
                                           std::vector<std::string> args = {}) {
        auto started = RecorderClient::start(*display_, title, std::move(args));
        EXPECT_TRUE(started) << title;
        return started;
    }

    // Any window of the display with the title, listed or hidden.
    WindowId anyWindowTitled(const std::string& title) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Asks for the direct children of the root window only. Under a window manager that puts
        // clients into frames these are the frames, which is why clientOf() is asked about each
        // one below.
        if (!XQueryTree(inspector_->display(), inspector_->root(), &root, &parent, &children,
                        &count)) {
            return kNoWindow;
        }
        // Xlib owns the list and wants it back through XFree(), so the ids are copied first.
        // Without children the pointer is null and the count 0, which gives an empty vector.
        std::vector<Window> all(children, children + count);
        if (children) XFree(children);
        for (Window w : all) {
            // The client is tried before the window itself, so that a frame carrying the same
            // title yields the id of the client inside it and not its own. XQueryTree() lists from
            // the bottom up, so of two windows with the same title the lower one is returned.
            if (Window client = inspect_->clientOf(w); client && inspect_->title(client) == title) {
                return client;
            }
            // Reached when clientOf() gives no window or one with another title; the window's own
            // title then decides.
            if (inspect_->title(w) == title) return w;
        }
        return kNoWindow;
    }

    // Waits (on X events, not on the clock) until done() holds.
    bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Both connections are drained before done() is asked, so that it judges by the newest
            // events. It also matters for poll() below: events already read from the socket would
            // no longer wake it.
            platform_->processPendingEvents();
            inspector_->pumpEvents();
            if (done()) return true;
            // Checked after done(), so the condition is tested at least once, and once more after
            // the last wait, even with a very short timeout.
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd fds[2] = {{platform_->eventFileDescriptor(), POLLIN, 0},
                             {inspector_->fileDescriptor(), POLLIN, 0}};
            // The 20 ms limit is for conditions that change without an X event on either
            // connection, such as text a recorder has written. The result is not needed: an event
            // and a timeout both lead to another round.
            poll(fds, 2, 20);
        }
    }

    // Members go in reverse order: first inspect_, then the connection it was built on, then the
    // platform, and the server last. Clients are local to a test body, so they have ended before
    // any of these.
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<X11Connection> inspector_;
    std::unique_ptr<X11Windows> inspect_;
};

TEST_P(WindowsTest, FindsWindowsByTheirWholeTitleOrAPartOfIt) {
    auto editor = client("Alpha Editor");
    auto unicode = client("Beta — Ünïcode €");
    // Started after the editor, because the search for the part "Alpha" below matches both titles
    // and expects this window to be the higher one.
    auto alpha = client("Alpha");
    ASSERT_TRUE(editor && unicode && alpha);
    struct Case {
        const char* text;
        bool whole;
        WindowId expected;
    };
    // The whole-title search is exact and minds the case: "Alpha Ed" and "alpha" find nothing
    // although a similar title exists. The table reads the window ids from the clients, so it has
    // to follow the assertion on them.
    const Case cases[] = {
        {"Alpha", true, alpha->window()},
        {"Alpha Editor", true, editor->window()},
        {"Alpha Ed", true, kNoWindow},
        {"alpha", true, kNoWindow},
        {"Beta — Ünïcode €", true, unicode->window()},
        {"Ünïcode", false, unicode->window()},
        {"Editor", false, editor->window()},
        // Two titles hold it: the one higher in the stacking order wins.
        {"Alpha", false, alpha->window()},
        {"Gamma", false, kNoWindow},
    };
    for (const Case& c : cases) {
        WindowId found = c.whole ? platform_->findWindowByTitle(c.text)
                                 : platform_->findWindowByTitlePart(c.text);
        EXPECT_EQ(found, c.expected) << c.text << (c.whole ? " (whole)" : " (part)");
    }
    EXPECT_EQ(platform_->windowTitle(unicode->window()), "Beta — Ünïcode €");
    // Cut by characters, not bytes.
    EXPECT_EQ(platform_->windowTitle(unicode->window(), 6), "Beta —");
    // These eight characters take eleven bytes in UTF-8, three for the dash and two for the Ü. A
    // cut after eight bytes would already end at the dash.
    EXPECT_EQ(platform_->windowTitle(unicode->window(), 8), "Beta — Ü");
}

TEST_P(WindowsTest, ListsWindowsTopmostFirstWithTheirOwners) {
    auto first = client("First", {"--dialog", "First's dialog"});
    auto second = client("Second");
    ASSERT_TRUE(first && second && first->dialog());
    // Where a window manager puts a new window differs: bring one forward.
    ASSERT_TRUE(platform_->activateWindow(second->window()));
    auto windows = platform_->listTopLevelWindows();
    // The first client, its dialog and the second client make three. The test must stop here if
    // they are not listed, because windows[0] and windows[1] are used below.
    ASSERT_GE(windows.size(), 3u);
    EXPECT_EQ(windows.front(), second->window());
    // The smaller position belongs to the dialog: it has to lie above the window that owns it.
    EXPECT_LT(indexOf(windows, first->dialog()), indexOf(windows, first->window()));
    EXPECT_NE(indexOf(windows, first->window()), -1);

    EXPECT_EQ(platform_->relatedWindow(first->dialog(), WindowRelation::Owner), first->window());
    EXPECT_EQ(platform_->relatedWindow(first->window(), WindowRelation::Owner), kNoWindow);
    // First and Last mean the ends of the whole list, whichever window the question starts from.
    EXPECT_EQ(platform_->relatedWindow(second->window(), WindowRelation::First), windows.front());
    EXPECT_EQ(platform_->relatedWindow(second->window(), WindowRelation::Last), windows.back());
    EXPECT_EQ(platform_->relatedWindow(windows[0], WindowRelation::Next), windows[1]);
    EXPECT_EQ(platform_->relatedWindow(windows[1], WindowRelation::Previous), windows[0]);
    // Stepping does not wrap around: before the topmost window and after the lowest there is none.
    EXPECT_EQ(platform_->relatedWindow(windows[0], WindowRelation::Previous), kNoWindow);
    EXPECT_EQ(platform_->relatedWindow(windows.back(), WindowRelation::Next), kNoWindow);
    EXPECT_EQ(platform_->relatedWindow(first->window(), WindowRelation::FirstChild), kNoWindow);

    // Bringing the first program forward puts it above the second.
    ASSERT_TRUE(platform_->activateWindow(first->window()));
    // The list is a snapshot, so it has to be fetched again to show the new order.
    windows = platform_->listTopLevelWindows();
    EXPECT_LT(indexOf(windows, first->window()), indexOf(windows, second->window()));
}

TEST_P(WindowsTest, KnowsTheProcessAndTheProgramOfAWindow) {
    // With _NET_WM_PID, and without it (then the server's XRes answers).
    for (bool withPid : {true, false}) {
        auto c = withPid ? client("Owned") : client("Owned quietly", {"--no-pid"});
        ASSERT_TRUE(c);
        EXPECT_EQ(platform_->windowProcess(c->window()), c->pid()) << withPid;
        std::string path = platform_->windowProgramPath(c->window());
        EXPECT_EQ(path, ZELVARET_KEY_RECORDER) << withPid;
    }
    // An id that names no window is an ordinary answer here, not an error: there is no process and
    // no path for it.
    EXPECT_EQ(platform_->windowProcess(0x7fffff), 0);
    EXPECT_EQ(platform_->windowProgramPath(0x7fffff), "");
    EXPECT_FALSE(platform_->windowExists(0x7fffff));
}

TEST_P(WindowsTest, ActivatingAWindowMakesItTheForegroundWindowWithTheFocus) {
    auto one = client("One");
    auto two = client("Two");
    ASSERT_TRUE(one && two);
    // The order one, two, one also tests going back to a window that had lost the focus. One k is
    // typed per round, so the first client ends with "kk" and the second with "k".
    for (RecorderClient* target : {one.get(), two.get(), one.get()}) {
        ASSERT_TRUE(platform_->activateWindow(target->window()));
        // Asked at once and not through eventually(): activateWindow() has to return only when the
        // change is in force, or the key typed next could reach the previous window.
        EXPECT_EQ(platform_->foregroundWindow(), target->window());
        ASSERT_TRUE(platform_->typeKeys(characters(U"k")).ok());
    }
    EXPECT_EQ(one->recorded(), "kk");
    EXPECT_EQ(two->recorded(), "k");
    EXPECT_FALSE(platform_->activateWindow(0x7fffff));
}

TEST_P(WindowsTest, AsksWindowsPolitelyToClose) {
    // The field delivered is the expected result of requestWindowClose(). It says whether the
    // request could be handed to the window, not whether the window went: the refusing client gets
    // the request and stays.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool delivered;
        bool asks;
        bool closes;
    };
    const Case cases[] = {
        {"closes at once", {}, true, false, true},
        {"asks first",
         {"--on-close", "ask", "--question", "Save first?", "--exit-keys", "n"},
         true,
         true,
         true},
        {"refuses", {"--on-close", "refuse"}, true, false, false},
        {"takes no close requests", {"--no-delete"}, false, false, false},
    };
    for (const Case& c : cases) {
        auto target = client(c.what, c.args);
        ASSERT_TRUE(target);
        EXPECT_EQ(platform_->requestWindowClose(target->window()), c.delivered) << c.what;
        if (c.asks) {
            WindowId question = kNoWindow;
            ASSERT_TRUE(eventually([&] {
                question = platform_->findWindowByTitle("Save first?");
                // Being found by title is not enough, since the question is activated next and has
                // to be viewable for that.
                return question != kNoWindow && inspect_->isViewable(question);
            })) << c.what;
            EXPECT_EQ(platform_->relatedWindow(question, WindowRelation::Owner), target->window());
            ASSERT_TRUE(platform_->activateWindow(question));
            // The n is the key given with --exit-keys, so the client ends on this answer and the
            // checks for a closed window apply to it too.
            ASSERT_TRUE(platform_->typeKeys(characters(U"n")).ok());
        }
        if (c.closes) {
            EXPECT_TRUE(target->process().waitForExit(10s)) << c.what;
            // Awaited separately, because the server removes the window only when it notices that
            // the ended program's connection is gone.
            EXPECT_TRUE(eventually([&] { return !platform_->windowExists(target->window()); }));
        } else {
            if (c.delivered) {
                // Waits for the client's own note of the refusal. Without it the checks below
                // could pass before the client had even looked at the request.
                EXPECT_TRUE(eventually([&] { return !target->recorded().empty(); })) << c.what;
                EXPECT_EQ(target->recorded(), "<close refused>");
            }
            EXPECT_TRUE(target->process().running()) << c.what;
            EXPECT_TRUE(platform_->windowExists(target->window())) << c.what;
        }
    }
}

TEST_P(WindowsTest, HidesAndShowsAWindow) {
    auto target = client("Now you see me");
    ASSERT_TRUE(target);
    ASSERT_TRUE(platform_->setWindowVisible(target->window(), false));
    EXPECT_TRUE(eventually([&] { return !inspect_->isViewable(target->window()); }));
    // A hidden window leaves the list but still exists, so the same id can be used to show it
    // again.
    EXPECT_EQ(indexOf(platform_->listTopLevelWindows(), target->window()), -1);
    EXPECT_TRUE(platform_->windowExists(target->window()));
    ASSERT_TRUE(platform_->setWindowVisible(target->window(), true));
    // Being viewable and being listed need not come about at the same moment, so both are awaited
    // together.
    EXPECT_TRUE(eventually([&] {
        return inspect_->isViewable(target->window()) &&
               indexOf(platform_->listTopLevelWindows(), target->window()) != -1;
    }));
}

TEST_P(WindowsTest, MakesAWindowTopmostAndFlashesItsTitleBar) {
    auto alarm = client("Alarm");
    auto other = client("Other");
    ASSERT_TRUE(alarm && other);
    ASSERT_TRUE(platform_->setWindowTopmost(alarm->window(), true));
    EXPECT_TRUE(eventually([&] { return inspect_->isTopmost(alarm->window()); }));
    // The other client was started later, so being in front here comes from the topmost state and
    // not from the order of the starts.
    EXPECT_EQ(platform_->listTopLevelWindows().front(), alarm->window());
    ASSERT_TRUE(platform_->setWindowTopmost(alarm->window(), false));
    EXPECT_TRUE(eventually([&] { return !inspect_->isTopmost(alarm->window()); }));

    // Each flash toggles the highlight.
    for (bool expected : {true, false, true}) {
        ASSERT_TRUE(platform_->flashWindow(alarm->window()));
        // Each state is awaited before the next flash, because a flash reverses whatever state it
        // finds.
        EXPECT_TRUE(eventually([&] {
            return inspect_->demandsAttention(alarm->window()) == expected;
        })) << expected;
    }
}

TEST_P(WindowsTest, StartedProgramsShowTheirFirstWindowInTheRequestedState) {
    TempDir directory;
    // startProgram() is given no display, so the started programs find the server through the
    // environment.
    DisplayVariable programsDisplay(display_->name());
    auto other = client("Already there");
    ASSERT_TRUE(other);
    // Gives the foreground to a known window, so that a start which must not take it can be told
    // from one that does.
    ASSERT_TRUE(platform_->activateWindow(other->window()));
    // Codes 1 and 3 expect a window in the foreground, 2 and 7 a minimised one that stays listed,
    // and 0 one that exists without being listed.
    struct Case {
        int showCode;
        bool minimized;
        bool listed;
        bool foreground;
    };
    // The hidden window comes last: openbox now and then never maps a new
    // window that takes over the id of a window it was still handling (one
    // it had not yet taken on when its program ended), whatever this program
    // asks. A window id taken over from a window the window manager had taken
    // on has a test of its own below.
    const Case cases[] = {
        {1, false, true, true}, {2, true, true, false},   {7, true, true, false},
        {3, false, true, true}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        std::string title = "Started " + std::to_string(c.showCode);
        // The title contains a space, so it needs the quotes to reach the recorder as one
        // argument.
        std::string commandLine = std::string(ZELVARET_KEY_RECORDER) + " --title \"" + title +
                                  "\" --output " + directory.path("out.txt");
        auto started = platform_->startProgram(commandLine, c.showCode, "");
        ASSERT_TRUE(started.ok()) << started.error().description;
        WindowId window = kNoWindow;
        // The window exists at once; its state follows when we see it appear.
        ASSERT_TRUE(eventually([&] {
            // Searches all windows of the display, since the one started with code 0 is never
            // expected in the platform's list.
            window = anyWindowTitled(title);
            if (window == kNoWindow) return false;
            bool listed = indexOf(platform_->listTopLevelWindows(), window) != -1;
            // All three properties have to hold in the same round, so a state the window merely
            // passes through on its way does not satisfy the test unless it matches completely.
            return platform_->isWindowMinimized(window) == c.minimized && listed == c.listed &&
                   (platform_->foregroundWindow() == window) == c.foreground;
        })) << "show code "
            << c.showCode << ": window " << window << " minimised "
            << platform_->isWindowMinimized(window) << " listed "
            << (indexOf(platform_->listTopLevelWindows(), window) != -1) << " foreground "
            << platform_->foregroundWindow();
        EXPECT_EQ(platform_->windowProcess(window), started.value().pid);
        if (c.showCode == 3) {
            Rect screen = platform_->pointerConfinement();
            EXPECT_TRUE(eventually([&] {
                // Starts as zeros, so a failed query counts as a window that is not large enough
                // yet. On a screen of 1280 by 1024 the limits are 1152 and 819, which leaves room
                // for a frame and a title bar.
                XWindowAttributes a{};
                XGetWindowAttributes(inspector_->display(), window, &a);
                return a.width >= screen.right * 9 / 10 && a.height >= screen.bottom * 8 / 10;
            }));
        }
        if (c.minimized) {
            // A minimised window comes back, and then takes the focus.
            ASSERT_TRUE(platform_->restoreWindow(window));
            EXPECT_FALSE(platform_->isWindowMinimized(window));
            ASSERT_TRUE(platform_->activateWindow(window));
            EXPECT_EQ(platform_->foregroundWindow(), window);
        }
        // The process is ended through its handle, so the handle may be released only afterwards.
        ASSERT_TRUE(platform_->terminateProcess(started.value().handle, 0));
        platform_->releaseProcess(started.value().handle);
        ASSERT_TRUE(eventually([&] { return !platform_->windowExists(window); }));
        // Restores the starting position for the next case, which again compares against this
        // window in the foreground.
        ASSERT_TRUE(platform_->activateWindow(other->window()));
    }
}

TEST_P(WindowsTest, AWindowOfAProgramThatAStartedProgramHandedOverToGetsTheShowState) {
    // The started shell starts the recorder and ends: the window's process
    // is another one, in the session of the program that was started.
    TempDir directory;
    DisplayVariable programsDisplay(display_->name());
    // The quotes hand the whole command to sh -c as one argument, and the & inside lets the shell
    // end without waiting for the recorder.
    std::string commandLine = "/bin/sh -c \"" + std::string(ZELVARET_KEY_RECORDER) +
                              " --title Handed --output " + directory.path() + "/out.txt &\"";
    auto started = platform_->startProgram(commandLine, 2, "");
    ASSERT_TRUE(started.ok()) << started.error().description;
    WindowId window = kNoWindow;
    ASSERT_TRUE(eventually([&] {
        window = anyWindowTitled("Handed");
        return window != kNoWindow && platform_->isWindowMinimized(window);
    }));
    EXPECT_NE(platform_->windowProcess(window), started.value().pid);
    platform_->releaseProcess(started.value().handle);
    // The handle stood for the shell, so the recorder is ended by the process id its window
    // reports. This works only while the window still exists.
    kill(static_cast<pid_t>(platform_->windowProcess(window)), SIGTERM);
}

// The window a run takes for its program: one of the started program's own
// session (also a helper that a launcher handed over to), never one of
// another program (the user's terminal) nor one of this process.
TEST_P(WindowsTest, AWindowBelongsToAStartOnlyInTheStartedProgramsSession) {
    TempDir directory;
    DisplayVariable programsDisplay(display_->name());
    std::string commandLine = "/bin/sh -c \"" + std::string(ZELVARET_KEY_RECORDER) +
                              " --title Helper --output " + directory.path() + "/out.txt &\"";
    auto started = platform_->startProgram(commandLine, 1, "");
    ASSERT_TRUE(started.ok()) << started.error().description;
    const ProcessId program = started.value().pid;
    WindowId helper = kNoWindow;
    ASSERT_TRUE(eventually([&] { return (helper = anyWindowTitled("Helper")) != kNoWindow; }));
    // Started by the test itself and not through the platform, so it stands for a program outside
    // the started session.
    auto terminal = client("ann@desk: ~");
    ASSERT_TRUE(terminal);
    // A window of this very process, as the program's own main window is.
    Window own =
        XCreateSimpleWindow(inspector_->display(), inspector_->root(), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(inspector_->display(), own, "Zelvaret");
    XMapWindow(inspector_->display(), own);
    // Xlib buffers requests. The sync makes sure the server has handled them before the platform
    // asks about the window over its other connection.
    XSync(inspector_->display(), False);
    ASSERT_TRUE(eventually([&] { return platform_->windowProcess(own) == ::getpid(); }));

    EXPECT_TRUE(platform_->windowBelongsToStart(helper, program));
    EXPECT_NE(platform_->windowProcess(helper), program) << "the helper is a process of its own";
    EXPECT_FALSE(platform_->windowBelongsToStart(terminal->window(), program));
    EXPECT_FALSE(platform_->windowBelongsToStart(own, program));
    // Refused even when this process is named as the started program, so the rule does not depend
    // on the id passed in.
    EXPECT_FALSE(platform_->windowBelongsToStart(own, ::getpid()));
    EXPECT_FALSE(platform_->windowBelongsToStart(helper, 0));

    XDestroyWindow(inspector_->display(), own);
    XSync(inspector_->display(), False);
    platform_->releaseProcess(started.value().handle);
    kill(static_cast<pid_t>(platform_->windowProcess(helper)), SIGTERM);
}

TEST_P(WindowsTest, AStartedProgramsWindowGetsItsStateWhenItsIdOnceNamedAWindowThatIsGone) {
    // The server gives the next client the id range of the one that ended,
    // so the second program's window has the id the first one's had. A
    // launch whose window never came keeps the tracker watching throughout.
    TempDir directory;
    DisplayVariable programsDisplay(display_->name());
    auto windowless = platform_->startProgram("/bin/sleep 30", 1, "");
    ASSERT_TRUE(windowless.ok()) << windowless.error().description;
    // The title goes in without quotes, so it must not contain a space.
    auto startRecorder = [&](const std::string& title, int showCode) {
        return platform_->startProgram(std::string(ZELVARET_KEY_RECORDER) + " --title " + title +
                                           " --output " + directory.path("out.txt"),
                                       showCode, "");
    };
    auto first = startRecorder("First", 1);
    ASSERT_TRUE(first.ok()) << first.error().description;
    WindowId firstWindow = kNoWindow;
    // Waits until the window is listed as well, so that the id has been fully in use before its
    // program ends.
    ASSERT_TRUE(eventually([&] {
        firstWindow = anyWindowTitled("First");
        return firstWindow != kNoWindow &&
               indexOf(platform_->listTopLevelWindows(), firstWindow) != -1;
    }));
    ASSERT_TRUE(platform_->terminateProcess(first.value().handle, 0));
    platform_->releaseProcess(first.value().handle);
    // Both the window and its list entry have to be gone before the second start, or the old
    // window could be mistaken for the new one.
    ASSERT_TRUE(eventually([&] {
        return !platform_->windowExists(firstWindow) &&
               indexOf(platform_->listTopLevelWindows(), firstWindow) == -1;
    }));

    auto second = startRecorder("Second", 2);
    ASSERT_TRUE(second.ok()) << second.error().description;
    WindowId secondWindow = kNoWindow;
    ASSERT_TRUE(
        eventually([&] { return (secondWindow = anyWindowTitled("Second")) != kNoWindow; }));
    // The condition this test rests on: with a different id the checks below would say nothing
    // about reuse. The second start asks for code 2 where the first had 1, so a state left over
    // from the first window would show.
    ASSERT_EQ(secondWindow, firstWindow);
    EXPECT_TRUE(eventually([&] { return platform_->isWindowMinimized(secondWindow); }));
    ASSERT_TRUE(platform_->terminateProcess(second.value().handle, 0));
    platform_->releaseProcess(second.value().handle);
    ASSERT_TRUE(platform_->terminateProcess(windowless.value().handle, 0));
    platform_->releaseProcess(windowless.value().handle);
}

TEST_P(WindowsTest, MovesThePointerWithinTheScreen) {
    Rect screen = platform_->pointerConfinement();
    EXPECT_EQ(screen, (Rect{0, 0, 1280, 1024}));
    platform_->movePointer({100, 200});
    EXPECT_EQ(platform_->pointerPosition(), (Point{100, 200}));
    // Positions outside are moved to the nearest edge. The right border of 1280 is itself outside,
    // so 5000 becomes 1279, and -20 becomes 0.
    platform_->movePointer({5000, -20});
    EXPECT_EQ(platform_->pointerPosition(), (Point{1279, 0}));
}

// Runs every test of the fixture once per window manager. The last argument supplies the ending of
// each test's name, which GoogleTest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowsTest,
                         ::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace zelvaret::x11::testing
