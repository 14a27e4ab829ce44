/*
 * Finds out whether a client has caught up with its events: it sends a message with a fresh serial
 * and dispatches the connection's events until a temporary handler sees that serial return.
 */
#include "platform/x11/X11ClientPing.h"

#include "platform/x11/X11ErrorTrap.h"

namespace zelvaret::x11 {

bool answersPing(X11Windows& windows, X11Connection& x, Window client) {
    return client != 0 && windows.hasProtocol(client, x.atoms().netWmPing);
}

bool pingClient(X11Connection& x, Window client, std::chrono::milliseconds timeout) {
    const Atoms& atoms = x.atoms();
    // The client answers by sending the message back to the root window
    // once it has read every event queued before it.
    const long serial = x.nextSerial();
    bool answered = false;
    int handler = x.addEventHandler([&](const XEvent& event) {
        const XClientMessageEvent& m = event.xclient;
        // The serial tells this answer from a late one to an earlier ping that timed out.
        if (event.type == ClientMessage && m.message_type == atoms.wmProtocols &&
            static_cast<Atom>(m.data.l[0]) == atoms.netWmPing && m.data.l[1] == serial) {
            answered = true;
        }
    });
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = client;
    ping.xclient.message_type = atoms.wmProtocols;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(atoms.netWmPing);
    ping.xclient.data.l[1] = serial;
    ping.xclient.data.l[2] = static_cast<long>(client);
    {
        ErrorTrap trap(x.display());
        XSendEvent(x.display(), client, False, NoEventMask, &ping);
        // The sync in failed() brings in the error for a window that is gone, which then costs one
        // round trip, not the whole timeout.
        if (!trap.failed()) x.waitFor([&] { return answered; }, timeout);
    }
    // The handler refers to locals of this call.
    x.removeEventHandler(handler);
    return answered;
}

}  // namespace zelvaret::x11
