/*
 * Runs one scheduler pass, with the flags in the shared AppState read afresh before each step they
 * gate.
 */
#include "scheduler/SchedulerTick.h"

#include <algorithm>

namespace zelvaret {

SchedulerTick::SchedulerTick(AppState& state, const Clock& clock, EventPump& pump,
                             Platform& platform, DueCheck& dueCheck, QueueService& queue,
                             std::function<void()> refreshClock)
    : state_(state),
      clock_(clock),
      pump_(pump),
      platform_(platform),
      dueCheck_(dueCheck),
      queue_(queue),
      refreshClock_(std::move(refreshClock)) {}

int SchedulerTick::yieldSleepMilliseconds(int checkFreq) {
    // An interval over 1000 would give a negative sleep, so it ends at 0; 333 gives 667 / 10 = 66.
    return std::max(0, (1000 - checkFreq) / 10);
}

void SchedulerTick::tick() {
    weekday_ = clock_.now().weekday;
    if (state_.queueActive) queue_.serviceQueue();
    if (!state_.editInProgress) dueCheck_.run(weekday_);
    if (refreshClock_) refreshClock_();
    const int yield = state_.settings.yieldToOthers;
    // queueActive is read again after the due check, so mode 2 follows the queue as it stands by
    // now.
    if (yield == 1 || (yield == 2 && state_.queueActive)) {
        pump_.processPendingEvents();
        platform_.sleepMilliseconds(yieldSleepMilliseconds(state_.settings.checkFreq));
    }
}

}  // namespace zelvaret
