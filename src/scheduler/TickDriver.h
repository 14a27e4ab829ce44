#pragma once

#include <functional>

#include "platform/Clock.h"
#include "platform/Timers.h"

namespace zelvaret {

// Drives the tick from single-shot timers.
//
// Each timeout arms the next timer before it runs the tick, so the tick keeps
// arriving while the current one waits inside a run or under an open message
// box (a timer is never delivered again while its own callback is on the
// stack, so a re-armed one is needed).
//
// The gaps follow the wall clock: the next tick falls kPhaseMilliseconds after
// the next second boundary, or after "CheckFreq" milliseconds if that comes
// first. So every second is looked at just after it begins, whatever the
// interval, and no gap is longer than the interval.
class TickDriver {
  public:
    static constexpr int kPhaseMilliseconds = 2;

    // interval: read at every re-arm ("CheckFreq", held to 100..1000).
    TickDriver(Timers& timers, const Clock& clock, std::function<int()> interval,
               std::function<void()> onTick);
    ~TickDriver();
    TickDriver(const TickDriver&) = delete;
    TickDriver& operator=(const TickDriver&) = delete;

    // Arms the first tick; start() on a running driver re-times it (a changed interval).
    void start();
    void stop();
    bool running() const { return running_; }

    // The wait from a moment millisecond (0..999) into a second to the next tick.
    static int delayToNextTick(int millisecond, int interval);

  private:
    void arm();
    void fire();

    Timers& timers_;
    const Clock& clock_;
    std::function<int()> interval_;
    std::function<void()> onTick_;
    bool running_ = false;
    bool armed_ = false;
    TimerId pending_ = 0;
};

}  // namespace zelvaret
