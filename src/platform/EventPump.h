#pragma once

namespace zelvaret {

// Processing of pending user-interface events from inside long work. Every wait
// of the program goes through here, so timers keep firing during runs and under
// open message boxes.
class EventPump {
  public:
    virtual ~EventPump() = default;
    // Handles whatever is pending and returns without waiting.
    virtual void processPendingEvents() = 0;
    // Handles pending events, sleeping until an event arrives or at most
    // maxMilliseconds pass. The simulated pump advances its clock instead.
    virtual void waitForEvents(int maxMilliseconds) = 0;
};

}  // namespace zelvaret
