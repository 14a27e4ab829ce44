/*
 * Answers window, keystroke and pointer calls on a wlroots desktop from three sources: the window
 * list of the Wayland connection, sway's tree for processes and X windows, and an XWayland
 * connection opened on first need. A window id is looked up through toplevel(), which first
 * handles waiting events, so answers reflect what the compositor last reported. factsOf() joins
 * the sources for one window; closing, process lookup and the wait after typing build on it.
 * Restoring and activating send a request and then wait for the compositor to report the new
 * state. If the connection could not be opened, the object stays usable but finds no windows.
 */
#include "platform/wayland/WaylandDesktopPlatform.h"

#include <limits.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>

#include "platform/Utf8Text.h"
#include "platform/wayland/ToplevelList.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/X11ClientPing.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace zelvaret {

namespace {

// How long activation and restoring wait for the compositor to report the
// new state.
constexpr std::chrono::milliseconds kWindowTimeout{1000};
// How long a read of sway's tree is used while no window changed.
constexpr std::chrono::milliseconds kTreeLifetime{500};

}  // namespace

// Does not throw on a failed connection: the reason is kept for connectionError(), and connection_
// and keyboard_ stay null. The X display is not touched yet.
WaylandDesktopPlatform::WaylandDesktopPlatform(const std::string& waylandDisplay,
                                               const std::string& xDisplay,
                                               const std::string& swaySocket)
    : xDisplay_(xDisplay), swaySocket_(swaySocket) {
    auto connection = wayland::WaylandConnection::open(waylandDisplay);
    if (!connection) {
        connectionError_ = connection.error().description;
        return;
    }
    connection_ = std::move(connection).value();
    keyboard_ = std::make_unique<wayland::VirtualKeyboard>(*connection_);
    // Waiting events are handled before the number is noted, so windows announced before the start
    // get smaller numbers and are not taken for the new program's.
    watchLaunches([this](const LaunchedProgram& program) {
        if (!connection_) return;
        connection_->dispatchPending();
        launchSequence_[program.pid] = connection_->toplevels().nextSequence();
    });
}

// The launch callback uses connection_ and launchSequence_, so it is stopped first. The keyboard
// and the X windows hold references to their connections and must go before them; connection_
// itself goes with the members.
WaylandDesktopPlatform::~WaylandDesktopPlatform() {
    stopWatchingLaunches();
    keyboard_.reset();
    xWindows_.reset();
    xConnection_.reset();
}

const char* WaylandDesktopPlatform::limitsNotice() {
    return "This Wayland desktop keeps no stacking order of its windows: the first, last, "
           "next and previous window are not available here, and windows cannot be hidden, "
           "kept on top or flashed.";
}

// Empty means that no failure is known; typeKeys() then falls back to a text of its own.
std::string WaylandDesktopPlatform::connectionError() const {
    if (!connectionError_.empty()) return connectionError_;
    if (connection_ && connection_->broken()) return "The connection to the Wayland compositor was lost";
    return {};
}

// -1 tells the caller that there is nothing to watch.
int WaylandDesktopPlatform::eventFileDescriptor() const {
    return connection_ && !connection_->broken() ? connection_->fileDescriptor() : -1;
}

void WaylandDesktopPlatform::processPendingEvents() {
    (void)ready();
}

// Asked twice, because handling the events may be what reveals that the connection is lost.
bool WaylandDesktopPlatform::ready() {
    if (!connection_ || connection_->broken()) return false;
    connection_->dispatchPending();
    return !connection_->broken();
}

// Handles events on each call, so a window found before may be gone now. Look it up again after a
// wait instead of keeping the pointer.
const wayland::Toplevel* WaylandDesktopPlatform::toplevel(WindowId window) {
    return ready() ? connection_->toplevels().find(window) : nullptr;
}

// Opening is tried once: xTried_ is set before the attempt, so a desktop without XWayland does not
// pay for a failed connect at each call. A connection that breaks later is not reopened, and null
// is returned from then on.
x11::X11Windows* WaylandDesktopPlatform::xwayland() {
    if (!xTried_) {
        xTried_ = true;
        if (auto connection = x11::X11Connection::open(xDisplay_)) {
            xConnection_ = std::move(connection).value();
            xWindows_ = std::make_unique<x11::X11Windows>(*xConnection_);
        }
    }
    if (xConnection_ && xConnection_->broken()) return nullptr;
    if (xConnection_) xConnection_->pumpEvents();
    return xWindows_.get();
}

// Needs connection_, which callers have once they hold a toplevel. The reference is good until the
// next call, which may replace the tree.
const Result<std::vector<wayland::SwayView>>& WaylandDesktopPlatform::swayViews() {
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t changes = connection_->toplevels().changes();
    // A failed read is kept like a good one, so a missing sway is not asked again at each call.
    // With no window change, a tree read at 0 ms still serves at 400 ms and is read anew at 600
    // ms.
    if (!views_ || changes != viewsChanges_ || now - viewsRead_ > kTreeLifetime) {
        views_ = wayland::readSwayTree(swaySocket_);
        viewsChanges_ = changes;
        viewsRead_ = now;
    }
    return *views_;
}

