#pragma once

#include "platform/Clock.h"

namespace zelvaret {

// The system's wall clock in the user's time zone, to the millisecond.
class RealClock final : public Clock {
  public:
    LocalDateTime now() const override;
};

}  // namespace zelvaret
