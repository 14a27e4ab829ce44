#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "platform/SimulatedTime.h"
#include "platform/posix/RealClock.h"

namespace zelvaret {
namespace {

// Sets TZ for one test and puts the old value back.
class TimeZoneGuard {
  public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = ::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneGuard() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::optional<std::string> old_;
};

// Seconds since 1970 that the reading stands for, when read in a zone that
// is offsetSeconds ahead of UTC.
std::int64_t epochSecondsOf(const LocalDateTime& t, std::int64_t offsetSeconds) {
    return SimulatedTime::toEpochMilliseconds(t) / 1000 - offsetSeconds;
}

TEST(RealClock, ReadsLocalTimeInTheUsersZone) {
    struct Case {
        const char* zone;
        std::int64_t offsetSeconds;
    };
    const Case cases[] = {{"UTC0", 0}, {"IST-5:30", 5 * 3600 + 1800}, {"HST10", -10 * 3600}};
    RealClock clock;
    for (const auto& c : cases) {
        TimeZoneGuard zone(c.zone);
        std::int64_t before = ::time(nullptr);
        LocalDateTime now = clock.now();
        std::int64_t after = ::time(nullptr);
        std::int64_t read = epochSecondsOf(now, c.offsetSeconds);
        EXPECT_GE(read, before) << c.zone;
        EXPECT_LE(read, after) << c.zone;
        EXPECT_GE(now.millisecond, 0);
        EXPECT_LT(now.millisecond, 1000);
        // Sunday is 1: the weekday agrees with the calendar of the date read.
        LocalDateTime sameDay =
            SimulatedTime::fromEpochMilliseconds(SimulatedTime::toEpochMilliseconds(now));
        EXPECT_EQ(now.weekday, sameDay.weekday) << c.zone;
    }
}

}  // namespace
}  // namespace zelvaret
