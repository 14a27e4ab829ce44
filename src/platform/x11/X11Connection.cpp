/*
 * Opens a display, learns what its server and window manager offer, and hands arriving events to
 * registered handlers. open() interns the atoms before it detects capabilities, because detection
 * reads properties through them. Later, events move when a caller runs pumpEvents() or waitFor(),
 * and dispatch() passes each to the handlers on the caller's stack. The broken flag that ErrorTrap
 * keeps for the display ends both loops once the connection is lost.
 */
#include "platform/x11/X11Connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Properties.h"

namespace zelvaret::x11 {

bool Capabilities::supports(Atom atom) const {
    return windowManager && std::find(supported.begin(), supported.end(), atom) != supported.end();
}

Result<std::unique_ptr<X11Connection>> X11Connection::open(const std::string& displayName) {
    ErrorTrap::installHandlers();
    // A null name makes XOpenDisplay use $DISPLAY, which the error text below looks up too.
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    Display* display = XOpenDisplay(name);
    if (!display) {
        const char* shown = name ? name : std::getenv("DISPLAY");
        return Error{0, std::string("Cannot connect to the X display \"") + (shown ? shown : "") +
                            "\" (no X11 session?)"};
    }
    // Adopted before the first request, so that an early X error is counted here and not passed to
    // the previous handler.
    ErrorTrap::adopt(display);
    std::unique_ptr<X11Connection> connection(new X11Connection(display));
    if (!connection->atoms_.intern(display)) {
        return Error{0, "The X server refused to intern the window manager atoms"};
    }
    connection->detectCapabilities();
    // Structure events of the top-level windows (new, mapped, gone), the
    // root's property changes (active window, client lists) and the replies
    // to our pings, which clients send to the root window.
    XSelectInput(display, connection->root_,
                 SubstructureNotifyMask | StructureNotifyMask | PropertyChangeMask);
    XSync(display, False);
    return connection;
}

X11Connection::X11Connection(Display* display)
    : display_(display), root_(DefaultRootWindow(display)), screen_(DefaultScreen(display)) {}

X11Connection::~X11Connection() {
    // Closing a broken display would only report the same I/O error again.
    if (!ErrorTrap::connectionBroken(display_)) XCloseDisplay(display_);
    // Released last: the check above needs the entry, and so do errors that arrive while the
    // display closes.
    ErrorTrap::release(display_);
}

bool X11Connection::broken() const {
    return ErrorTrap::connectionBroken(display_);
}

void X11Connection::detectCapabilities() {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    capabilities_.xtest = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor);
    // Accepts version 1.2 and up: 1.1 fails, 1.2 and 2.0 pass.
    capabilities_.xres = XResQueryExtension(display_, &eventBase, &errorBase) &&
                         XResQueryVersion(display_, &major, &minor) &&
                         (major > 1 || (major == 1 && minor >= 2));
    int opcode = 0;
    // These go in as the version built against and come back as the server's, so the values left
    // by the XRes query must be replaced.
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    capabilities_.xkb =
        XkbQueryExtension(display_, &opcode, &eventBase, &errorBase, &major, &minor);
    refreshWindowManager();
}

void X11Connection::refreshWindowManager() {
    if (broken()) return;
    // The check window names itself in the same property while the window
    // manager that made it runs (EWMH "_NET_SUPPORTING_WM_CHECK").
    Window check = 0;
    if (auto onRoot = readLong(display_, root_, atoms_.netSupportingWmCheck, XA_WINDOW)) {
        auto onSelf = readLong(display_, *onRoot, atoms_.netSupportingWmCheck, XA_WINDOW);
        if (onSelf && *onSelf == *onRoot) check = *onRoot;
    }
    // The supported list belongs to one check window and is read again only when that window
    // changes.
    if (check == wmCheckWindow_ && (check == 0) == !capabilities_.windowManager) return;
    wmCheckWindow_ = check;
    capabilities_.windowManager = check != 0;
    capabilities_.supported.clear();
    if (check == 0) return;
    // If this read fails the list stays empty, and supports() says no to every atom.
    if (auto list = readLongs(display_, root_, atoms_.netSupported, XA_ATOM)) {
        capabilities_.supported.assign(list->begin(), list->end());
    }
}

std::string X11Connection::missingForTyping() const {
    std::string missing;
    if (!capabilities_.xtest) missing += " XTEST";
    if (!capabilities_.xkb) missing += " XKEYBOARD";
    if (missing.empty()) return {};
    return "The X server lacks the extension(s)" + missing + " needed to type keys";
}

int X11Connection::addEventHandler(EventHandler handler) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer handler.
    int id = nextHandlerId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void X11Connection::removeEventHandler(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [id](const auto& h) { return h.first == id; }),
                    handlers_.end());
}

void X11Connection::dispatch(const XEvent& event) {
    if (event.type == MappingNotify) {
        XMappingEvent mapping = event.xmapping;
        XRefreshKeyboardMapping(&mapping);
    }
    // A handler may add or remove handlers: walk a copy.
    auto current = handlers_;
    // A handler removed during this walk still gets this event; one added gets its first event at
    // the next dispatch.
    for (auto& [id, handler] : current) handler(event);
}

void X11Connection::pumpEvents() {
    if (broken()) return;
    // XPending may itself discover the lost connection, so broken() is asked after it and before
    // XNextEvent, which could block.
    while (XPending(display_) > 0 && !broken()) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
    }
}

bool X11Connection::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                            int pollMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Pumping comes before poll() because an earlier XSync may have moved events into Xlib's
        // queue, where the socket no longer shows them. XPending also flushes requests still
        // waiting to be sent.
        pumpEvents();
        if (done()) return true;
        if (broken()) return false;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // With 250 ms left and the default of 10 this sleeps up to 10 ms, with 4 left up to 4. A
        // remainder under 1 ms truncates to 0 and is raised to 1, so the loop does not spin.
        int slice = static_cast<int>(std::min<long long>(left, pollMilliseconds));
        // A signal only cuts the sleep short; the next turn works out the time left afresh.
        if (poll(&fd, 1, std::max(slice, 1)) < 0 && errno != EINTR) return false;
    }
}

int X11Connection::fileDescriptor() const {
    return ConnectionNumber(display_);
}

}  // namespace zelvaret::x11
