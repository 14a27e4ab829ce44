// The choice of backend from what the session offers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/wayland/DesktopBackend.h"

namespace zelvaret {
namespace {

TEST(DesktopBackendTest, TheSessionDecidesTheBackend) {
    // The positions of the flags matter. By the labels of the cases below, listOnly has a window
    // list but lacks the virtual keyboard, and gnome has neither; both must end as XWaylandOnly.
    const wayland::WaylandGlobals nothing{};
    const wayland::WaylandGlobals wlroots{true, true, true};
    const wayland::WaylandGlobals gnome{true, false, false};
    const wayland::WaylandGlobals listOnly{true, true, false};
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        wayland::WaylandGlobals offered;
        DesktopBackend expected;
        std::string probed;  // the display name the probe is asked about
    };
    // A set and non-empty WAYLAND_DISPLAY wins over DISPLAY, since XWayland sets DISPLAY in a
    // Wayland session too. With a failed probe ("gone") the X display is the fallback.
    const Case cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, wlroots,
         DesktopBackend::X11, "(not asked)"},
        {"sway", {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}}, wlroots,
         DesktopBackend::Wlroots, "wayland-1"},
        {"wayland session type, default socket", {{"XDG_SESSION_TYPE", "wayland"}}, wlroots,
         DesktopBackend::Wlroots, ""},
        {"GNOME", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}}, gnome,
         DesktopBackend::XWaylandOnly, "wayland-0"},
        {"a window list but no virtual keyboard", {{"WAYLAND_DISPLAY", "wayland-0"}}, listOnly,
         DesktopBackend::XWaylandOnly, "wayland-0"},
        {"WAYLAND_DISPLAY names no compositor", {{"WAYLAND_DISPLAY", "gone"}, {"DISPLAY", ":0"}},
         nothing, DesktopBackend::X11, "gone"},
        {"empty WAYLAND_DISPLAY", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, wlroots,
         DesktopBackend::X11, "(not asked)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker of its own is needed because the empty string is a real answer: it is the name
        // the probe gets for the default socket.
        std::string probed = "(not asked)";
        const DesktopBackend chosen = chooseDesktopBackend(
            [&](const char* name) -> const char* {
                auto it = c.environment.find(name);
                // Null for an unset variable, as getenv gives it, so that unset and set-but-empty
                // stay different inputs.
                return it == c.environment.end() ? nullptr : it->second.c_str();
            },
            [&](const std::string& name) {
                // Runs within chooseDesktopBackend, so probed is settled before the checks below
                // read it.
                probed = name;
                return c.offered;
            });
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(probed, c.probed);
    }
}

TEST(DesktopBackendTest, OnlyTheLimitedDesktopsHaveANotice) {
    EXPECT_EQ(desktopBackendNotice(DesktopBackend::X11), "");
    // A fragment is enough here: the rest of the wording may change without breaking the test.
    EXPECT_NE(desktopBackendNotice(DesktopBackend::XWaylandOnly).find("only XWayland windows"),
              std::string::npos);
    EXPECT_NE(desktopBackendNotice(DesktopBackend::Wlroots).find("stacking order"),
              std::string::npos);
}

}  // namespace
}  // namespace zelvaret
