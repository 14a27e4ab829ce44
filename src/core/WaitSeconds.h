#pragma once

#include "platform/Clock.h"
#include "platform/EventPump.h"

namespace zelvaret {

// Waits the given seconds (fractions allowed) while events keep being
// processed, so timers fire and the window stays responsive. Returns at once
// for 0 or less. The wait follows the time of day and survives midnight: a
// reading below the start means a new day has begun.
void waitSeconds(double seconds, const Clock& clock, EventPump& pump);

}  // namespace zelvaret
