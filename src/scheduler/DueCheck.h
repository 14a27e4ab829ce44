#pragma once

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Platform.h"
#include "scheduler/RecordRunners.h"
#include "scheduler/ScheduleIndex.h"

namespace zelvaret {

// Everything the due check works with, owned elsewhere.
struct DueCheckContext {
    AppState& state;
    const Clock& clock;
    EventPump& pump;
    Platform& platform;
    Host& host;
    RecordRunners& runners;
    ScheduleIndex& schedules;
};

// The due check: finds the first enabled row whose schedule matches the
// current second, nudges the pointer, asks the record's confirmation when it
// wants one, hands the row to its runner, and waits one second. EditInProgress
// is on from its start until that wait is over, so ticks that arrive during
// the run (they do: every wait processes events) start no second due check.
//
// With "YieldToOthers" 1 (or 2 while the termination queue is active) the
// rows are tested one after the other with pending events processed after
// each row that is not due; otherwise the schedule index answers at once.
// Both give the same row.
class DueCheck {
  public:
    explicit DueCheck(DueCheckContext context) : c_(context) {}

    // weekday: the one the tick stored, 1 Sunday .. 7 Saturday.
    void run(int weekday);

    // Moves the pointer 20 pixels right (left near the right edge) and down
    // (up near the bottom edge) of the rectangle it is confined to.
    static Point nudged(Point position, const Rect& confinement);

  private:
    bool yielding() const;
    std::optional<int> scanYielding(int weekday);
    void nudgePointer();
    void dispatch(int row);

    DueCheckContext c_;
};

}  // namespace zelvaret
