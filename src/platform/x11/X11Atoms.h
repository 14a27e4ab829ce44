#pragma once

#include <array>

#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// The atoms the backend uses, interned in one round trip.
struct Atoms {
    Atom utf8String = 0;
    Atom wmState = 0;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    Atom wmChangeState = 0;
    Atom netSupported = 0;
    Atom netSupportingWmCheck = 0;
    Atom netClientList = 0;
    Atom netClientListStacking = 0;
    Atom netActiveWindow = 0;
    Atom netWmName = 0;
    Atom netWmPid = 0;
    Atom netWmPing = 0;
    Atom netWmState = 0;
    Atom netWmStateHidden = 0;
    Atom netWmStateAbove = 0;
    Atom netWmStateDemandsAttention = 0;
    Atom netWmStateMaximizedVert = 0;
    Atom netWmStateMaximizedHorz = 0;
    Atom netWmUserTime = 0;
    Atom netFrameExtents = 0;
    Atom netRequestFrameExtents = 0;
    Atom netWmWindowType = 0;
    // The window types of application windows.
    Atom netWmWindowTypeNormal = 0;
    Atom netWmWindowTypeDialog = 0;
    // The window types of everything else a desktop shows: panels, menus,
    // tool palettes, splash screens, tooltips, notifications.
    std::array<Atom, 12> netWmWindowTypesOther{};

    // Interns every atom above on the display; false when the server refused.
    bool intern(Display* display);
};

}  // namespace zelvaret::x11
