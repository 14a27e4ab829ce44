/*
 * Keeps a chain of single-shot timers going: start() arms the first, and fire() arms the next one
 * before calling the tick. running_ decides whether the chain goes on, while armed_ tells whether
 * pending_ names a timer that can still be cancelled.
 */
#include "scheduler/TickDriver.h"

#include <algorithm>

namespace zelvaret {

namespace {

constexpr int kShortestInterval = 100;
constexpr int kLongestInterval = 1000;

}  // namespace

TickDriver::TickDriver(Timers& timers, const Clock& clock, std::function<int()> interval,
                       std::function<void()> onTick)
    : timers_(timers), clock_(clock), interval_(std::move(interval)), onTick_(std::move(onTick)) {}

TickDriver::~TickDriver() {
    stop();
}

int TickDriver::delayToNextTick(int millisecond, int interval) {
    interval = std::clamp(interval, kShortestInterval, kLongestInterval);
    millisecond = std::clamp(millisecond, 0, 999);
    // With an interval of 250, 300 into the second gives min(250, 702) = 250, while 950 gives
    // min(250, 52) = 52.
    const int toAlignedPoint = millisecond < kPhaseMilliseconds
                                   ? kPhaseMilliseconds - millisecond
                                   : 1000 - millisecond + kPhaseMilliseconds;
    return std::max(1, std::min(interval, toAlignedPoint));
}

void TickDriver::arm() {
    const int delay = delayToNextTick(clock_.now().millisecond, interval_());
    pending_ = timers_.startTimer(delay, [this] { fire(); });
    armed_ = true;
}

void TickDriver::fire() {
    // This timer has gone off, so stop() or start() must not cancel its id.
    armed_ = false;
    if (!running_) return;
    arm();  // before the tick, so that ticks keep arriving while it waits
    onTick_();
}

void TickDriver::start() {
    if (armed_) timers_.cancelTimer(pending_);
    armed_ = false;
    running_ = true;
    arm();
}

void TickDriver::stop() {
    running_ = false;
    if (armed_) timers_.cancelTimer(pending_);
    armed_ = false;
}

}  // namespace zelvaret
