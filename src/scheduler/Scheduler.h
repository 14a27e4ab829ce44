#pragma once

#include "core/AppState.h"
#include "core/Host.h"
#include "log/DateTimeText.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "scheduler/ClockDisplay.h"
#include "scheduler/DueCheck.h"
#include "scheduler/RecordRunners.h"
#include "scheduler/ScheduleIndex.h"
#include "scheduler/SchedulerTick.h"
#include "scheduler/TickDriver.h"

namespace zelvaret {

// What the scheduler is built from; everything is owned elsewhere and must
// outlive it.
struct SchedulerParts {
    AppState& state;
    const Clock& clock;
    EventPump& pump;
    Timers& timers;
    Platform& platform;
    Host& host;
    RecordRunners& runners;
    QueueService& queue;
    const DateTimeText& formats;
    ClockDisplay::Show showClock;  // writes the clock box
};

// The scheduler as the main window uses it: the tick on its timer, the due
// check with its schedule index, and the clock box. The window starts it when
// it loads and stops it when it unloads.
class Scheduler {
  public:
    explicit Scheduler(SchedulerParts parts);

    void start() { driver_.start(); }
    void stop() { driver_.stop(); }
    bool running() const { return driver_.running(); }
    // "CheckFreq" changed (Timer Options): the next tick follows the new interval.
    void intervalChanged() {
        if (driver_.running()) driver_.start();
    }
    // The clock refresh that the Multi runner calls while it waits.
    void refreshClock() { clock_.refresh(); }

    ClockDisplay& clockDisplay() { return clock_; }
    ScheduleIndex& schedules() { return index_; }
    SchedulerTick& tick() { return tick_; }

  private:
    AppState& state_;
    ScheduleIndex index_;
    DueCheck dueCheck_;
    ClockDisplay clock_;
    SchedulerTick tick_;
    TickDriver driver_;
};

}  // namespace zelvaret
