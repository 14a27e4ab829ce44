#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/RealDesktop.h"
#include "platform/wayland/WaylandConnection.h"

namespace zelvaret {

// Which backend drives the desktop:
// - X11: an X11 session (or no Wayland compositor to be found);
// - Wlroots: a Wayland compositor that offers both the foreign-toplevel
//   window list and the virtual keyboard (sway, labwc, Hyprland, river ...);
// - XWaylandOnly: any other Wayland compositor (GNOME, KDE today): the X11
//   backend over XWayland, which sees and types into XWayland windows only.
enum class DesktopBackend { X11, Wlroots, XWaylandOnly };

// Reads one environment variable: its value, or nullptr when it is not set.
using DesktopEnvironmentLookup = std::function<const char*(const char* name)>;
// Which globals the compositor at a Wayland display name offers.
using WaylandProbe = std::function<wayland::WaylandGlobals(const std::string& displayName)>;

// The backend for a session: a Wayland session is one with WAYLAND_DISPLAY
// set, or XDG_SESSION_TYPE "wayland" (then the compositor's default socket).
DesktopBackend chooseDesktopBackend(const DesktopEnvironmentLookup& variable,
                                    const WaylandProbe& probe);
// chooseDesktopBackend with the process environment and a real probe.
DesktopBackend detectDesktopBackend();

// The backend's name for --version and the log ("X11", ...).
std::string describeDesktopBackend(DesktopBackend backend);
// The one notice the start gives for the backend (error line and log),
// empty when there is nothing to say.
std::string desktopBackendNotice(DesktopBackend backend);

// The real desktop of that backend.
std::unique_ptr<RealDesktop> openRealDesktop(DesktopBackend backend);

}  // namespace zelvaret
