#pragma once

#include "platform/EventPump.h"

namespace zelvaret {

// The event pump of the Qt program: pending events are handled by the
// application's event dispatcher, and a wait sleeps in the dispatcher until an
// event arrives or a precise timer wakes it.
class QtEventPump : public EventPump {
  public:
    void processPendingEvents() override;
    void waitForEvents(int maxMilliseconds) override;
};

}  // namespace zelvaret
