#pragma once

#include <functional>

#include "engine/AlarmController.h"
#include "engine/EngineContext.h"
#include "engine/Runners.h"
#include "engine/TerminationQueue.h"

namespace zelvaret {

// The execution engine as the program wires it: one context, one termination
// queue and the runners over them, living for the whole run. The tick gets
// runners() and queue() (its QueueService); the alarm and queue windows get
// their presenters' inputs from here.
class Engine {
  public:
    using ClockRefresh = MultiRunner::ClockRefresh;

    Engine(AppState& state, Platform& platform, const Clock& clock, EventPump& pump, Host& host,
           ActivityLog& log, ClockRefresh refreshClock)
        : context_{state, platform, clock, pump, host, log},
          queue_(context_),
          runners_(context_, queue_, std::move(refreshClock)) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineContext& context() const { return context_; }
    TerminationQueue& queue() { return queue_; }
    RecordRunners& runners() { return runners_; }

  private:
    EngineContext context_;
    TerminationQueue queue_;
    Runners runners_;
};

}  // namespace zelvaret
