/*
 * Checks a virtual clock that keeps a calendar date, runs timers and performs background events
 * without real waiting. Time moves only when a test sleeps, waits or runs the clock forward, so
 * firing times can be compared to the millisecond. Sleeping lets background events happen but
 * holds timers back until events are processed, while waiting and running deliver both. Callbacks
 * may start or cancel timers and may wait themselves, so several tests count how deeply the calls
 * nest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SimulatedTime.h"

namespace zelvaret {
namespace {

// The weekday is left at 0; tests that compare whole dates fill in the expected one.
LocalDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return {y, mo, d, h, mi, s, ms, 0};
}

TEST(SimulatedTimeCalendar, WeekdayAndRolloverFollowTheCalendar) {
    struct Case {
        const char* name;
        LocalDateTime start;
        int advanceMs;
        LocalDateTime expected;
        int weekday;
    };
    // Weekdays count from Sunday as 1, so Wednesday, 4 March 2026, is 4. The year 2100 divides by
    // 100 but not by 400 and has no 29 February; 2000 divides by 400 and has one.
    const Case cases[] = {
        {"plain second", at(2026, 3, 4, 10, 0, 0), 1000, at(2026, 3, 4, 10, 0, 1), 4},
        {"midnight", at(2026, 3, 4, 23, 59, 59, 900), 200, at(2026, 3, 5, 0, 0, 0, 100), 5},
        {"end of April", at(2026, 4, 30, 23, 59, 59), 1000, at(2026, 5, 1, 0, 0, 0), 6},
        {"new year", at(2026, 12, 31, 23, 59, 59, 999), 1, at(2027, 1, 1, 0, 0, 0), 6},
        {"leap day", at(2028, 2, 28, 23, 0, 0), 3600000, at(2028, 2, 29, 0, 0, 0), 3},
        {"no leap day in 2100", at(2100, 2, 28, 12, 0, 0), 86400000, at(2100, 3, 1, 12, 0, 0), 2},
        {"leap day in 2000", at(2000, 2, 28, 12, 0, 0), 86400000, at(2000, 2, 29, 12, 0, 0), 3},
        {"Sunday", at(2026, 12, 19, 23, 59, 59), 1000, at(2026, 12, 20, 0, 0, 0), 1},
        {"before 1970", at(1967, 3, 30, 0, 0, 0), 0, at(1967, 3, 30, 0, 0, 0), 5},
    };
    for (const auto& c : cases) {
        SimulatedTime time(c.start);
        time.sleepFor(c.advanceMs);
        LocalDateTime now = time.now();
        LocalDateTime expected = c.expected;
        expected.weekday = c.weekday;
        EXPECT_EQ(now, expected) << c.name;
    }
}

TEST(SimulatedTimeCalendar, SettingTheDateDoesNotMoveTimers) {
    SimulatedTime time(at(2026, 6, 1, 12, 0, 0));
    int fired = 0;
    time.startTimer(1000, [&] { ++fired; });
    // The date jumps seven months ahead, but timers count elapsed time, so the 1000 ms one still
    // needs its full second.
    time.setNow(at(2027, 1, 1, 0, 0, 0));
    time.processPendingEvents();
    EXPECT_EQ(fired, 0);
    time.runFor(999);
    EXPECT_EQ(fired, 0);
    time.runFor(1);
    EXPECT_EQ(fired, 1);
    // The clock went on from the date that was set: one second into 1 January 2027, a Friday.
    EXPECT_EQ(time.now(), (LocalDateTime{2027, 1, 1, 0, 0, 1, 0, 6}));
}

TEST(SimulatedTimeTimers, FireInOrderOfDueTimeThenOfStart) {
    SimulatedTime time;
    std::vector<std::string> order;
    std::vector<std::int64_t> firedAt;
    auto log = [&](std::string name) {
        // The name is captured by copy because the parameter is gone once log returns; the vectors
        // and the clock outlive the callbacks and are captured by reference.
        return [&, name] {
            order.push_back(name);
            firedAt.push_back(time.elapsedMilliseconds());
        };
    };
    time.startTimer(300, log("c"));
    time.startTimer(100, log("a"));
    time.startTimer(300, log("d"));
    time.startTimer(200, log("b"));
    TimerId cancelled = time.startTimer(150, log("never"));
    time.cancelTimer(cancelled);

    time.runFor(1000);
    // "c" and "d" are both due at 300 ms and fire in the order they were started.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{100, 200, 300, 300}));
    // Timers that fired once and the cancelled one no longer count as active.
    EXPECT_EQ(time.activeTimerCount(), 0);
}

TEST(SimulatedTimeTimers, WaitForEventsStopsAtTheFirstDueTimerOrTheLimit) {
    SimulatedTime time;
    int fired = 0;
    time.startTimer(30, [&] { ++fired; });

    time.waitForEvents(50);  // the timer is sooner than the limit
    EXPECT_EQ(time.elapsedMilliseconds(), 30);
    EXPECT_EQ(fired, 1);

    time.waitForEvents(50);  // nothing due: the whole limit passes
    EXPECT_EQ(time.elapsedMilliseconds(), 80);

    time.startTimer(0, [&] { ++fired; });
    time.waitForEvents(50);  // a due timer is handled without waiting
    EXPECT_EQ(time.elapsedMilliseconds(), 80);
    EXPECT_EQ(fired, 2);
}

TEST(SimulatedTimeTimers, ProcessPendingFiresOnlyWhatIsDueAndNeverLoops) {
    SimulatedTime time;
    int ticks = 0;
    // Held in a named std::function so that the callback can pass itself to startTimer again.
    std::function<void()> tick = [&] {
        ++ticks;
        time.startTimer(0, tick);  // re-arms at once
    };
    time.startTimer(0, tick);
    time.startTimer(10, [] { FAIL() << "not due yet"; });
    time.processPendingEvents();
    // The timer started inside the callback is due at once but waits for the next pass; otherwise
    // this call would not return.
    EXPECT_EQ(ticks, 1);
    time.processPendingEvents();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(time.elapsedMilliseconds(), 0);
}

// A timer re-arming with 0 ms is due at every pass; a wait still ends.
TEST(SimulatedTimeTimers, WaitsEndDespiteATimerThatIsAlwaysDue) {
    SimulatedTime time;
    long passes = 0;
    std::function<void()> spin = [&] {
        ++passes;
        time.startTimer(0, spin);
    };
    time.startTimer(0, spin);
    while (time.elapsedMilliseconds() < 3) time.waitForEvents(50);
    EXPECT_EQ(time.elapsedMilliseconds(), 3);
    // That is 1000 calls for each millisecond gained: the clock moves on although a timer is
    // always due. The exact count ties this test to that limit.
    EXPECT_EQ(passes, 3000);
    time.runFor(2);
    EXPECT_EQ(time.elapsedMilliseconds(), 5);
}

// A 250 ms tick that re-arms first keeps arriving while one of its callbacks
// waits inside (a run started from the tick); the other timers fire as well.
TEST(SimulatedTimeTimers, NestedWaitsKeepOtherTimersFiring) {
    SimulatedTime time;
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> other;
    int depth = 0;
    int maxDepth = 0;
    std::function<void()> tick = [&] {
        // Re-arming comes before the wait, so the next tick is already pending while this one is
        // still on the stack.
        time.startTimer(250, tick);
        ticks.push_back(time.elapsedMilliseconds());
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (ticks.size() == 1) {
            // The first tick runs a long job that waits 1 second in slices.
            std::int64_t end = time.elapsedMilliseconds() + 1000;
            while (time.elapsedMilliseconds() < end) time.waitForEvents(50);
        }
        --depth;
    };
    time.startTimer(250, tick);
    time.startTimer(600, [&] { other.push_back(time.elapsedMilliseconds()); });

    time.runFor(1600);
    // The first tick waits from 250 to 1250 ms, and the ticks from 500 to 1250 arrive inside it.
    // They return at once, so the depth does not go beyond 2.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{250, 500, 750, 1000, 1250, 1500}));
    EXPECT_EQ(other, (std::vector<std::int64_t>{600}));
    EXPECT_EQ(maxDepth, 2);
}

// Like a repeating QTimer: while its callback is on the stack the timer is not
// delivered again; it resumes after the callback returns.
TEST(SimulatedTimeTimers, RepeatingTimerIsNotReenteredWhileItsCallbackRuns) {
    SimulatedTime time;
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> single;
    int depth = 0;
    int maxDepth = 0;
    TimerId id = time.startRepeatingTimer(100, [&] {
        ticks.push_back(time.elapsedMilliseconds());
        maxDepth = std::max(maxDepth, ++depth);
        if (ticks.size() == 2) {
            // The second callback, at 200 ms, stays on the stack until 650 ms, so the timeouts at
            // 300, 400, 500 and 600 are not delivered.
            std::int64_t end = time.elapsedMilliseconds() + 450;
            while (time.elapsedMilliseconds() < end) time.waitForEvents(50);
        }
        --depth;
    });
    time.startTimer(300, [&] { single.push_back(time.elapsedMilliseconds()); });

    time.runFor(1000);
    time.cancelTimer(id);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(single, (std::vector<std::int64_t>{300}));  // fired inside the long callback
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_EQ(ticks[0], 100);
    EXPECT_EQ(ticks[1], 200);
    EXPECT_EQ(ticks[2], 700);  // the first timeout after the callback returned at 650
    // The end of the run is included: a timeout due at exactly 1000 ms still fires.
    EXPECT_EQ(ticks.back(), 1000);
    EXPECT_EQ(time.activeTimerCount(), 0);
}

TEST(SimulatedTimeTimers, CallbackMayCancelItselfAndOthers) {
    SimulatedTime time;
    int fired = 0;
    TimerId later = 0;
    TimerId self = 0;
    // Both ids are captured by reference because they are assigned only after this callback has
    // been built.
    self = time.startRepeatingTimer(10, [&] {
        ++fired;
        time.cancelTimer(self);
        time.cancelTimer(later);
    });
    // Due at the same moment but started later, so its turn comes after the callback that cancels
    // it.
    later = time.startTimer(10, [&] { ADD_FAILURE() << "cancelled in the same pass"; });
    time.runFor(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(time.activeTimerCount(), 0);
}

TEST(SimulatedTimeBackground, HappensDuringSleepButTimersWaitForThePump) {
    SimulatedTime time;
    std::vector<std::string> events;
    time.scheduleBackground(100, [&] {
        events.push_back("background at " + std::to_string(time.elapsedMilliseconds()));
    });
    time.startTimer(
        50, [&] { events.push_back("timer at " + std::to_string(time.elapsedMilliseconds())); });

    // The sleep passes both due times, 50 and 100 ms, but only the background event runs. The
    // timer is delivered late, at 200 ms.
    time.sleepFor(200);
    EXPECT_EQ(events, (std::vector<std::string>{"background at 100"}));
    time.processPendingEvents();
    EXPECT_EQ(events.back(), "timer at 200");
}

TEST(SimulatedTimeBackground, TimerStartedByABackgroundEventFiresOnTime) {
    SimulatedTime time;
    std::int64_t firedAt = -1;
    time.scheduleBackground(
        10, [&] { time.startTimer(5, [&] { firedAt = time.elapsedMilliseconds(); }); });
    // The timer does not exist yet when this wait begins. It is started at 10 ms and must fire at
    // 10 + 5 = 15, not at the end of a 50 ms wait.
    time.waitForEvents(50);
    time.waitForEvents(50);
    EXPECT_EQ(firedAt, 15);
}

}  // namespace
}  // namespace zelvaret
