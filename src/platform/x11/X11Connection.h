#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// What the X server and the window manager offer, detected when the
// connection is made (the window manager part again on refreshWindowManager).
struct Capabilities {
    bool xtest = false;
    bool xres = false;
    bool xkb = false;
    bool windowManager = false;   // an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK)
    std::vector<Atom> supported;  // the window manager's _NET_SUPPORTED list

    bool supports(Atom atom) const;
};

// One Xlib connection of the backend: the display, the atoms, the
// capabilities and the queue of events that arrive for it. X errors never end
// the program: they are collected by an ErrorTrap (X11ErrorTrap.h), and a
// broken connection makes every later operation fail with a value.
class X11Connection {
  public:
    // Opens the display named by displayName (empty: $DISPLAY). Fails with a
    // message naming the display when there is none to connect to.
    static Result<std::unique_ptr<X11Connection>> open(const std::string& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    int screen() const { return screen_; }
    const Atoms& atoms() const { return atoms_; }
    const Capabilities& capabilities() const { return capabilities_; }
    // True once the server went away; every operation then fails.
    bool broken() const;

    // Re-reads whether a window manager runs and what it supports; cheap
    // when nothing changed (one property read).
    void refreshWindowManager();
    // A message naming what is missing for typing keys, empty when all is there.
    std::string missingForTyping() const;

    // Events of our own connection, for the observers that want them (the
    // launch tracker, the ping wait). Handlers run inside pumpEvents and
    // waitFor.
    using EventHandler = std::function<void(const XEvent&)>;
    int addEventHandler(EventHandler handler);
    void removeEventHandler(int id);
    // Reads and dispatches every event that has arrived, without blocking.
    void pumpEvents();
    // Dispatches events until done() is true or the timeout passes; true
    // when done() became true. Blocks in poll() on the connection between
    // events and wakes at least every pollMilliseconds to ask done() again.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                 int pollMilliseconds = 10);
    // The file descriptor of the connection (for an event-loop watcher).
    int fileDescriptor() const;

    // A unique number for a round trip that expects an answer (ping serials).
    long nextSerial() { return ++serial_; }

  private:
    X11Connection(Display* display);
    void detectCapabilities();
    void dispatch(const XEvent& event);

    Display* display_ = nullptr;
    Window root_ = 0;
    int screen_ = 0;
    Atoms atoms_{};
    Capabilities capabilities_{};
    Window wmCheckWindow_ = 0;
    long serial_ = 0;
    int nextHandlerId_ = 1;
    std::vector<std::pair<int, EventHandler>> handlers_;
};

}  // namespace zelvaret::x11
