/*
 * Runs the due check against simulated time and looks at which records start, when, and what goes
 * on meanwhile. The harness loads records, lets time pass in runFor and notes each dispatch,
 * question and queue pass. A due row nudges the pointer, may ask for confirmation, runs, and is
 * followed by a one-second wait during which no other row can start. Ticks keep arriving all the
 * while and service the queue, so a row whose second passes in that time is skipped, not run late.
 * The later tests cover the yield modes and the pointer arithmetic.
 */
#include <gtest/gtest.h>

#include "SchedulerHarness.h"
#include "TestRecords.h"
#include "scheduler/DueCheck.h"

namespace zelvaret {
namespace {

using test::byDay;
using test::SchedulerHarness;
using test::with;
using Strings = std::vector<std::string>;

// 5 January 2026. The last value is the weekday counted from Sunday as 1, which makes Monday 2.
LocalDateTime monday(int hour, int minute, int second) {
    return {2026, 1, 5, hour, minute, second, 0, 2};
}

TEST(DueCheck, OnlyTheLowerOfTwoSameSecondRowsRuns) {
    SchedulerHarness h;
    h.load({byDay("7*-01001", "09", "00", "00"), byDay("7*-01001", "09", "00", "00")});
    // Row 1 has the same time as row 0, but by the end of the wait after row 0 that second is
    // over. The edit flag must be clear again afterwards, or later due checks would stay blocked.
    h.runFor(10'000);
    ASSERT_EQ(h.dispatches(), (Strings{"Event 0"}));
    EXPECT_EQ(h.steps[0].when.secondsSinceMidnight(), monday(9, 0, 0).secondsSinceMidnight());
    EXPECT_EQ(h.state.runRow, 0);
    EXPECT_FALSE(h.state.editInProgress);
}

TEST(DueCheck, MinuteRepetitionsEndAtMidnight) {
    SchedulerHarness h({2026, 1, 5, 23, 29, 58, 0, 2});
    // The code after the plus sign reads as 5 repetitions (05), unit minutes (0), 15 apart (15).
    // Only 23:45 still falls on the same day; the next would be 24:00 and is dropped, as are those
    // after it. The run goes on past 00:30 to show that none of them appears on the 6th.
    h.load({byDay("7*+05015", "23", "30", "00")});
    h.runFor(62LL * 60 * 1000);
    Strings times;
    for (const auto& step : h.steps)
        times.push_back(std::to_string(step.when.day) + " " + std::to_string(step.when.hour) + ":" +
                        std::to_string(step.when.minute) + ":" + std::to_string(step.when.second));
    EXPECT_EQ(times, (Strings{"5 23:30:0", "5 23:45:0"}));
}

TEST(DueCheck, HourRepetitionsRunEveryMatchingDay) {
    SchedulerHarness h({2026, 1, 9, 0, 0, 0, 0, 6});  // a Friday
    h.load({byDay("8*+03102", "10", "00", "00")});    // weekdays, 3 x every 2 hours
    h.runFor(4LL * 24 * 3600 * 1000);                 // Friday to Monday
    Strings runs;
    for (const auto& step : h.steps)
        runs.push_back(std::to_string(step.when.day) + "@" + std::to_string(step.when.hour));
    // Three repetitions of two hours follow the 10:00 start, giving 12, 14 and 16. The 10th and
    // 11th are a weekend and the pattern begins afresh on Monday the 12th.
    EXPECT_EQ(runs, (Strings{"9@10", "9@12", "9@14", "9@16", "12@10", "12@12", "12@14", "12@16"}));
}

TEST(DueCheck, ADeclinedConfirmationRunsNothingAndIsNotAskedAgain) {
    SchedulerHarness h;
    EventRecord asks = with(with(byDay("7*-01001", "09", "00", "00"), field::AskFirst, "t"),
                            field::Description, "Nightly backup");
    asks[field::ProgramFile] = "backup.sh";
    // Due two seconds after the declined record, just late enough to fall behind the one-second
    // wait.
    h.load({asks, byDay("7*-01001", "09", "00", "02")});
    h.host.answer = false;
    h.runFor(10'000);
    ASSERT_EQ(h.host.texts.size(), 1u);
    EXPECT_EQ(
        h.host.texts[0],
        "Zelvaret is scheduled to run \nEvent : Nightly backup\nProgr : backup.sh\n\nIs this OK?");
    EXPECT_EQ(h.host.titles[0], "Zelvaret");
    // The scheduler resumed after the one-second wait: the next record ran.
    EXPECT_EQ(h.dispatches(), (Strings{"Event 1"}));
}

TEST(DueCheck, DispatchesEachTypeAndAsksOnlyWhereItShould) {
    struct Case {
        std::string type;
        std::string askFirst;
        Strings dispatched;
        int questions;
    };
    // Type names match in any letter case. An Alarm is dispatched without a question even when its
    // flag is T, and an unknown type is neither asked about nor dispatched.
    const std::vector<Case> cases = {
        {"Event", "F", {"Event 0"}, 0}, {"Task", "T", {"Task 0"}, 1},
        {"multi", "T", {"Multi 0"}, 1}, {"Alarm", "T", {"Alarm 0"}, 0},
        {"TASK", "", {"Task 0"}, 0},    {"Other", "T", {}, 0},
    };
    for (const Case& c : cases) {
        SchedulerHarness h;
        h.load({with(byDay("7*-01001", "09", "00", "00", c.type), field::AskFirst, c.askFirst)});
        // No row has this number, so a 0 afterwards proves that the alarm row was set by the
        // dispatch.
        h.state.alarmRow = -1;
        h.runFor(5'000);
        EXPECT_EQ(h.dispatches(), c.dispatched) << c.type;
        EXPECT_EQ(static_cast<int>(h.host.texts.size()), c.questions) << c.type;
        EXPECT_EQ(h.state.alarmRow, c.type == "Alarm" ? 0 : -1) << c.type;
        EXPECT_EQ(h.desktop.pointerMoves().size(), 1u) << c.type;  // nudged for every due row
    }
}

TEST(DueCheck, NoSecondDueCheckWhileARunIsUnderWayButTheQueueIsServiced) {
    SchedulerHarness h;
    // The run lasts from 09:00:00 to 09:00:05 and the wait until 09:00:06. Row 1 at second 2 falls
    // inside, row 2 at second 7 comes just after.
    h.load({byDay("7*-01001", "09", "00", "00"), byDay("7*-01001", "09", "00", "02"),
            byDay("7*-01001", "09", "00", "07")});
    h.state.queueActive = true;
    h.runners.runSeconds = 5;
    h.runFor(2'000);  // to 09:00:00
    const std::size_t passesBefore = h.queue.passes.size();
    const int refreshesBefore = h.clockRefreshes;
    h.runFor(6'000);  // the run and the one-second wait
    // Row 1 fell due during the run and must not run; row 2 comes after the wait.
    h.runFor(2'000);
    EXPECT_EQ(h.dispatches(), (Strings{"Event 0", "Event 2"}));
    // Inside the run (5 s) and the wait (1 s) the tick kept arriving.
    EXPECT_GE(h.queue.passes.size() - passesBefore, 20u);
    EXPECT_GE(h.clockRefreshes - refreshesBefore, 20);
}

TEST(DueCheck, TheTickKeepsArrivingUnderAnOpenConfirmationBox) {
    SchedulerHarness h;
    h.load({with(byDay("7*-01001", "09", "00", "00"), field::AskFirst, "T"),
            byDay("7*-01001", "09", "00", "03")});
    h.state.queueActive = true;
    h.host.secondsOpen = 4;  // the user takes four seconds to answer
    h.runFor(12'000);
    ASSERT_EQ(h.host.texts.size(), 1u);
    // Queue passes are counted in the four seconds from the first recorded step. At one tick each
    // 250 ms that makes about 16, so 14 leaves a little slack.
    const int asked = h.steps[0].when.secondsSinceMidnight();
    int passesInBox = 0;
    for (const auto& pass : h.queue.passes) {
        const int s = pass.secondsSinceMidnight();
        if (s >= asked && s < asked + 4) ++passesInBox;
    }
    EXPECT_GE(passesInBox, 14);
    // Row 1's second went by under the box: it did not run, row 0 did.
    EXPECT_EQ(h.dispatches(), (Strings{"Event 0"}));
}

TEST(DueCheck, ARecordWhoseTimePassesWhileAnEditorIsOpenDoesNotRunLater) {
    SchedulerHarness h;
    h.load({byDay("7*-01001", "09", "00", "00")});
    // The same flag that a run sets for itself. It is held until 09:00:01, one second past the
    // record's time, and clearing it does not bring the missed record back.
    h.state.editInProgress = true;  // an editor is open
    h.runFor(3'000);
    h.state.editInProgress = false;
    h.runFor(10'000);
    EXPECT_TRUE(h.dispatches().empty());
    // Thirteen seconds at 250 ms give about 52 ticks. This rules out that nothing ran merely
    // because the timer had stopped.
    EXPECT_GT(h.ticks, 40);
}

// Counts the event processing that the due check asks for.
class CountingPump : public EventPump {
  public:
    explicit CountingPump(EventPump& inner) : inner_(inner) {}
    int pending = 0;
    void processPendingEvents() override {
        ++pending;
        inner_.processPendingEvents();
    }
    // Passed on without counting, so that pending stands for calls of processPendingEvents alone.
    void waitForEvents(int ms) override { inner_.waitForEvents(ms); }

  private:
    // Not owned: the wrapped pump has to outlive this one.
    EventPump& inner_;
};

TEST(DueCheck, YieldModesProcessEventsAfterEachRowThatIsNotDue) {
    struct Case {
        int yield;
        bool queueActive;
        int eventsBeforeRun;
        std::int64_t slept;
    };
    // Yield 2 with an empty queue behaves like 0.
    const std::vector<Case> cases = {
        {0, false, 0, 0}, {0, true, 0, 0}, {1, false, 3, 75}, {2, false, 0, 0}, {2, true, 3, 75}};
    for (const Case& c : cases) {
        SchedulerHarness h({2026, 1, 5, 9, 0, 0, 0, 2});
        // Rows 0 to 2 are not due: a day code that matches no day, a disabled record and a later
        // hour. Row 3 is the first due one, so a yielding mode processes events three times before
        // it. Row 4 is due as well but must not replace it as the run row.
        h.load({byDay("9*-01001", "09", "00", "00"),
                with(byDay("7*-01001", "09", "00", "00"), field::Enabled, "Off"),
                byDay("7*-01001", "10", "00", "00"), byDay("7*-01001", "09", "00", "00"),
                byDay("7*-01001", "09", "00", "00")});
        h.state.settings.yieldToOthers = c.yield;
        h.state.queueActive = c.queueActive;
        CountingPump pump(h.time);
        DueCheck check({h.state, h.time, pump, h.desktop, h.host, h.runners, h.index});
        int eventsAtRun = -1;
        // Reads the counter at the moment the event starts, so processing requested afterwards
        // does not blur the result.
        struct Runners : RecordRunners {
            CountingPump& pump;
            int& at;
            Runners(CountingPump& p, int& a) : pump(p), at(a) {}
            void runEvent() override { at = pump.pending; }
            void runTask() override {}
            void runMulti() override {}
        } runners(pump, eventsAtRun);
        DueCheck counted({h.state, h.time, pump, h.desktop, h.host, runners, h.index});
        // The argument is the weekday, 2 for Monday, in keeping with the date set above.
        counted.run(2);
        EXPECT_EQ(h.state.runRow, 3) << c.yield;
        EXPECT_EQ(eventsAtRun, c.eventsBeforeRun)
            << "yield " << c.yield << " queue " << c.queueActive;

        // The tick's own yield: process events, then sleep (1000 - 250) / 10 ms.
        h.time.setNow({2026, 1, 5, 11, 0, 0, 0, 2});
        SchedulerTick tick(h.state, h.time, h.time, h.desktop, check, h.queue, nullptr);
        tick.tick();
        EXPECT_EQ(h.desktop.sleptMilliseconds(), c.slept) << c.yield;
    }
}

TEST(DueCheck, YieldSleepRoundsDown) {
    EXPECT_EQ(SchedulerTick::yieldSleepMilliseconds(250), 75);
    EXPECT_EQ(SchedulerTick::yieldSleepMilliseconds(100), 90);
    EXPECT_EQ(SchedulerTick::yieldSleepMilliseconds(1000), 0);
    // (1000 - 255) / 10 is 74.5 and becomes 74.
    EXPECT_EQ(SchedulerTick::yieldSleepMilliseconds(255), 74);
}

TEST(DueCheck, NudgesThePointerAwayFromTheEdges) {
    const Rect screen{0, 0, 1024, 768};
    struct Case {
        Point from;
        Point to;
    };
    // Each axis moves by 20 on its own, forward if the result is still on the screen and backward
    // otherwise. From x 1003 the pointer reaches 1023, the last column; from 1004 it would reach
    // 1024, so it goes back to 984.
    const std::vector<Case> cases = {
        {{500, 400}, {520, 420}}, {{1003, 400}, {1023, 420}}, {{1004, 400}, {984, 420}},
        {{500, 747}, {520, 767}}, {{500, 748}, {520, 728}},   {{1023, 767}, {1003, 747}},
    };
    for (const Case& c : cases) {
        const Point to = DueCheck::nudged(c.from, screen);
        EXPECT_EQ(to, c.to) << c.from.x << "," << c.from.y;
    }
    // A screen area that does not start at the origin gives the same forward step.
    EXPECT_EQ(DueCheck::nudged({150, 150}, {100, 100, 300, 300}), (Point{170, 170}));
}

}  // namespace
}  // namespace zelvaret
