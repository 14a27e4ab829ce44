#include "core/WaitSeconds.h"

#include <algorithm>
#include <cmath>

namespace zelvaret {

namespace {

constexpr long long kMillisecondsPerDay = 86'400'000;
// The longest single sleep: a clock set forward or back is noticed within it.
constexpr long long kLongestSleepMs = 1000;

long long millisecondsSinceMidnight(const Clock& clock) {
    LocalDateTime now = clock.now();
    return now.secondsSinceMidnight() * 1000LL + now.millisecond;
}

}  // namespace

void waitSeconds(double seconds, const Clock& clock, EventPump& pump) {
    if (!(seconds > 0)) return;
    // The clock counts whole milliseconds; so does the wait (at least one).
    const long long wanted = std::max(1LL, std::llround(std::min(seconds, 1e12) * 1000.0));
    long long start = millisecondsSinceMidnight(clock);
    for (;;) {
        pump.processPendingEvents();
        long long now = millisecondsSinceMidnight(clock);
        if (now < start) start -= kMillisecondsPerDay;  // midnight has passed
        long long remaining = wanted - (now - start);
        if (remaining <= 0) return;
        // Sleep until the time is up or an event arrives, never spinning.
        pump.waitForEvents(static_cast<int>(std::min(remaining, kLongestSleepMs)));
    }
}

}  // namespace zelvaret
