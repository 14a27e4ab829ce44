#pragma once

#include <cstdint>
#include <functional>

namespace zelvaret {

using TimerId = std::uint64_t;

// Single-shot timers delivered by the event pump. A callback may start new
// timers (that is how a repeating tick re-arms itself) and may run nested
// inside another callback's wait.
class Timers {
  public:
    virtual ~Timers() = default;
    virtual TimerId startTimer(int milliseconds, std::function<void()> callback) = 0;
    virtual void cancelTimer(TimerId id) = 0;
};

}  // namespace zelvaret
