#pragma once

#include <memory>
#include <string>

#include "platform/posix/PosixDesktop.h"

namespace zelvaret {

namespace x11 {
class X11Connection;
class X11Windows;
class X11KeyTyper;
class LaunchTracker;
}  // namespace x11

// The real desktop: windows, keys and the pointer through X11, everything
// else through PosixSystem (see PosixDesktop). Programs it starts get their
// first window shown in the requested state when that window appears.
//
// Without an X display the object still works for the non-window half: the
// window operations then find nothing, typing fails with the connection
// message, and connectionError() tells the program what to report.
class DesktopPlatform final : public PosixDesktop {
  public:
    // displayName empty: $DISPLAY.
    explicit DesktopPlatform(const std::string& displayName = {});
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Empty while the X connection is fine; else why it failed or broke.
    std::string connectionError() const override;
    // The X connection's descriptor for an event-loop watcher (-1 without
    // one): when it is readable, call processPendingEvents() so that new
    // windows of started programs get their show state without delay.
    int eventFileDescriptor() const override;
    void processPendingEvents() override;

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
    // Pumps our X events and lets the launch tracker act; false without a
    // usable connection.
    bool ready();

    std::string connectionError_;
    std::unique_ptr<x11::X11Connection> connection_;
    std::unique_ptr<x11::X11Windows> windows_;
    std::unique_ptr<x11::X11KeyTyper> typer_;
    std::unique_ptr<x11::LaunchTracker> launches_;
};

}  // namespace zelvaret
