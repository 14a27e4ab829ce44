/*
 * Keeps a virtual time that moves only when a caller lets it, and runs callbacks as it passes
 * their due times. Time moves in advanceTo alone, which also runs background actions on the way;
 * timers fire in separate passes through fireDueTimers. timers_ is ordered by due time and id,
 * while dueOf_ gives the due time of an id so that its key can be rebuilt, so the two must change
 * together. Callbacks may call back into this class, so an entry is taken out or re-filed before
 * its callback runs.
 */
#include "platform/SimulatedTime.h"

#include <algorithm>
#include <vector>

#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Rounds down where / rounds towards zero, so a time before 1970 falls on the right day: -1 ms
// gives day -1, and fromEpochMilliseconds then finds 86399999 ms in that day, 23:59:59.999.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::int64_t SimulatedTime::daysFromCivil(int year, int month, int day) {
    return dayNumber(year, month, day);
}

LocalDateTime SimulatedTime::fromEpochMilliseconds(std::int64_t ms) {
    std::int64_t days = floorDiv(ms, kMsPerDay);
    std::int64_t inDay = ms - days * kMsPerDay;

    const CivilDate date = civilDateOf(days);
    LocalDateTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(inDay / 3600000);
    t.minute = static_cast<int>(inDay / 60000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.millisecond = static_cast<int>(inDay % 1000);
    t.weekday = weekdayOf(days);
    return t;
}

std::int64_t SimulatedTime::toEpochMilliseconds(const LocalDateTime& t) {
    std::int64_t days = daysFromCivil(t.year, t.month, t.day);
    return days * kMsPerDay + t.hour * 3600000LL + t.minute * 60000LL + t.second * 1000LL +
           t.millisecond;
}

SimulatedTime::SimulatedTime(const LocalDateTime& start)
    : wallAtZero_(toEpochMilliseconds(start)) {}

LocalDateTime SimulatedTime::now() const {
    return fromEpochMilliseconds(wallAtZero_ + elapsed_);
}

void SimulatedTime::setNow(const LocalDateTime& localTime) {
    // Taking elapsed_ off makes now() give localTime at this very moment, however much virtual
    // time has already passed.
    wallAtZero_ = toEpochMilliseconds(localTime) - elapsed_;
}

void SimulatedTime::processPendingEvents() {
    runDueBackground();
    fireDueTimers();
}

void SimulatedTime::waitForEvents(int maxMilliseconds) {
    std::int64_t before = elapsed_;
    runDueBackground();
    if (!fireDueTimers() && maxMilliseconds > 0) {
        advanceTo(elapsed_ + maxMilliseconds, /*stopAtTimer=*/true);
        runDueBackground();
        fireDueTimers();
    }
    // A call with 0 ms is a plain poll that asks for no time to pass, so it doesn't count as a
    // spin.
    if (maxMilliseconds > 0) guardAgainstSpinning(before);
}

void SimulatedTime::runFor(std::int64_t milliseconds) {
    std::int64_t end = elapsed_ + std::max<std::int64_t>(milliseconds, 0);
    processPendingEvents();
    while (elapsed_ < end) {
        std::int64_t before = elapsed_;
        // Stopping at each timer lets its callback see its own due time: from 0, runFor(100) with
        // timers at 30 and 70 stops at 30, 70 and 100. A callback that waits may carry time past
        // end, which ends the loop.
        advanceTo(end, /*stopAtTimer=*/true);
        processPendingEvents();
        guardAgainstSpinning(before);
    }
}

// A timer that keeps re-arming itself with 0 ms is due at every pass, so a
// wait would never let time pass. Real time passes a little on each pass of
// a real event loop; here each run of kSpinLimit passes without progress
// costs one millisecond, so such a wait still ends.
void SimulatedTime::guardAgainstSpinning(std::int64_t before) {
    if (elapsed_ != before) {
        spins_ = 0;
        return;
    }
    if (++spins_ < kSpinLimit) return;
    spins_ = 0;
    // With stopAtTimer true, the timer that is already due would hold time where it is.
    advanceTo(elapsed_ + 1, /*stopAtTimer=*/false);
}

void SimulatedTime::sleepFor(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    advanceTo(elapsed_ + milliseconds, /*stopAtTimer=*/false);
}

void SimulatedTime::scheduleBackground(std::int64_t delayMilliseconds,
                                       std::function<void()> action) {
    std::int64_t due = elapsed_ + std::max<std::int64_t>(delayMilliseconds, 0);
    // The counter keeps keys unique and runs actions due at the same millisecond in the order they
    // were scheduled.
    background_.emplace(std::make_pair(due, nextBackground_++), std::move(action));
}

TimerId SimulatedTime::startTimer(int milliseconds, std::function<void()> callback) {
    return addTimer(std::max(milliseconds, 0), 0, std::move(callback));
}

TimerId SimulatedTime::startRepeatingTimer(int intervalMilliseconds,
                                           std::function<void()> callback) {
    // At least 1, because fireOne takes an interval of 0 for a single-shot timer and would drop it
    // after one firing.
    std::int64_t interval = std::max(intervalMilliseconds, 1);
    return addTimer(interval, interval, std::move(callback));
}

TimerId SimulatedTime::addTimer(std::int64_t delay, std::int64_t interval,
                                std::function<void()> callback) {
    TimerId id = nextId_++;
    std::int64_t due = elapsed_ + delay;
    timers_.emplace(Key{due, id}, Timer{std::move(callback), interval, false});
    dueOf_.emplace(id, due);
    return id;
}

void SimulatedTime::cancelTimer(TimerId id) {
    auto it = dueOf_.find(id);
    if (it == dueOf_.end()) return;
    timers_.erase(Key{it->second, id});
    dueOf_.erase(it);
}

std::int64_t SimulatedTime::millisecondsToNextTimer() const {
    if (timers_.empty()) return -1;
    return std::max<std::int64_t>(timers_.begin()->first.first - elapsed_, 0);
}

void SimulatedTime::advanceTo(std::int64_t target, bool stopAtTimer) {
    for (;;) {
        // Worked out anew on each round, since a background action may start or cancel timers.
        // With target 100, a timer at 60 and actions at 60 and 80, the first action runs, time
        // stops at 60 and the second action stays queued.
        std::int64_t stop = target;
        if (stopAtTimer && !timers_.empty()) stop = std::min(stop, timers_.begin()->first.first);
        if (!background_.empty() && background_.begin()->first.first <= stop) {
            auto node = background_.extract(background_.begin());
            // An action that itself lets time pass may have moved elapsed_ further already; max
            // keeps it from going back.
            elapsed_ = std::max(elapsed_, node.key().first);
            node.mapped()();
            continue;
        }
        elapsed_ = std::max(elapsed_, stop);
        return;
    }
}

void SimulatedTime::runDueBackground() {
    while (!background_.empty() && background_.begin()->first.first <= elapsed_) {
        auto node = background_.extract(background_.begin());
        node.mapped()();
    }
}

bool SimulatedTime::fireDueTimers() {
    // Keys are collected rather than iterators, because a callback may erase or re-file timers
    // that this pass has yet to reach.
    std::vector<Key> due;
    for (const auto& [key, timer] : timers_) {
        if (key.first > elapsed_) break;
        due.push_back(key);
    }
    bool fired = false;
    // fireOne stands first so that || can't skip it once a timer has fired.
    for (const Key& key : due) fired = fireOne(key) || fired;
    return fired;
}

bool SimulatedTime::fireOne(const Key& key) {
    auto it = timers_.find(key);
    if (it == timers_.end()) return false;  // cancelled or fired by a nested pass
    TimerId id = key.second;

    if (it->second.interval == 0) {
        std::function<void()> callback = std::move(it->second.callback);
        timers_.erase(it);
        dueOf_.erase(id);
        callback();
        return true;
    }

    // Repeating: the next timeout follows the previous one, or now when the
    // timer fell behind; a timer whose callback is on the stack is skipped.
    auto node = timers_.extract(it);
    std::int64_t next = key.first + node.mapped().interval;
    // With interval 100 and a timeout due at 300, firing at 350 sets the next to 400; firing at
    // 450 sets it to 550, and the missed one is dropped.
    if (next <= elapsed_) next = elapsed_ + node.mapped().interval;
    node.key() = Key{next, id};
    dueOf_[id] = next;
    bool skip = node.mapped().running;
    // A copy, since a callback that cancels its own timer destroys the stored function while it is
    // still running.
    std::function<void()> callback = node.mapped().callback;
    timers_.insert(std::move(node));
    if (skip) return false;

    timers_.find(Key{next, id})->second.running = true;
    callback();
    // The callback may have cancelled or re-timed the timer.
    auto again = dueOf_.find(id);
    if (again != dueOf_.end()) timers_.find(Key{again->second, id})->second.running = false;
    return true;
}

}  // namespace zelvaret
