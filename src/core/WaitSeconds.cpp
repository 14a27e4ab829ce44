#include "core/WaitSeconds.h"

#include <algorithm>
#include <cmath>

namespace zelvaret {

void WaitSeconds(double seconds, const Clock& clock, EventPump& pump) {
    if (!(seconds > 0)) return;
    constexpr double kDay = 86400.0;
    double start = clock.now().exactSecondsSinceMidnight();
    for (;;) {
        double now = clock.now().exactSecondsSinceMidnight();
        if (now < start) start -= kDay;  // midnight has passed
        double remaining = seconds - (now - start);
        if (remaining <= 0) return;
        // Sleep in slices of at most 50 ms so a clock change is noticed soon.
        int sliceMs = static_cast<int>(std::ceil(std::min(remaining, 0.05) * 1000.0));
        pump.waitForEvents(std::max(sliceMs, 1));
    }
}

}  // namespace zelvaret
