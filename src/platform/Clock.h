#pragma once

#include "platform/LocalDateTime.h"

namespace zelvaret {

// The one source of the current local date and time. The real clock reads the
// system time in the user's time zone; the simulated one is moved by the tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

}  // namespace zelvaret
