/*
 * Opens, services and closes one client connection to a Wayland compositor. open() binds the
 * globals as the registry announces them and needs two round trips before the window list is
 * filled, while probe() uses a short-lived connection that binds nothing but the registry. At
 * start both wait through roundtripWithin(), so a silent compositor costs a bounded time. Later
 * waitFor() and dispatchPending() go through dispatchFor(), which pairs each prepared read with a
 * read or a cancel. The bound objects belong to the display, so the display goes last.
 */
#include "platform/wayland/WaylandConnection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/wayland/ToplevelList.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace zelvaret::wayland {

namespace {

// The newest versions this client knows: version 3 of the toplevel
// manager tells which window a dialog belongs to.
constexpr std::uint32_t kToplevelVersion = 3;
// A plain bind is enough here: the seat gets no listener in this code and is handed on through
// seat() for requests that name one.
constexpr std::uint32_t kSeatVersion = 1;

// open() fails with number 5 throughout, the number typing uses for a broken connection.
Error connectionError(const std::string& what) {
    return Error{5, what};
}

// The caller owns the display and must disconnect it. Null means failure, with the reason in
// errno.
wl_display* connectTo(const std::string& displayName) {
    return wl_display_connect(displayName.empty() ? nullptr : displayName.c_str());
}

// Only notes which globals exist (the probe binds nothing).
void noteGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    auto* globals = static_cast<WaylandGlobals*>(data);
    // As a string_view, so that == compares the characters and not the pointers.
    const std::string_view name = interface;
    if (name == wl_seat_interface.name) globals->seat = true;
    if (name == zwlr_foreign_toplevel_manager_v1_interface.name) globals->toplevelManager = true;
    if (name == zwp_virtual_keyboard_manager_v1_interface.name)
        globals->virtualKeyboardManager = true;
}

// The listener needs this entry although nothing is done: libwayland aborts when an event meets a
// null handler.
void ignoreGlobalRemove(void*, wl_registry*, std::uint32_t) {}

// How long the start waits for a compositor's answer: one that does not
// answer must not hang the program.
constexpr int kAnswerTimeoutMs = 2000;

// data points to the local flag of roundtripWithin(), so this may run only while that call is
// waiting.
void noteDone(void* data, wl_callback* callback, std::uint32_t) {
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}

// wl_display_roundtrip with a time limit: true once the compositor has
// answered everything sent before (and we have handled its events).
bool roundtripWithin(wl_display* display, int timeoutMs) {
    static const wl_callback_listener listener{noteDone};
    bool done = false;
    // The compositor handles requests in order, so this callback fires after the answers to what
    // was sent before it.
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &done);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done) {
        // A read can be prepared only when the queue is empty. Without dispatching first, poll
        // could wait for an answer that has already been read in.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) return false;
        }
        // The dispatch above may have delivered the answer. The prepared read must then be given
        // back, since other readers of the display would wait for it.
        if (done) {
            wl_display_cancel_read(display);
            break;
        }
        // Without the flush the sync request could stay in our buffer until the time runs out.
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        // The time left is tested before poll, because a negative timeout would make poll wait
        // without end. After false the callback still points to done on this stack, so the caller
        // must disconnect without dispatching again, as both callers do.
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0) {
            wl_display_cancel_read(display);
            return false;  // the callback stays with the connection, which goes
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

}  // namespace

WaylandGlobals WaylandConnection::probe(const std::string& displayName) {
    WaylandGlobals globals;
    wl_display* display = connectTo(displayName);
    if (!display) return globals;
    static const wl_registry_listener listener{noteGlobal, ignoreGlobalRemove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &globals);
    // A compositor that stopped answering halfway counts as offering nothing, even if some globals
    // were noted.
    if (!roundtripWithin(display, kAnswerTimeoutMs)) globals = {};
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals;
}

