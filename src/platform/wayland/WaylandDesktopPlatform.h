#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/PosixDesktop.h"
#include "platform/wayland/SwayTree.h"

namespace zelvaret {

namespace x11 {
class X11Connection;
class X11Windows;
}  // namespace x11

namespace wayland {
class WaylandConnection;
class VirtualKeyboard;
struct Toplevel;
}  // namespace wayland

// The real desktop on a wlroots compositor (sway, labwc, Hyprland, river
// ...): windows through the foreign-toplevel protocol, keys through one
// virtual keyboard, everything else through PosixSystem (see PosixDesktop).
//
// What the protocol lacks is not made up:
// - It keeps no stacking order: the window list has the active window
//   first, then the others newest first; relatedWindow answers only Owner
//   (a dialog's main window) and finds nothing for the Z-order relations.
// - It names no process: sway's IPC ($SWAYSOCK) gives the pid of each
//   window; without it the process of a window is unknown, and a window is
//   taken for a started program only when it appeared after the start.
// - Hiding, keeping on top and flashing a window are not offered: they fail.
// - An XWayland window is asked to close over X (WM_DELETE_WINDOW), and only
//   when it takes that request: the toplevel protocol's close kills an X
//   program that does not.
// - The pointer is reached through XWayland when there is one.
// - Typing returns once the compositor has handed the keys on and the typer's
//   read pause passed (VirtualKeyboard); into an XWayland window that answers
//   _NET_WM_PING, once the program has answered a ping sent after the keys.
class WaylandDesktopPlatform final : public PosixDesktop {
  public:
    // waylandDisplay empty: $WAYLAND_DISPLAY; xDisplay empty: $DISPLAY (the
    // compositor's XWayland, if any); swaySocket empty: $SWAYSOCK.
    explicit WaylandDesktopPlatform(const std::string& waylandDisplay = {},
                                    const std::string& xDisplay = {},
                                    const std::string& swaySocket = {});
    ~WaylandDesktopPlatform() override;
    WaylandDesktopPlatform(const WaylandDesktopPlatform&) = delete;
    WaylandDesktopPlatform& operator=(const WaylandDesktopPlatform&) = delete;

    std::string connectionError() const override;
    int eventFileDescriptor() const override;
    void processPendingEvents() override;

    // What this desktop cannot do, for the log at start.
    static const char* limitsNotice();

    // --- Windows --------------------------------------------------------
    std::vector<WindowId> listTopLevelWindows() override;
    WindowId findWindowByTitle(std::string_view title) override;
    WindowId findWindowByTitlePart(std::string_view part) override;
    std::string windowTitle(WindowId window, int maxCharacters = 127) override;
    bool windowExists(WindowId window) override;
    WindowId relatedWindow(WindowId window, WindowRelation relation) override;
    ProcessId windowProcess(WindowId window) override;
    bool windowBelongsToStart(WindowId window, ProcessId started) override;
    std::string windowProgramPath(WindowId window) override;
    bool isApplicationWindow(WindowId window) override;
    bool isWindowMinimized(WindowId window) override;
    bool restoreWindow(WindowId window) override;
    bool activateWindow(WindowId window) override;
    WindowId foregroundWindow() override;
    bool requestWindowClose(WindowId window) override;
    bool setWindowVisible(WindowId window, bool visible) override;
    bool setWindowTopmost(WindowId window, bool topmost) override;
    bool flashWindow(WindowId window) override;

    // --- Keystrokes -----------------------------------------------------
    Status typeKeys(const KeySequence& keys, int timeoutMilliseconds = 2000) override;

    // --- Pointer ---------------------------------------------------------
    Rect pointerConfinement() override;
    Point pointerPosition() override;
    void movePointer(Point to) override;

  private:
    // What the compositor's IPC tells of a window.
    struct WindowFacts {
        ProcessId pid = 0;
        // The X window behind an XWayland window, 0 for a Wayland one.
        std::uint64_t xWindow = 0;
        // Whether it is an XWayland window (also when its X window is not
        // known for certain).
        bool xwayland = false;
    };

    // Handles the compositor's events; false without a usable connection.
    bool ready();
    const wayland::Toplevel* toplevel(WindowId window);
    WindowFacts factsOf(const wayland::Toplevel& toplevel);
    // sway's tree, read again when the windows changed or it is older than
    // kTreeLifetime (a pid does not change, but a window may be remade).
    const Result<std::vector<wayland::SwayView>>& swayViews();
    // The XWayland connection, opened when first needed; null without one.
    x11::X11Windows* xwayland();

    std::string xDisplay_;
    std::string swaySocket_;
    std::string connectionError_;
    std::unique_ptr<wayland::WaylandConnection> connection_;
    std::unique_ptr<wayland::VirtualKeyboard> keyboard_;
    std::unique_ptr<x11::X11Connection> xConnection_;
    std::unique_ptr<x11::X11Windows> xWindows_;
    bool xTried_ = false;
    std::optional<Result<std::vector<wayland::SwayView>>> views_;
    std::uint64_t viewsChanges_ = 0;
    std::chrono::steady_clock::time_point viewsRead_{};
    // The sequence number of the next window at each start, by pid.
    std::map<ProcessId, std::uint64_t> launchSequence_;
};

}  // namespace zelvaret
