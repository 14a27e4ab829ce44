#pragma once

#include <chrono>

#include "platform/Error.h"
#include "platform/KeyStroke.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Windows.h"

namespace zelvaret::x11 {

// Types key sequences with XTest into the window that has the focus, each
// character exactly, whatever the layout, the held keys and Caps Lock:
//
// 1. The keyboard map is read afresh. Characters it lacks, and characters it
//    has only as dead keys (which type nothing by themselves), are bound to
//    spare keycodes as the characters themselves.
// 2. Modifier keys the user holds are released and Caps Lock, Num Lock and a
//    latched modifier are cleared, so that only our modifiers count. When
//    there is something to bind, the typer waits until the focused program
//    has read every key sent to it so far (see 4.), then binds all of it at
//    once (each change makes every client fetch the map again): a program
//    that reads its map for the first key it gets, the key the user holds,
//    would miss a change made meanwhile and lose the bound characters.
// 3. Each key is pressed and released at once in the group and with the
//    modifiers that select its level, then the server is synced.
// 4. The held keys, the locks and the group are put back, and the typer waits
//    until the focused program has read the keys: a _NET_WM_PING round trip,
//    or a short fixed delay for programs that do not answer pings.
// 5. Only then are the spare keycodes unbound: a program translates keys
//    with the map it has when it reads them, not when they were sent.
//
// More distinct missing characters than spare keycodes are typed in rounds,
// each one bound, typed, waited for and unbound.
class X11KeyTyper {
  public:
    X11KeyTyper(X11Connection& connection, X11Windows& windows)
        : x_(connection), windows_(windows) {}

    // Fails with number 5 when the sequence holds a key this desktop cannot
    // type, or when the server lacks XTEST or XKEYBOARD.
    Status type(const KeySequence& keys, std::chrono::milliseconds timeout);

    // The wait for programs that do not answer _NET_WM_PING.
    static constexpr std::chrono::milliseconds kNoPingDelay{150};

  private:
    // Waits until the client that has the focus has read its events.
    void waitUntilProcessed(Window client, std::chrono::milliseconds timeout);

    X11Connection& x_;
    X11Windows& windows_;
};

}  // namespace zelvaret::x11
