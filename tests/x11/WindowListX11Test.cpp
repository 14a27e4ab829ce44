// The Window List's walk over real X clients under Xvfb, without a window
// manager and with openbox: owners and transients, window types, withdrawn
// windows, and the program file of a window's process (live, ended, unknown).
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "X11TestEnvironment.h"
#include "platform/x11/DesktopPlatform.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/X11Headers.h"
#include "ui/presenters/WindowListPresenter.h"

namespace zelvaret {
void PrintTo(const WindowListEntry& entry, std::ostream* out) {
    *out << '{' << entry.title << ", " << entry.programPath << '}';
}
}  // namespace zelvaret

namespace zelvaret::x11::testing {
namespace {

// A window the scene maker leaves on the display after its process ended.
struct LeftWindow {
    std::string title;
    bool withPid = true;
    const char* type = nullptr;  // a _NET_WM_WINDOW_TYPE_* name, or none
    bool mapped = true;
    int transientFor = -1;  // the position of another LeftWindow
};

// Runs a process that makes the windows with RetainPermanent and ends: the
// windows stay, their process is gone. True once it has ended well.
bool leaveWindowsOfAnEndedProcess(const std::string& display, const std::vector<LeftWindow>& spec) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        Display* d = XOpenDisplay(display.c_str());
        if (!d) _exit(1);
        const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
        const Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
        std::vector<Window> windows;
        for (const LeftWindow& w : spec) {
            Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 160, 90, 0, 0,
                                                WhitePixel(d, DefaultScreen(d)));
            XStoreName(d, window, w.title.c_str());
            if (w.withPid) {
                long pid = getpid();
                XChangeProperty(d, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&pid), 1);
            }
            if (w.type) {
                Atom type = XInternAtom(d, w.type, False);
                XChangeProperty(d, window, typeAtom, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&type), 1);
            }
            windows.push_back(window);
        }
        for (std::size_t i = 0; i < spec.size(); ++i) {
            if (spec[i].transientFor >= 0) {
                XSetTransientForHint(d, windows[i], windows[spec[i].transientFor]);
            }
        }
        for (std::size_t i = 0; i < spec.size(); ++i) {
            if (spec[i].mapped) XMapWindow(d, windows[i]);
        }
        XSetCloseDownMode(d, RetainPermanent);
        XSync(d, False);
        XCloseDisplay(d);
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WindowListX11Test : public ::testing::TestWithParam<WindowManager> {
  protected:
    void SetUp() override {
        display_ = VirtualDisplay::start(GetParam());
        ASSERT_TRUE(display_);
        platform_ = std::make_unique<DesktopPlatform>(display_->name());
        ASSERT_EQ(platform_->connectionError(), "");
    }

    std::unique_ptr<RecorderClient> client(const std::string& title,
                                           std::vector<std::string> args = {}) {
        auto started = RecorderClient::start(*display_, title, std::move(args));
        EXPECT_TRUE(started) << title;
        return started;
    }

    // Waits (on X events, not on the clock) until done() holds.
    bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            platform_->processPendingEvents();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd fd{platform_->eventFileDescriptor(), POLLIN, 0};
            poll(&fd, 1, 20);
        }
    }

    // The Window List's entries, sorted by title (the stacking order of new
    // windows is the window manager's choice).
    std::vector<WindowListEntry> walk() {
        WindowListPresenter list(state_, *platform_, WindowListTarget::CloseFirst);
        std::vector<WindowListEntry> entries = list.entries();
        std::sort(entries.begin(), entries.end(),
                  [](const WindowListEntry& a, const WindowListEntry& b) { return a.title < b.title; });
        return entries;
    }

    // Listed, and managed so far that it shows as an application window (a
    // window manager lists a new window a moment before it sets its state).
    bool listed(const std::string& title) {
        const WindowId window = platform_->findWindowByTitle(title);
        return window != kNoWindow && platform_->isApplicationWindow(window);
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<DesktopPlatform> platform_;
    AppState state_;
};

