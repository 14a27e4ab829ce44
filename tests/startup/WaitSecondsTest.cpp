#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/WaitSeconds.h"

namespace zelvaret {
namespace {

// A clock that only moves when the pump sleeps; counts milliseconds from the
// start of its first day.
class FakeClock : public Clock {
  public:
    explicit FakeClock(long long startMs) : ms_(startMs) {}
    LocalDateTime now() const override {
        long long inDay = ms_ % 86'400'000;
        LocalDateTime t;
        t.day = 1 + static_cast<int>(ms_ / 86'400'000);
        t.hour = static_cast<int>(inDay / 3'600'000);
        t.minute = static_cast<int>(inDay / 60'000 % 60);
        t.second = static_cast<int>(inDay / 1000 % 60);
        t.millisecond = static_cast<int>(inDay % 1000);
        return t;
    }
    void advance(long long ms) { ms_ += ms; }
    long long ms() const { return ms_; }

  private:
    long long ms_;
};

// A pump whose sleeps advance the clock. An "event" may cut a sleep short.
class FakePump : public EventPump {
  public:
    explicit FakePump(FakeClock& clock) : clock_(clock) {}
    void processPendingEvents() override { ++processed; }
    void waitForEvents(int maxMilliseconds) override {
        ++processed;
        sleeps.push_back(maxMilliseconds);
        clock_.advance(std::min(maxMilliseconds, eventEveryMs));
    }

    int processed = 0;
    std::vector<int> sleeps;
    int eventEveryMs = 1 << 30;

  private:
    FakeClock& clock_;
};

constexpr long long at(int h, int m, int s, int ms = 0) {
    return ((h * 60LL + m) * 60 + s) * 1000 + ms;
}

TEST(WaitSeconds, ZeroOrLessReturnsWithoutWaiting) {
    for (double seconds : {0.0, -1.0, -0.001}) {
        FakeClock clock(at(10, 0, 0));
        FakePump pump(clock);
        waitSeconds(seconds, clock, pump);
        EXPECT_EQ(pump.processed, 0) << seconds;
        EXPECT_EQ(clock.ms(), at(10, 0, 0)) << seconds;
    }
}

TEST(WaitSeconds, WaitsTheRequestedTimeWhileProcessingEvents) {
    struct Case {
        long long start;
        double seconds;
        long long expectedEnd;
    };
    const Case cases[] = {
        {at(10, 0, 0), 2.5, at(10, 0, 2, 500)},
        {at(10, 0, 0, 999), 0.001, at(10, 0, 1)},
        {at(23, 59, 59, 500), 2.0, 86'400'000 + at(0, 0, 1, 500)},  // across midnight
        {at(23, 59, 59, 999), 1.0, 86'400'000 + at(0, 0, 0, 999)},
    };
    for (const Case& c : cases) {
        FakeClock clock(c.start);
        FakePump pump(clock);
        waitSeconds(c.seconds, clock, pump);
        EXPECT_EQ(clock.ms(), c.expectedEnd) << c.start << " + " << c.seconds;
        EXPECT_GT(pump.processed, 0);
        // It sleeps in long stretches, never spinning on tiny ones.
        EXPECT_LE(pump.sleeps.size(), static_cast<std::size_t>(c.seconds) + 2);
    }
}

TEST(WaitSeconds, EventsThatEndASleepEarlyDoNotShortenTheWait) {
    FakeClock clock(at(12, 0, 0));
    FakePump pump(clock);
    pump.eventEveryMs = 30;
    waitSeconds(1.0, clock, pump);
    EXPECT_EQ(clock.ms(), at(12, 0, 1));
    EXPECT_EQ(pump.sleeps.back(), 10);  // the last sleep asks only for what is left
}

}  // namespace
}  // namespace zelvaret
