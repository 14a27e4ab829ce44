#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/LocalDateTime.h"
#include "platform/Timers.h"

namespace zelvaret {

// Virtual time: one clock, one event pump and one set of timers that share a
// single virtual "now". Nothing here ever sleeps on the real clock. The
// schedule preview runs the real tick on it, and the tests run every layer
// on it.
//
// Two time lines are kept, as on a real system:
// - the elapsed time, which only moves forward and which timers are measured
//   against (like the monotonic clock behind Qt's timers);
// - the wall clock, which is the elapsed time plus an offset. setNow() moves
//   only the offset, so changing the date never makes a timer fire early or late.
//
// Timers (the Timers interface) are single-shot and fire only while events are
// processed: in processPendingEvents(), waitForEvents() and runFor(). They fire
// in the order of their due time, timers due at the same moment in the order
// they were started. A pass fires only the timers that were due when it began,
// so a callback that re-arms itself with 0 ms fires on the next pass, not in an
// endless loop inside this one. (Waits that keep finding such a timer due let
// one millisecond pass every 1000 passes, so they end as they would for real.)
//
// Nesting works as in Qt: a callback may itself process events or wait, and
// every other timer keeps firing inside it. A timer id is never delivered again
// while its callback is on the stack: single-shot timers fire once by nature,
// and a repeating timer (startRepeatingTimer, the counterpart of a repeating
// QTimer) skips every timeout that comes due while its own callback runs. A
// callback that re-arms with startTimer() gets a new id, which does fire inside
// the still-running callback; that is how a tick keeps arriving during a run.
//
// Background events stand for what other programs do on their own (a window
// that appears after a delay, a process that exits): they happen as soon as
// virtual time reaches them, whether or not events are being processed, also
// during sleepFor(). At the same moment, background events come first and
// timers after them.
class SimulatedTime final : public Clock, public EventPump, public Timers {
  public:
    // Starts at the given wall-clock time; its weekday field is ignored and
    // computed from the date.
    explicit SimulatedTime(const LocalDateTime& start = {2026, 1, 5, 9, 0, 0, 0, 2});
    SimulatedTime(const SimulatedTime&) = delete;
    SimulatedTime& operator=(const SimulatedTime&) = delete;

    // --- Clock -------------------------------------------------------------
    LocalDateTime now() const override;

    // --- EventPump ---------------------------------------------------------
    // Runs background events and fires the timers due at the current time.
    void processPendingEvents() override;
    // When a timer is already due, fires it (and all others due) and returns.
    // Otherwise advances virtual time to the earliest due timer or by
    // maxMilliseconds, whichever comes first, and fires what is then due.
    void waitForEvents(int maxMilliseconds) override;

    // --- Timers ------------------------------------------------------------
    TimerId startTimer(int milliseconds, std::function<void()> callback) override;
    void cancelTimer(TimerId id) override;

    // A timer that fires every intervalMilliseconds until cancelled; timeouts
    // that fall due while its callback is still running are skipped.
    TimerId startRepeatingTimer(int intervalMilliseconds, std::function<void()> callback);

    // --- Driving time from a test -------------------------------------------
    // Sets the wall clock (weekday computed from the date). Timers keep their
    // remaining time.
    void setNow(const LocalDateTime& localTime);
    // Lets the event loop run for the given time: timers and background events
    // happen in order, each at its own moment.
    void runFor(std::int64_t milliseconds);
    // Time passes without processing events (a blocking sleep): background
    // events happen, timers wait for the next pump.
    void sleepFor(std::int64_t milliseconds);
    // Schedules something another program does on its own after delay.
    void scheduleBackground(std::int64_t delayMilliseconds, std::function<void()> action);

    // Milliseconds of virtual time since construction.
    std::int64_t elapsedMilliseconds() const { return elapsed_; }
    // Timers started and neither fired (single-shot) nor cancelled.
    int activeTimerCount() const { return static_cast<int>(dueOf_.size()); }
    // Milliseconds until the earliest timer is due (0 when one is due now);
    // -1 when there is none.
    std::int64_t millisecondsToNextTimer() const;

    // Calendar helpers, shared with the tests and the simulated desktop.
    static std::int64_t daysFromCivil(int year, int month, int day);
    static LocalDateTime fromEpochMilliseconds(std::int64_t ms);
    static std::int64_t toEpochMilliseconds(const LocalDateTime& t);

  private:
    struct Timer {
        std::function<void()> callback;
        std::int64_t interval = 0;  // 0 for a single-shot timer
        bool running = false;       // callback on the stack
    };
    using Key = std::pair<std::int64_t, TimerId>;  // due time, id

    // Moves time forward to target, running background events on the way;
    // with stopAtTimer it stops early where the earliest timer is due.
    void advanceTo(std::int64_t target, bool stopAtTimer);
    void runDueBackground();
    void guardAgainstSpinning(std::int64_t before);
    // Fires every timer due at the start of the pass; true when any fired.
    bool fireDueTimers();
    bool fireOne(const Key& key);
    TimerId addTimer(std::int64_t delay, std::int64_t interval, std::function<void()> callback);

    static constexpr int kSpinLimit = 1000;
    int spins_ = 0;  // waits in a row that let no time pass
    std::int64_t elapsed_ = 0;
    std::int64_t wallAtZero_ = 0;  // wall clock (ms since 1970, local) at elapsed 0
    TimerId nextId_ = 1;
    std::map<Key, Timer> timers_;
    std::unordered_map<TimerId, std::int64_t> dueOf_;
    std::uint64_t nextBackground_ = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> background_;
};

}  // namespace zelvaret
