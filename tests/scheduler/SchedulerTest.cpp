#include <gtest/gtest.h>

#include "SchedulerHarness.h"
#include "TestRecords.h"
#include "scheduler/Scheduler.h"

namespace zelvaret {
namespace {

// The assembled scheduler: the timer drives the tick, the tick the due check
// and the clock box, and a changed interval takes effect.
TEST(Scheduler, RunsDueRecordsAndKeepsTheClockBoxCurrent) {
    SimulatedTime time({2026, 1, 3, 14, 2, 58, 0, 7});
    SimulatedDesktop desktop(time);
    AppState state;
    std::vector<test::Step> steps;
    test::ScriptedHost host(time, steps);
    test::RecordingRunners runners(time, state, steps);
    test::CountingQueue queue(time);
    const DateTimeText formats("C");
    std::vector<std::string> shown;
    Scheduler scheduler({state, time, time, time, desktop, host, runners, queue, formats,
                         [&](const std::string& text) { shown.push_back(text); }});
    state.table.replaceAll({test::byDay("6*-01001", "14", "03", "00")});  // Saturdays

    scheduler.start();
    time.runFor(9'500);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].what, "Event 0");
    EXPECT_EQ(steps[0].when.secondsSinceMidnight(), 14 * 3600 + 3 * 60);
    // One repaint per second: 14:02:58 to 14:03:07.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), " Sat, 01/03/26  14:03:07");

    state.settings.checkFreq = 1000;
    scheduler.intervalChanged();
    time.runFor(5'000);
    EXPECT_EQ(shown.size(), 15u);
    // The next tick is due just after the next second, within the new interval.
    const std::int64_t next = time.millisecondsToNextTimer();
    EXPECT_LE(next, 1000);
    EXPECT_EQ((time.now().millisecond + next) % 1000, TickDriver::kPhaseMilliseconds);

    scheduler.stop();
    EXPECT_EQ(time.activeTimerCount(), 0);
}

}  // namespace
}  // namespace zelvaret
