// The backend the program picks, as `zelvaret --help` names it: in an X11
// session, under a wlroots compositor (a headless sway), and under a
// compositor that offers neither a window list nor a virtual keyboard (a
// small server of our own with only a seat, as GNOME and KDE look to us).
#include <gtest/gtest.h>
#include <wayland-server.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "HeadlessSway.h"
#include "Unprivileged.h"

namespace zelvaret::wayland::testing {
namespace {

using zelvaret::testing::runUnprivileged;

// The last line `zelvaret --help` prints, run with the given environment
// settings on top of ours.
std::string backendLine(const std::string& settings) {
    const std::string command = "env " + settings + " '" ZELVARET_PROGRAM "' --help";
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return "(could not run)";
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, output)) text += buffer;
    ::pclose(output);
    const auto start = text.rfind("Desktop backend");
    return start == std::string::npos ? text : text.substr(start);
}

// A Wayland server that offers a seat and nothing else.
class SeatOnlyCompositor {
  public:
    explicit SeatOnlyCompositor(const std::string& runtimeDir) {
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        display_ = wl_display_create();
        ok_ = display_ && wl_display_add_socket(display_, "seat-only") == 0 &&
              wl_global_create(display_, &wl_seat_interface, 1, nullptr, &bindSeat) != nullptr;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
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
            wl_event_loop_dispatch(loop, 20);
            wl_display_flush_clients(display_);
        }
    }

    wl_display* display_ = nullptr;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(BackendChoiceTest, HelpNamesTheBackendTheSessionGets) {
    runUnprivileged([] {
        auto sway = HeadlessSway::start();
        ASSERT_TRUE(sway);
        SeatOnlyCompositor seatOnly(sway->directory());
        ASSERT_TRUE(seatOnly.ok());
        const std::string dir = sway->directory();
        struct Case {
            const char* what;
            std::string settings;
            const char* expected;
        };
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
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(backendLine(c.settings), c.expected);
        }
    });
}

}  // namespace
}  // namespace zelvaret::wayland::testing
