#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Error.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace zelvaret::wayland {

class ToplevelList;

// The globals of the compositor the backend needs.
struct WaylandGlobals {
    bool seat = false;
    bool toplevelManager = false;
    bool virtualKeyboardManager = false;
    bool both() const { return toplevelManager && virtualKeyboardManager; }
};

// Our connection to the Wayland compositor with the seat, the foreign-toplevel
// manager (and the window list it fills) and the virtual-keyboard manager.
class WaylandConnection {
  public:
    // displayName empty: $WAYLAND_DISPLAY (else "wayland-0"). Fails when there
    // is no compositor there or it lacks a seat or one of the two protocols.
    static Result<std::unique_ptr<WaylandConnection>> open(const std::string& displayName = {});
    // Which of the needed globals the compositor at displayName offers
    // (nothing at all when there is no compositor).
    static WaylandGlobals probe(const std::string& displayName = {});
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboardManager_; }
    ToplevelList& toplevels() { return *toplevels_; }

    // True once the connection failed; nothing works any more then.
    bool broken() const;
    int fileDescriptor() const;
    // Handles the events that have arrived, without waiting.
    void dispatchPending();
    // Sends our requests and waits until the compositor has handled them and
    // we have handled every event it sent before its answer.
    bool roundtrip();
    // Handles events until done() holds or the timeout passes; done() is
    // asked first. False on timeout or a broken connection.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  private:
    WaylandConnection() = default;
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    // Reads and handles what arrives within the timeout.
    bool dispatchFor(std::chrono::milliseconds timeout);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    std::unique_ptr<ToplevelList> toplevels_;
};

}  // namespace zelvaret::wayland
