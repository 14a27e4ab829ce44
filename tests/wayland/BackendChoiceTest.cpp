// The backend the program picks, as `zelvaret --help` names it: in an X11
// session, under a wlroots compositor (a headless sway), and under a
// compositor that offers neither a window list nor a virtual keyboard (a
// small server of our own with only a seat, as GNOME and KDE look to us).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "HeadlessSway.h"
#include "Unprivileged.h"

namespace zelvaret::wayland::testing {
namespace {

using zelvaret::testing::runUnprivileged;

// The last line `zelvaret --help` prints, run with the given environment
// settings on top of ours.
std::string runOutput(const std::string& command) {
    // The shell runs the command and only its standard output is read; a caller that wants the
    // error stream too adds 2>&1. Reading goes on to the end of the output, and pclose waits for
    // the shell, so the command has finished on return.
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return "(could not run)";
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, output)) text += buffer;
    ::pclose(output);
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the start of the last match, so overlapping matches
    // count too: "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string backendLine(const std::string& settings) {
    // The settings are left unquoted so that the shell splits them into separate arguments for
    // env, options such as -u first. The program's path is quoted and may contain spaces.
    const std::string text = runOutput("env " + settings + " '" ZELVARET_PROGRAM "' --help");
    const auto start = text.rfind("Desktop backend");
    // Without the expected words the whole output is returned, so the failed comparison shows what
    // the program really printed. Otherwise the text runs to the end, so nothing may follow the
    // backend line.
    return start == std::string::npos ? text : text.substr(start);
}

// A Wayland server that offers a seat and nothing else.
class SeatOnlyCompositor {
  public:
    // The runtime directory is set first because wl_display_add_socket creates its socket there.
    // The serving thread starts last, and only if the display, the socket and the seat all exist,
    // so ok() must be checked before use.
    explicit SeatOnlyCompositor(const std::string& runtimeDir) {
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        display_ = wl_display_create();
        ok_ = display_ && wl_display_add_socket(display_, "seat-only") == 0 &&
              wl_global_create(display_, &wl_seat_interface, 1, nullptr, &bindSeat) != nullptr;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the thread has to be told to stop and be joined before the display is
    // destroyed, as it uses the display until it ends.
    ~SeatOnlyCompositor() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (display_) wl_display_destroy(display_);
    }
    bool ok() const { return ok_; }

  private:
    static void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id) {
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    }
    void serve() {
        wl_event_loop* loop = wl_display_get_event_loop(display_);
        while (!stop_) {
            // The wait is limited to 20 milliseconds so that stop_ is looked at regularly even
            // when no client is connected. The flush then sends out the events queued for the
            // clients.
            wl_event_loop_dispatch(loop, 20);
            wl_display_flush_clients(display_);
        }
    }

    wl_display* display_ = nullptr;
    bool ok_ = false;
    // Atomic because the destructor sets it on one thread while serve() reads it on another.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A socket that takes connections and never answers: a hung compositor.
class SilentSocket {
  public:
    explicit SilentSocket(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must fit into sun_path with its closing zero, so the directory it lies in has
        // to be a short one.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // Listening is enough to seem alive: the kernel completes a connection while there is room
        // in the backlog, even though accept is never called. A client therefore connects and then
        // waits for a reply that does not come.
        ok_ = fd_ >= 0 &&
              ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(fd_, 4) == 0;
    }
    ~SilentSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

