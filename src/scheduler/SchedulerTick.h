#pragma once

#include <functional>

#include "core/AppState.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Platform.h"
#include "scheduler/DueCheck.h"
#include "scheduler/RecordRunners.h"

namespace zelvaret {

// One heartbeat of the scheduler, in this order: store today's weekday,
// service the termination queue while it is active, run the due check unless
// EditInProgress is on, refresh the clock, and with "YieldToOthers" 1 (or 2
// while the queue is active) process pending events and sleep
// (1000 - CheckFreq) / 10 milliseconds.
//
// Ticks nest: one that arrives inside a run (every wait processes events)
// services the queue and refreshes the clock, and finds EditInProgress on.
class SchedulerTick {
  public:
    SchedulerTick(AppState& state, const Clock& clock, EventPump& pump, Platform& platform,
                  DueCheck& dueCheck, QueueService& queue, std::function<void()> refreshClock);

    void tick();

    // The weekday stored by the last tick, 1 Sunday .. 7 Saturday.
    int weekday() const { return weekday_; }

    // The yield sleep, rounded down to whole milliseconds (75 at 250).
    static int yieldSleepMilliseconds(int checkFreq);

  private:
    AppState& state_;
    const Clock& clock_;
    EventPump& pump_;
    Platform& platform_;
    DueCheck& dueCheck_;
    QueueService& queue_;
    std::function<void()> refreshClock_;
    int weekday_ = 1;
};

}  // namespace zelvaret
