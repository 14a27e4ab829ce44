#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// The top-level windows of the desktop and what can be done to them, with or
// without a window manager. Window ids are client windows (the program's own
// window, never a window manager's frame).
//
// Without a window manager nobody iconifies windows, so this class does it
// the way one would: it unmaps the window and marks it Iconic in WM_STATE,
// and lists such windows among the top-level ones.
class X11Windows {
  public:
    explicit X11Windows(X11Connection& connection) : x_(connection) {}
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // Client windows in stacking order, topmost first.
    std::vector<Window> topLevelWindows();
    Window findByTitle(std::string_view title);
    Window findByTitlePart(std::string_view part);
    // The whole title as UTF-8; nothing when the window does not exist.
    std::optional<std::string> title(Window window);
    bool exists(Window window);
    Window related(Window window, WindowRelation relation);
    // The process that owns the window, 0 when unknown.
    long processOf(Window window);
    // The program file of that process, empty when unknown.
    std::string programPathOf(Window window);
    // A shown or minimised window of an application: not withdrawn, not
    // override-redirect, and of no _NET_WM_WINDOW_TYPE other than normal or
    // dialog (the first type listed that we know decides; none means normal).
    bool isApplicationWindow(Window window);

    bool isIconic(Window window);
    Status iconify(Window window, std::chrono::milliseconds timeout);
    Status restore(Window window, std::chrono::milliseconds timeout);
    // Brings the window to the front with the keyboard focus; succeeds once
    // it is the foreground window.
    Status activate(Window window, std::chrono::milliseconds timeout);
    Window foreground();
    // Climbs from any window (a focused child, a frame) to its client window;
    // 0 when it belongs to none.
    Window clientOf(Window window);

    // WM_DELETE_WINDOW, only to a window that lists it in WM_PROTOCOLS.
    Status requestClose(Window window);
    // Returns once the window is shown (or hidden) and listed (or not).
    Status setVisible(Window window, bool visible, std::chrono::milliseconds timeout);
    Status setTopmost(Window window, bool topmost);
    Status maximize(Window window);
    // Whether the window manager has the window maximised both ways.
    bool isMaximized(Window window);
    // Toggles the request for attention (the title bar highlight).
    Status toggleAttention(Window window);
    // Whether the window asks for attention now (either way it can be asked).
    bool demandsAttention(Window window);
    bool isTopmost(Window window);

    // Whether the window lists protocol in WM_PROTOCOLS.
    bool hasProtocol(Window window, Atom protocol);
    bool isViewable(Window window);

    // Returns once the window manager has handled everything sent to it
    // before (a _NET_REQUEST_FRAME_EXTENTS round trip on a window of ours);
    // false when it cannot tell (no such support, or the timeout passed).
    bool syncWithWindowManager(std::chrono::milliseconds timeout);

    Rect screenRect();
    Point pointerPosition();
    void warpPointer(Point to);

  private:
    std::vector<Window> stackFromClientList();
    std::vector<Window> stackFromTree();
    std::optional<long> wmState(Window window);
    bool hasApplicationType(Window window);
    void setWmState(Window window, long state);
    Window findClientBelow(Window window, int depth);
    std::vector<Window> childrenOf(Window window, Window* parent);
    std::vector<Atom> netWmState(Window window);
    Status changeNetWmState(Window window, long action, Atom first, Atom second);
    void sendToRoot(Window window, Atom type, long d0, long d1, long d2, long d3);
    Status noSuchWindow(Window window);

    X11Connection& x_;
    Window probe_ = 0;
};

}  // namespace zelvaret::x11