  private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST(BackendChoiceTest, HelpNamesTheBackendTheSessionGets) {
    runUnprivileged([] {
        auto sway = HeadlessSway::start();
        ASSERT_TRUE(sway);
        SeatOnlyCompositor seatOnly(sway->directory());
        ASSERT_TRUE(seatOnly.ok());
        const std::string dir = sway->directory();
        SilentSocket silent(dir + "/silent");
        ASSERT_TRUE(silent.ok());
        struct Case {
            const char* what;
            std::string settings;
            const char* expected;
        };
        // An absolute path in WAYLAND_DISPLAY names the socket directly, without the runtime
        // directory. The last two cases differ in how they fail, at connecting or at waiting, but
        // both must end as plain X11; only a server that answers without the two protocols gives
        // the XWayland wording.
        const Case cases[] = {
            {"X11 session", "-u WAYLAND_DISPLAY XDG_SESSION_TYPE=x11 DISPLAY=:0",
             "Desktop backend in this session: X11\n"},
            {"wlroots compositor", "WAYLAND_DISPLAY=" + sway->waylandDisplay(),
             "Desktop backend in this session: Wayland (wlroots: foreign toplevel management "
             "and virtual keyboard)\n"},
            {"compositor without the two protocols", "WAYLAND_DISPLAY=" + dir + "/seat-only",
             "Desktop backend in this session: X11 over XWayland (this Wayland desktop offers "
             "no window list or virtual keyboard)\n"},
            {"WAYLAND_DISPLAY names nothing", "WAYLAND_DISPLAY=" + dir + "/nothing-here",
             "Desktop backend in this session: X11\n"},
            {"a compositor that never answers", "WAYLAND_DISPLAY=" + dir + "/silent",
             "Desktop backend in this session: X11\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(backendLine(c.settings), c.expected);
        }
    });
}

TEST(BackendChoiceTest, TheLimitsOfAWaylandDesktopAreLoggedOnceAtStart) {
    runUnprivileged([] {
        auto sway = HeadlessSway::start();
        ASSERT_TRUE(sway);
        SeatOnlyCompositor seatOnly(sway->directory());
        ASSERT_TRUE(seatOnly.ok());
        struct Case {
            const char* what;
            std::string waylandDisplay;
            const char* notice;
        };
        const Case cases[] = {
            {"compositor without the two protocols", sway->directory() + "/seat-only",
             "This Wayland desktop lets no other program list its windows or type into them: "
             "only XWayland windows can be found, activated and typed into."},
            {"wlroots compositor", sway->waylandDisplay(),
             "This Wayland desktop keeps no stacking order of its windows: the first, last, "
             "next and previous window are not available here, and windows cannot be hidden, "
             "kept on top or flashed."},
        };
        int run = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case gets its own home, home-1 and home-2, so the notices of one are not
            // counted in the log of the other.
            const std::string home = sway->directory() + "/home-" + std::to_string(++run);
            std::filesystem::create_directory(home);
            // The unnamed stream is closed at the end of the statement, so the settings are on
            // disk before the program starts.
            std::ofstream(home + "/zelvaret.ini", std::ios::binary)
                << "[zelvaret]\r\nDataFilePath=" << home
                << "/\r\nDataFileName=Event.dat\r\nKeepLog=-1\r\nStopHelp=true\r\n";
            std::string record;
            // The record is 30 lines, each ended by a carriage return and line feed; only fields
            // 0, 9 and 15 hold text, and the empty ones still need their line.
            for (int field = 0; field < 30; ++field)
                record += (field == 0 ? "Nothing" : field == 9 ? "Off" : field == 15 ? "Alarm" : "") +
                          std::string("\r\n");
            std::ofstream(home + "/Event.dat", std::ios::binary) << record;
            // Two starts: each says it once.
            for (int start = 0; start < 2; ++start) {
                runOutput("env -u DISPLAY QT_QPA_PLATFORM=offscreen ZELVARET_HOME='" + home +
                          "' WAYLAND_DISPLAY='" + c.waylandDisplay + "' '" ZELVARET_PROGRAM
                          "' /X1 2>&1");
            }
            std::ifstream in(home + "/zelvaret.log", std::ios::binary);
            std::stringstream log;
            log << in.rdbuf();
            // Both starts share one log, so 2 means one notice each. A log overwritten by the
            // second start would give 1, and a notice repeated within a start would give more.
            EXPECT_EQ(occurrences(log.str(), c.notice), 2u) << log.str();
        }
    });
}

}  // namespace
}  // namespace zelvaret::wayland::testing
