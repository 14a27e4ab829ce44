#pragma once

#include <string>

#include "platform/Platform.h"

namespace zelvaret {

// A Platform on the real desktop, as the program runs it: it tells what
// broke and hands its connection's descriptor to the event loop.
class RealDesktop : public Platform {
  public:
    // Empty while the connection to the desktop is fine; else why it failed
    // or broke.
    virtual std::string connectionError() const = 0;
    // The connection's descriptor for an event-loop watcher (-1 without
    // one): when it is readable, call processPendingEvents().
    virtual int eventFileDescriptor() const = 0;
    virtual void processPendingEvents() = 0;
};

}  // namespace zelvaret
