#pragma once

#include "engine/EngineContext.h"
#include "engine/EventRunner.h"
#include "engine/MultiRunner.h"
#include "engine/TaskRunner.h"
#include "engine/TerminationQueue.h"
#include "scheduler/RecordRunners.h"

namespace zelvaret {

// The runners the due check, Run Now and the start-up run list hand records
// to, over one termination queue.
class Runners final : public RecordRunners {
  public:
    Runners(const EngineContext& context, TerminationQueue& queue,
            MultiRunner::ClockRefresh refreshClock)
        : events_(context, queue),
          tasks_(context),
          multis_(context, events_, tasks_, queue, std::move(refreshClock)) {}

    void runEvent() override { events_.run(); }
    void runTask() override { tasks_.run(); }
    void runMulti() override { multis_.run(); }

  private:
    EventRunner events_;
    TaskRunner tasks_;
    MultiRunner multis_;
};

}  // namespace zelvaret
