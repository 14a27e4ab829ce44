/*
 * Checks when TickDriver fires, on simulated time, so that twenty seconds of ticks need no real
 * waiting. The delay calculation is first tested alone as a function of millisecond and interval.
 * A running driver is then watched from several starting phases, and finally with a tick that
 * itself waits while later ticks arrive inside it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/WaitSeconds.h"
#include "platform/SimulatedTime.h"
#include "scheduler/TickDriver.h"

namespace zelvaret {
namespace {

TEST(TickDriver, DelayAimsJustAfterTheNextSecondWithinTheInterval) {
    struct Case {
        int millisecond;
        int interval;
        int delay;
    };
    // The delay is the smaller of the interval and the time to 2 ms past the next second. At 800
    // with interval 250 that point is 1002 - 800 = 202 ms away, so 202 wins; at 252 it is 750
    // away, so the interval wins. An interval of 50 is raised to 100, and one of 5000 still gives
    // 1000, because each second needs its tick.
    const std::vector<Case> cases = {
        {0, 250, 2},     {2, 250, 250}, {252, 250, 250}, {752, 250, 250},  {800, 250, 202},
        {999, 250, 3},   {1, 250, 1},   {2, 1000, 1000}, {500, 1000, 502}, {2, 300, 300},
        {902, 300, 100}, {0, 50, 2},    {2, 50, 100},    {2, 5000, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickDriver::delayToNextTick(c.millisecond, c.interval), c.delay)
            << c.millisecond << " ms, interval " << c.interval;
}

// Every second gets a tick a few milliseconds after it begins, and no gap
// between ticks is longer than the interval, from any starting phase.
TEST(TickDriver, TicksAreAlignedToSecondsAndNeverFurtherApartThanTheInterval) {
    // No interval here is below 100, the shortest the driver uses, so the gap check can compare
    // with the interval itself.
    for (int interval : {100, 250, 333, 700, 1000}) {
        for (int startMs : {0, 1, 2, 3, 499, 998, 999}) {
            SimulatedTime time({2026, 1, 5, 9, 0, 0, startMs, 2});
            std::vector<std::int64_t> at;
            TickDriver driver(
                time, time, [interval] { return interval; },
                [&] { at.push_back(time.elapsedMilliseconds()); });
            driver.start();
            time.runFor(20'000);
            ASSERT_FALSE(at.empty());
            // Wall time reaches at most 20,000 + 999 ms, which is index 20, so 22 slots are
            // enough.
            std::vector<bool> secondSeen(22, false);
            // Starting from zero makes the wait before the first tick count as a gap too.
            std::int64_t previous = 0;
            for (std::int64_t t : at) {
                EXPECT_LE(t - previous, interval) << interval << "/" << startMs;
                previous = t;
                const std::int64_t wall = t + startMs;  // milliseconds since 09:00:00.000
                if (wall % 1000 >= TickDriver::kPhaseMilliseconds &&
                    wall % 1000 < TickDriver::kPhaseMilliseconds + 1)
                    secondSeen[static_cast<std::size_t>(wall / 1000)] = true;
            }
            // Second 0 is left out because a start at 3 ms or later has already missed its mark,
            // and second 20 because a start at 0 or 1 ms ends before reaching it.
            for (int s = 1; s < 20; ++s)
                EXPECT_TRUE(secondSeen[static_cast<std::size_t>(s)])
                    << "no tick just after second " << s << ", interval " << interval << ", start "
                    << startMs;
        }
    }
}

TEST(TickDriver, KeepsTickingWhileATickWaitsAndStopsWhenStopped) {
    SimulatedTime time({2026, 1, 5, 9, 0, 0, 0, 2});
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    // The callback has to stop the driver that owns it, but is created before that driver exists,
    // so it goes through a pointer filled in before start.
    TickDriver* self = nullptr;
    TickDriver driver(
        time, time, [] { return 250; },
        [&] {
            ++ticks;
            ++depth;
            deepest = std::max(deepest, depth);
            if (ticks == 1) waitSeconds(3, time, time);  // a long run inside the first tick
            if (ticks == 30) self->stop();
            --depth;
        });
    self = &driver;
    driver.start();
    time.runFor(3'500);
    EXPECT_GE(ticks, 13);  // about four a second inside the wait
    // Later ticks run nested in the waiting first one, but each returns at once, so the depth
    // never passes two.
    EXPECT_EQ(deepest, 2);
    // Ten more seconds would bring about forty ticks; the count must stay at the one that called
    // stop.
    time.runFor(10'000);
    EXPECT_EQ(ticks, 30);
    EXPECT_FALSE(driver.running());
    EXPECT_EQ(time.activeTimerCount(), 0);
}

}  // namespace
}  // namespace zelvaret