Result<std::unique_ptr<WaylandConnection>> WaylandConnection::open(const std::string& displayName) {
    // From here on the destructor cleans up at each early return, whatever has been set so far.
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection());
    connection->display_ = connectTo(displayName);
    if (!connection->display_) {
        return connectionError("Cannot connect to the Wayland compositor: " +
                               std::string(std::strerror(errno)));
    }
    static const wl_registry_listener listener{&WaylandConnection::onGlobal,
                                               &WaylandConnection::onGlobalRemove};
    connection->registry_ = wl_display_get_registry(connection->display_);
    wl_registry_add_listener(connection->registry_, &listener, connection.get());
    // The first round trip brings the globals, the second the windows that
    // are open already (and the seat's first events).
    if (!roundtripWithin(connection->display_, kAnswerTimeoutMs) ||
        !roundtripWithin(connection->display_, kAnswerTimeoutMs))
        return connectionError("The Wayland compositor did not answer");
    // Only after both round trips, because the windows already open arrive with the second one.
    if (connection->toplevels_) connection->toplevels_->markInitialListDone();
    if (!connection->seat_) return connectionError("The Wayland compositor offers no seat");
    if (!connection->toplevelManager_ || !connection->keyboardManager_) {
        return connectionError(
            "The Wayland compositor offers no window list (wlr foreign toplevel management) "
            "or no virtual keyboard");
    }
    return connection;
}

// Also runs for a connection that open() gave up halfway, hence the null checks. The destroy
// requests are only buffered, so they are flushed before the disconnect.
WaylandConnection::~WaylandConnection() {
    toplevels_.reset();  // it stops and destroys the toplevel manager
    if (keyboardManager_) zwp_virtual_keyboard_manager_v1_destroy(keyboardManager_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) {
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
}

// The checks for null keep the first global of each kind, so a second seat is not bound. Binding
// above the offered version is a protocol error, which std::min prevents: a toplevel manager
// offered at version 2 is bound at 2, one offered at 4 is bound at 3.
void WaylandConnection::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    const std::string_view which = interface;
    if (which == wl_seat_interface.name && !self->seat_) {
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(
            registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    } else if (which == zwlr_foreign_toplevel_manager_v1_interface.name &&
               !self->toplevelManager_) {
        self->toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min(version, kToplevelVersion)));
        // Made together with the manager, before further events are handled, so that the list is
        // there when windows are announced.
        self->toplevels_ = std::make_unique<ToplevelList>(self->toplevelManager_);
    } else if (which == zwp_virtual_keyboard_manager_v1_interface.name &&
               !self->keyboardManager_) {
        self->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// Objects bound from a withdrawn global are kept until the destructor.
void WaylandConnection::onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

// An error on a wl_display is final, so a connection that has failed this way stays broken.
bool WaylandConnection::broken() const {
    return !display_ || wl_display_get_error(display_) != 0;
}

int WaylandConnection::fileDescriptor() const {
    return display_ ? wl_display_get_fd(display_) : -1;
}

// The result is dropped; who needs to know asks broken() afterwards, as
// WaylandDesktopPlatform::ready() does.
void WaylandConnection::dispatchPending() {
    (void)dispatchFor(std::chrono::milliseconds(0));
}

// Has no time limit, unlike roundtripWithin(): it blocks until the compositor answers or the
// connection fails.
bool WaylandConnection::roundtrip() {
    return !broken() && wl_display_roundtrip(display_) >= 0;
}

// True also when nothing arrived in time; false means the connection failed.
bool WaylandConnection::dispatchFor(std::chrono::milliseconds timeout) {
    if (broken()) return false;
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) return false;
    }
    // EAGAIN means the socket is full: the rest stays buffered for a later flush, and reading goes
    // on meanwhile.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        return false;
    }
    pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(timeout.count()));
    if (polled > 0) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        wl_display_cancel_read(display_);
    }
    return wl_display_dispatch_pending(display_) >= 0;
}

// Events that have already arrived are handled before done() is first asked. The wait then runs in
// slices of at most 50 ms, and done() is asked after each: with 1000 ms allowed and 980 ms gone,
// the last slice is 20 ms.
bool WaylandConnection::waitFor(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    dispatchPending();
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (!dispatchFor(std::min(left, std::chrono::milliseconds(50)))) return false;
    }
    return true;
}

}  // namespace zelvaret::wayland
