/*
 * Wires the scheduler's members together so that each timer tick reaches the due check and the
 * clock display.
 */
#include "scheduler/Scheduler.h"

namespace zelvaret {

// Members are built in their declared order, so index_ exists before dueCheck_ refers to it, and
// tick_ before driver_ can call it. The lambdas hold this, so the object must stay where it is.
Scheduler::Scheduler(SchedulerParts parts)
    : state_(parts.state),
      index_(parts.state.table),
      dueCheck_({parts.state, parts.clock, parts.pump, parts.platform, parts.host, parts.runners,
                 index_}),
      clock_(parts.clock, parts.formats, std::move(parts.showClock)),
      tick_(parts.state, parts.clock, parts.pump, parts.platform, dueCheck_, parts.queue,
            [this] { clock_.refresh(); }),
      driver_(
          parts.timers, parts.clock, [this] { return state_.settings.checkFreq; },
          [this] { tick_.tick(); }) {}

}  // namespace zelvaret
