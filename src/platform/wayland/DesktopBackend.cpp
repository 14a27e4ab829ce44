/*
 * Chooses how the program drives the desktop and creates the object that does it. Two environment
 * variables decide whether a Wayland compositor is probed at all, and what the probe finds then
 * settles the backend. The resulting value is passed on to pick the name, the notice and the
 * RealDesktop; nothing is kept here between calls.
 */
#include "platform/wayland/DesktopBackend.h"

#include <cstdlib>
#include <string_view>

#include "platform/wayland/WaylandDesktopPlatform.h"
#include "platform/x11/DesktopPlatform.h"

namespace zelvaret {

DesktopBackend chooseDesktopBackend(const DesktopEnvironmentLookup& variable,
                                    const WaylandProbe& probe) {
    const char* display = variable("WAYLAND_DISPLAY");
    const char* sessionType = variable("XDG_SESSION_TYPE");
    // An empty WAYLAND_DISPLAY counts as unset, so the session type alone then decides whether to
    // probe.
    const bool named = display && *display;
    const bool waylandSession = sessionType && std::string_view(sessionType) == "wayland";
    if (!named && !waylandSession) return DesktopBackend::X11;
    const wayland::WaylandGlobals offered = probe(named ? display : "");
    if (!offered.seat) return DesktopBackend::X11;  // no compositor answers there
    // A compositor with a seat but just one of the two globals gives XWaylandOnly, since Wlroots
    // needs both.
    return offered.both() ? DesktopBackend::Wlroots : DesktopBackend::XWaylandOnly;
}

DesktopBackend detectDesktopBackend() {
    return chooseDesktopBackend([](const char* name) { return std::getenv(name); },
                                [](const std::string& name) {
                                    return wayland::WaylandConnection::probe(name);
                                });
}

std::string describeDesktopBackend(DesktopBackend backend) {
    switch (backend) {
        case DesktopBackend::X11:
            return "X11";
        case DesktopBackend::Wlroots:
            return "Wayland (wlroots: foreign toplevel management and virtual keyboard)";
        case DesktopBackend::XWaylandOnly:
            return "X11 over XWayland (this Wayland desktop offers no window list or "
                   "virtual keyboard)";
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return {};
}

std::string desktopBackendNotice(DesktopBackend backend) {
    switch (backend) {
        case DesktopBackend::X11:
            return {};
        case DesktopBackend::Wlroots:
            return WaylandDesktopPlatform::limitsNotice();
        case DesktopBackend::XWaylandOnly:
            return "This Wayland desktop lets no other program list its windows or type into "
                   "them: only XWayland windows can be found, activated and typed into.";
    }
    return {};
}

std::unique_ptr<RealDesktop> openRealDesktop(DesktopBackend backend) {
    // X11 and XWaylandOnly share this class; here they differ just in name and notice.
    if (backend == DesktopBackend::Wlroots) return std::make_unique<WaylandDesktopPlatform>();
    return std::make_unique<DesktopPlatform>();
}

}  // namespace zelvaret
