#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTime>
#include <functional>
#include <string>
#include <vector>

#include "core/WaitSeconds.h"
#include "ui/QtEventPump.h"
#include "ui/QtTimers.h"

namespace zelvaret {
namespace {

// The wall clock's time of day, enough for a short real wait.
class SystemClock : public Clock {
  public:
    LocalDateTime now() const override {
        QTime time = QTime::currentTime();
        LocalDateTime t;
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
        t.millisecond = time.msec();
        return t;
    }
};

// Pumps events until done() or a generous limit passes (a hang fails, it
// does not block the suite).
bool pumpUntil(QtEventPump& pump, const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limitMs) return false;
        pump.waitForEvents(50);
    }
    return true;
}

TEST(QtTimers, FireInTheOrderTheyFallDueAndNotWhenCancelled) {
    QtTimers timers;
    QtEventPump pump;
    std::vector<std::string> fired;
    timers.startTimer(30, [&] { fired.push_back("30"); });
    TimerId cancelled = timers.startTimer(10, [&] { fired.push_back("cancelled"); });
    timers.startTimer(0, [&] { fired.push_back("0"); });
    timers.startTimer(15, [&] { fired.push_back("15"); });
    timers.cancelTimer(cancelled);
    timers.cancelTimer(9999);  // unknown ids are ignored

    ASSERT_TRUE(pumpUntil(pump, [&] { return fired.size() == 3; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"0", "15", "30"}));
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST(QtTimers, ACallbackMayCancelATimerThatIsAlreadyDue) {
    QtTimers timers;
    QtEventPump pump;
    bool secondFired = false;
    bool firstFired = false;
    TimerId second = 0;
    timers.startTimer(0, [&] {
        firstFired = true;
        timers.cancelTimer(second);
    });
    second = timers.startTimer(0, [&] { secondFired = true; });
    ASSERT_TRUE(pumpUntil(pump, [&] { return firstFired; }));
    pump.processPendingEvents();
    EXPECT_FALSE(secondFired);
}

// The scheduler's tick re-arms itself first; it must keep arriving while one
// of its own runs waits inside a nested loop.
TEST(QtTimers, ASelfReArmingTickKeepsArrivingDuringANestedWait) {
    QtTimers timers;
    QtEventPump pump;
    int ticks = 0;
    int ticksDuringRun = -1;
    bool runDone = false;
    std::function<void()> tick = [&] {
        timers.startTimer(5, tick);  // arm the next one before doing the work
        ++ticks;
        if (ticks == 2) {  // the second tick "runs a record" for a while
            int before = ticks;
            pumpUntil(pump, [&] { return ticks >= before + 5; });
            ticksDuringRun = ticks - before;
            runDone = true;
        }
    };
    timers.startTimer(0, tick);
    ASSERT_TRUE(pumpUntil(pump, [&] { return runDone; }));
    EXPECT_GE(ticksDuringRun, 5);
}

TEST(QtEventPump, WaitSecondsLetsTimersFireWhileItWaits) {
    QtTimers timers;
    QtEventPump pump;
    SystemClock clock;
    bool fired = false;
    timers.startTimer(10, [&] { fired = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    waitSeconds(0.05, clock, pump);
    EXPECT_TRUE(fired);
    EXPECT_GE(elapsed.elapsed(), 45);  // it did wait (allowing for the clock's rounding)
}

}  // namespace
}  // namespace zelvaret
