#pragma once

#include <string>

#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// Collects the X errors of one display while it lives, instead of letting
// Xlib's default handler end the program. Traps nest; the innermost trap of a
// display gets its errors. Errors of our displays outside any trap are
// counted and dropped; errors of other displays go to the handler that was
// installed before ours.
//
// Requests are asynchronous: call failed() (which syncs) to learn whether
// anything sent since the trap began has failed.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to process everything sent so far, then tells
    // whether any of it failed.
    bool failed();
    // The same without the round trip: only errors already received.
    bool failedSoFar() const { return errors_ > 0; }
    // "BadWindow in X_GetProperty" for the first error, empty when none.
    std::string description() const;
    int errorCode() const { return first_.error_code; }

    // Installs the process-wide handlers once (done by X11Connection::open).
    static void installHandlers();
    // Marks a display as ours: its errors never reach another handler.
    static void adopt(Display* display);
    static void release(Display* display);
    // True once the connection of the display broke (I/O error).
    static bool connectionBroken(Display* display);

  private:
    friend int handleXError(Display*, XErrorEvent*);
    Display* display_;
    ErrorTrap* outer_;
    int errors_ = 0;
    XErrorEvent first_{};
};

}  // namespace zelvaret::x11