TEST_P(WindowListX11Test, ListsEachApplicationOnceByItsOwnerWithItsProgram) {
    auto writer = client("Writer", {"--dialog", "Writer's dialog"});
    auto quiet = client("Quiet writer", {"--no-pid", "--dialog", "Quiet dialog"});
    auto ours = client("Zelvaret - Event.dat", {"--dialog", "Event Properties"});
    auto twice = client("Twice", {"--windows", "2"});
    ASSERT_TRUE(writer && quiet && ours && twice);
    ASSERT_TRUE(writer->dialog() && quiet->dialog());

    ASSERT_TRUE(eventually([&] {
        return listed("Writer") && listed("Writer's dialog") && listed("Quiet writer") &&
               listed("Quiet dialog") && listed("Twice 1") && listed("Twice 2") &&
               listed("Zelvaret - Event.dat") && listed("Event Properties");
    }));
    const std::string recorder = ZELVARET_KEY_RECORDER;
    const std::vector<WindowListEntry> expected = {
        {"Quiet writer", recorder},  // no _NET_WM_PID: the server knows the process
        {"Twice 1", recorder},
        {"Twice 2", recorder},
        {"Writer", recorder},
    };
    EXPECT_EQ(walk(), expected);

    // The right button finds the program of the live window by its title.
    state_.editBuffer[field::CloseWindowTitle] = "Writer";
    WindowListPresenter list(state_, *platform_, WindowListTarget::CloseFirst);
    ASSERT_TRUE(list.selection());
    EXPECT_EQ(state_.windowListProgram, recorder);
    EXPECT_EQ(list.programPathText(), recorder);
}

TEST_P(WindowListX11Test, WindowsOfAnEndedProcessHaveNoProgram) {
    const std::vector<LeftWindow> scene = {
        {.title = "Ended with pid"},
        {.title = "Ended without pid", .withPid = false},
        {.title = "Ended dialog", .type = "_NET_WM_WINDOW_TYPE_DIALOG", .transientFor = 0},
    };
    ASSERT_TRUE(leaveWindowsOfAnEndedProcess(display_->name(), scene));
    ASSERT_TRUE(eventually([&] {
        return listed("Ended with pid") && listed("Ended without pid") && listed("Ended dialog");
    }));
    const std::vector<WindowListEntry> expected = {
        {"Ended with pid", ""},
        {"Ended without pid", ""},
    };
    EXPECT_EQ(walk(), expected);

    state_.editBuffer[field::CloseWindowTitle] = "Ended with pid";
    WindowListPresenter list(state_, *platform_, WindowListTarget::CloseFirst);
    ASSERT_TRUE(list.selection());
    EXPECT_EQ(list.programPathText(), "Can't retreive file name.");
}

TEST_P(WindowListX11Test, LeavesOutToolWindowsAndWithdrawnWindows) {
    const std::vector<LeftWindow> scene = {
        {.title = "Plain"},
        {.title = "Typed normal", .type = "_NET_WM_WINDOW_TYPE_NORMAL"},
        {.title = "A dialog", .type = "_NET_WM_WINDOW_TYPE_DIALOG"},
        {.title = "Some dock", .type = "_NET_WM_WINDOW_TYPE_DOCK"},
        {.title = "Tool palette", .type = "_NET_WM_WINDOW_TYPE_UTILITY"},
        {.title = "Toolbar", .type = "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {.title = "Splash", .type = "_NET_WM_WINDOW_TYPE_SPLASH"},
        {.title = "Notification", .type = "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
        {.title = "Withdrawn", .mapped = false},
        // Transient for each other: the climb stops where it began.
        {.title = "Loop one", .transientFor = 10},
        {.title = "Loop two", .transientFor = 9},
    };
    ASSERT_TRUE(leaveWindowsOfAnEndedProcess(display_->name(), scene));
    ASSERT_TRUE(eventually([&] {
        return listed("Plain") && listed("Typed normal") && listed("A dialog") &&
               listed("Loop one") && listed("Loop two");
    }));
    std::vector<std::string> titles;
    for (const WindowListEntry& entry : walk()) titles.push_back(entry.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"A dialog", "Loop one", "Loop two", "Plain",
                                                "Typed normal"}));

    // The window kinds themselves, also of windows the listing leaves out.
    auto anyWindow = [&](const std::string& title) -> WindowId {
        Display* d = XOpenDisplay(display_->name().c_str());
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        WindowId found = kNoWindow;
        XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        XCloseDisplay(d);
        return found;
    };
    const WindowId withdrawn = anyWindow("Withdrawn");
    ASSERT_NE(withdrawn, kNoWindow);
    EXPECT_FALSE(platform_->isApplicationWindow(withdrawn));
    EXPECT_FALSE(platform_->isApplicationWindow(0x7fffff));
    const WindowId plain = platform_->findWindowByTitle("Plain");
    EXPECT_TRUE(platform_->isApplicationWindow(plain));
    // A minimised window is still an application's, and listed.
    auto connection = X11Connection::open(display_->name());
    ASSERT_TRUE(connection);
    X11Windows windows(*connection.value());
    ASSERT_TRUE(windows.iconify(plain, 5s).ok());
    ASSERT_TRUE(eventually([&] { return platform_->isWindowMinimized(plain); }));
    EXPECT_TRUE(platform_->isApplicationWindow(plain));
    EXPECT_EQ(walk().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowListX11Test,
                         ::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace zelvaret::x11::testing
