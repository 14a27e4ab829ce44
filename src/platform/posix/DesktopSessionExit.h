#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/SettingsPanels.h"

namespace zelvaret {

// Where the D-Bus calls of a session exit go. Only these addresses are ever
// used: an empty one means that bus is not there.
struct BusAddresses {
    std::string system;
    std::string session;
    // DBUS_SYSTEM_BUS_ADDRESS (else the standard system bus socket) and
    // DBUS_SESSION_BUS_ADDRESS (else $XDG_RUNTIME_DIR/bus when it exists).
    static BusAddresses fromEnvironment();
};

// Logs off, shuts down, reboots or powers off through D-Bus.
// Power off and reboot go to logind (org.freedesktop.login1.Manager) after
// asking CanPowerOff / CanReboot: "yes" and "challenge" go ahead (polkit may
// then ask the user), "no" and "na" refuse. Shutting down is powering off:
// a Linux desktop has no "safe to switch off" halt worth the name.
// Log off asks the desktop's session manager on the session bus (GNOME, KDE,
// XFCE, in the order of the desktops to try) so that programs can save, and
// falls back to logind's TerminateSession for the session we run in.
class DesktopSessionExit {
  public:
    // sessionId: the logind session to end as the last resort
    // (XDG_SESSION_ID; empty means logind's "auto", the caller's session).
    DesktopSessionExit(BusAddresses buses, std::vector<Desktop> desktops, std::string sessionId)
        : buses_(std::move(buses)),
          desktops_(std::move(desktops)),
          sessionId_(std::move(sessionId)) {}

    // False when every way refused or no bus answered.
    bool exit(SessionExit how);

  private:
    bool powerOff(const char* can, const char* act);
    bool logOff();

    BusAddresses buses_;
    std::vector<Desktop> desktops_;
    std::string sessionId_;
};

}  // namespace zelvaret
