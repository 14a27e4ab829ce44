#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/EngineContext.h"
#include "platform/Platform.h"
#include "scheduler/RecordRunners.h"

namespace zelvaret {

// One program that must end at a set time.
struct QueueEntry {
    bool inUse = false;
    int row = 0;  // the EventTable row of the record that started it
    // The end, in seconds counted from midnight of the day the entry was added:
    // an end past midnight is above 86400 and still comes.
    std::int64_t endTime = 0;
    std::int64_t addedDay = 0;  // days since 1970-01-01 of the day it was added
    ProcessHandle process = kNoProcess;
    WindowId window = kNoWindow;
    std::string programText;
    std::string nameTag;
    bool beingClosed = false;  // a service pass is closing it (and may be waiting)
};

// The termination queue: 50 entries, numbered 1 to 50, that close programs
// whose time is up, notice programs that ended on their own, and then start
// the record's follow-up ("Reload") program. It owns the process handles it is
// given and releases each exactly once, however its entry leaves the queue.
class TerminationQueue final : public QueueService {
  public:
    static constexpr int kCapacity = 50;

    explicit TerminationQueue(const EngineContext& context) : context_(context) {}
    TerminationQueue(const TerminationQueue&) = delete;
    TerminationQueue& operator=(const TerminationQueue&) = delete;

    // Takes the first free entry (end time = now + maxSeconds, rounded) and
    // sets QueueActive. Returns the entry number, or 0 when all 50 are in use:
    // then the program is not tracked and the handle stays the caller's.
    int add(int row, int maxSeconds, ProcessHandle process, WindowId window,
            std::string programText, std::string nameTag);

    // The service pass: closes what is due, logs, starts Reload programs,
    // sets the status line. Safe to re-enter from its own waits.
    void serviceQueue() override;

    int countInUse() const;
    bool isInUse(int number) const;
    // Entry 1 to 50; only valid numbers.
    const QueueEntry& entry(int number) const;
    // The first entry in use for the row, 0 when none.
    int findEntryForRow(int row) const;
    // Seconds from now until the entry's end (negative once it is due).
    double secondsLeft(int number) const;

    // Drops an entry without closing its program ("Clear"): the handle is
    // released, nothing is logged, no Reload starts. An entry that a pass is
    // closing at this moment is left to that pass. False when nothing was freed.
    bool clearEntry(int number);
    // Drops every entry as clearEntry does ("Clear Event Que").
    void clearAll();
    // Moves the entry's end to now, rounded to a whole second ("End Now").
    bool endNow(int number);

    // The status line text for a number of entries counted by a pass.
    static std::string statusText(int count);

  private:
    QueueEntry& at(int number) { return entries_[static_cast<std::size_t>(number - 1)]; }
    double nowOnAddedDay(const QueueEntry& entry) const;
    bool stillRunning(const QueueEntry& entry) const;
    // Handles entry number: true when it was freed in this step.
    bool serviceEntry(int number);
    void closeDueProgram(QueueEntry& entry);
    void releaseAndFree(QueueEntry& entry);
    void logGroup(const std::string& nameTag, const std::string& line) const;
    void startReload(int row, const std::string& nameTag);
    void yieldIfAsked() const;

    const EngineContext& context_;
    std::array<QueueEntry, kCapacity> entries_{};
};

}  // namespace zelvaret