// Gives the process and X window only when the match is certain. Otherwise pid stays 0, which
// callers must take as unknown.
WaylandDesktopPlatform::WindowFacts WaylandDesktopPlatform::factsOf(
    const wayland::Toplevel& toplevel) {
    WindowFacts facts;
    if (const auto& views = swayViews()) {
        // The tree and the protocol share no id: a window is known by its
        // title and app id. Windows alike in both are told apart by the
        // order they appeared in, which both count up (known only for the
        // windows that appeared while we listened).
        std::vector<wayland::SwayView> matching;
        for (const wayland::SwayView& view : views.value())
            if (view.title == toplevel.title && view.appId == toplevel.appId)
                matching.push_back(view);
        std::sort(matching.begin(), matching.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        // rank is the number of like windows that appeared before this one. Three windows alike
        // with sequences 4, 7 and 9 match sway ids 12, 15 and 20: for sequence 7 the rank is 1,
        // which picks id 15.
        std::size_t alike = 0;
        std::size_t rank = 0;
        bool ordered = true;
        for (WindowId other : connection_->toplevels().windows()) {
            // find() and not toplevel(), because handling events here could change the list and
            // the window passed in during the walk.
            const wayland::Toplevel* t = connection_->toplevels().find(other);
            if (!t || t->title != toplevel.title || t->appId != toplevel.appId) continue;
            ++alike;
            ordered = ordered && t->live;
            if (t->sequence < toplevel.sequence) ++rank;
        }
        // Different counts mean that the two views are out of step, so a rank could pick the wrong
        // window. With equal counts the rank stays below the size, since the window itself is not
        // counted. A single match needs no order.
        if (!matching.empty() && matching.size() == alike && (alike == 1 || ordered)) {
            facts.pid = matching[rank].pid;
            facts.xWindow = matching[rank].xWindow;
            facts.xwayland = facts.xWindow != 0;
            return facts;
        }
        // Which window it is stays open, but one X window among the candidates is enough to mark
        // it. requestWindowClose() then refuses instead of using the protocol's close.
        for (const wayland::SwayView& view : matching) facts.xwayland |= view.xWindow != 0;
        if (!matching.empty()) return facts;
    }
    // Without an answer from sway: an X window of XWayland with that title.
    if (x11::X11Windows* x = xwayland()) {
        // The title alone decides here, and no process is learned from it.
        if (const Window window = x->findByTitle(toplevel.title)) {
            facts.xwayland = true;
            facts.xWindow = window;
        }
    }
    return facts;
}

// --- Windows -----------------------------------------------------------

std::vector<WindowId> WaylandDesktopPlatform::listTopLevelWindows() {
    return ready() ? connection_->toplevels().windows() : std::vector<WindowId>{};
}

// Walks a copy of the ids, so events handled by toplevel() cannot disturb the loop; a window
// closed meanwhile is skipped. The title must match exactly, and among equal titles the first in
// list order wins.
WindowId WaylandDesktopPlatform::findWindowByTitle(std::string_view title) {
    for (WindowId window : listTopLevelWindows())
        if (const auto* t = toplevel(window); t && t->title == title) return window;
    return kNoWindow;
}

// An empty part is found in any title, so it gives the first listed window that still exists.
WindowId WaylandDesktopPlatform::findWindowByTitlePart(std::string_view part) {
    for (WindowId window : listTopLevelWindows())
        if (const auto* t = toplevel(window); t && t->title.find(part) != std::string::npos)
            return window;
    return kNoWindow;
}

std::string WaylandDesktopPlatform::windowTitle(WindowId window, int maxCharacters) {
    const auto* t = toplevel(window);
    return t ? cutToCharacters(t->title, maxCharacters) : std::string();
}

bool WaylandDesktopPlatform::windowExists(WindowId window) {
    return toplevel(window) != nullptr;
}

WindowId WaylandDesktopPlatform::relatedWindow(WindowId window, WindowRelation relation) {
    // Only the owner is known; the others need the stacking order or child
    // windows, which the protocol does not show.
    if (relation != WindowRelation::Owner || !toplevel(window)) return kNoWindow;
    return connection_->toplevels().ownerOf(window);
}

// 0 when the window is gone or its process cannot be told.
ProcessId WaylandDesktopPlatform::windowProcess(WindowId window) {
    const auto* t = toplevel(window);
    return t ? factsOf(*t).pid : 0;
}

// With a known process, the window counts if it belongs to the started process, its group or its
// session. This covers a launcher whose child opens the window: started 500, window of process 512
// in group 500, gives true. Our own windows are ruled out first, as they could share the group or
// session.
bool WaylandDesktopPlatform::windowBelongsToStart(WindowId window, ProcessId started) {
    const auto* t = toplevel(window);
    if (!t || started <= 0) return false;
    const ProcessId owner = factsOf(*t).pid;
    if (owner > 0) {
        if (owner == ::getpid()) return false;
        if (owner == started) return true;
        const auto identity = PosixSystem::identityOf(owner);
        return identity && (identity->processGroup == started || identity->session == started);
    }
    // The process is unknown: a window that appeared after the start.
    auto launch = launchSequence_.find(started);
    // If the next number was 7 at the start, a window with 7 or more counts and one with 6 does
    // not. A pid whose start was not noted gives false.
    return launch != launchSequence_.end() && t->sequence >= launch->second;
}

std::string WaylandDesktopPlatform::windowProgramPath(WindowId window) {
    const ProcessId pid = windowProcess(window);
    if (pid <= 0) return {};
    char path[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // process that has ended or may not be inspected gives an empty path.
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

bool WaylandDesktopPlatform::isApplicationWindow(WindowId window) {
    // The compositor lists only the application windows (no panels, menus
    // or tooltips).
    return toplevel(window) != nullptr;
}

bool WaylandDesktopPlatform::isWindowMinimized(WindowId window) {
    const auto* t = toplevel(window);
    return t && t->minimized;
}

// A window that is not minimized is a success without a request. After a request, false means that
// the change was not reported in time, though it may still come.
bool WaylandDesktopPlatform::restoreWindow(WindowId window) {
    const auto* t = toplevel(window);
    if (!t) return false;
    if (!t->minimized) return true;
    zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
    return connection_->waitFor(
        [&] {
            // Looked up anew each time: if the window closes during the wait, the condition stays
            // false and the call fails at the timeout.
            const auto* now = connection_->toplevels().find(window);
            return now && !now->minimized;
        },
        kWindowTimeout);
}

// The request asks for focus on our seat, and the compositor decides. Success is therefore the
// window being reported as active, not the request having been sent.
bool WaylandDesktopPlatform::activateWindow(WindowId window) {
    const auto* t = toplevel(window);
    if (!t) return false;
    zwlr_foreign_toplevel_handle_v1_activate(t->handle, connection_->seat());
    return connection_->waitFor([&] { return connection_->toplevels().active() == window; },
                                kWindowTimeout);
}

WindowId WaylandDesktopPlatform::foregroundWindow() {
    return ready() ? connection_->toplevels().active() : kNoWindow;
}

// An XWayland window whose X window is not known for certain is not closed at all, and the call
// returns false.
bool WaylandDesktopPlatform::requestWindowClose(WindowId window) {
    const auto* t = toplevel(window);
    if (!t) return false;
    const WindowFacts facts = factsOf(*t);
    if (facts.xwayland) {
        // Over X, and only to a window that takes WM_DELETE_WINDOW.
        x11::X11Windows* x = xwayland();
        return x && facts.xWindow != 0 && x->requestClose(facts.xWindow).ok();
    }
    zwlr_foreign_toplevel_handle_v1_close(t->handle);
    // True means that the compositor has handled the request, not that the window is gone: the
    // program may still ask the user or refuse.
    return connection_->roundtrip();
}

bool WaylandDesktopPlatform::setWindowVisible(WindowId, bool) {
    return false;
}

bool WaylandDesktopPlatform::setWindowTopmost(WindowId, bool) {
    return false;
}

bool WaylandDesktopPlatform::flashWindow(WindowId) {
    return false;
}

// --- Keystrokes ----------------------------------------------------------

Status WaylandDesktopPlatform::typeKeys(const KeySequence& keys, int timeoutMilliseconds) {
    if (!ready()) {
        std::string why = connectionError();
        return Error{5, why.empty() ? "No Wayland compositor to type keys into" : why};
    }
    // A negative timeout becomes 0, so the typer and the ping get no negative wait.
    const std::chrono::milliseconds timeout(std::max(timeoutMilliseconds, 0));
    if (Status typed = keyboard_->type(keys, timeout); !typed) return typed;
    // An XWayland program can say when it has read the keys: XWayland has
    // taken them from the compositor during the typer's read pause and
    // queued them for the program before the ping.
    const auto* front = toplevel(connection_->toplevels().active());
    // Without an active window or without keys there is no program to wait for, and the typing has
    // already succeeded.
    if (!front || keys.empty()) return {};
    const WindowFacts facts = factsOf(*front);
    x11::X11Windows* x = facts.xWindow ? xwayland() : nullptr;
    // A non-null x implies that xConnection_ is set. The ping's result is ignored, because the
    // keys are already sent and a slow answer does not make the typing fail.
    if (x && x11::answersPing(*x, *xConnection_, facts.xWindow))
        (void)x11::pingClient(*xConnection_, facts.xWindow, timeout);
    return {};
}

// --- Pointer ---------------------------------------------------------------

Rect WaylandDesktopPlatform::pointerConfinement() {
    // Without XWayland the rectangle is a default one, just as pointerPosition() then gives a
    // default point.
    x11::X11Windows* x = xwayland();
    return x ? x->screenRect() : Rect{};
}

Point WaylandDesktopPlatform::pointerPosition() {
    x11::X11Windows* x = xwayland();
    return x ? x->pointerPosition() : Point{};
}

void WaylandDesktopPlatform::movePointer(Point to) {
    // Does nothing without XWayland, and the caller is not told.
    if (x11::X11Windows* x = xwayland()) x->warpPointer(to);
}

}  // namespace zelvaret
