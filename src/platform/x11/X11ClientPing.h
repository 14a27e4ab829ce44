#pragma once

#include <chrono>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Windows.h"

namespace zelvaret::x11 {

// Whether the client of a window answers _NET_WM_PING.
bool answersPing(X11Windows& windows, X11Connection& x, Window client);

// Sends the client a _NET_WM_PING and waits (up to timeout) for its answer,
// which it sends once it has read every event queued before the ping. False
// when it did not answer in time or the ping could not be sent.
bool pingClient(X11Connection& x, Window client, std::chrono::milliseconds timeout);

}  // namespace zelvaret::x11
