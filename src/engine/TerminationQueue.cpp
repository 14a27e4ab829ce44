/*
 * Keeps a fixed table of started programs and closes each when its time is up. add fills a slot,
 * and serviceQueue walks all slots: it closes a due program or notices one that has already ended,
 * logs that, frees the slot and then starts the record's Reload program. Waits and event
 * processing inside a pass can let another pass run, so beingClosed protects the entry being
 * closed, and a slot is freed before its Reload wait begins. The queueActive flag in the shared
 * state is set by add and settled at the end of each pass.
 */
#include "engine/TerminationQueue.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/PathText.h"
#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Together with the interval below this limits the wait for a close to 20 checks of 0.1 seconds,
// about 2 seconds.
constexpr int kCloseChecks = 20;
constexpr double kCloseCheckSeconds = 0.1;
constexpr int kShowNormal = 1;

std::int64_t dayOf(const LocalDateTime& t) {
    return dayNumber(t.year, t.month, t.day);
}

}  // namespace

std::string TerminationQueue::statusText(int count) {
    if (count == 0) return {};
    if (count == 1) return "There is one event cued for termination.";
    return "There are " + std::to_string(count) + " events cued for termination.";
}

int TerminationQueue::add(int row, int maxSeconds, ProcessHandle process, WindowId window,
                          std::string programText, std::string nameTag) {
    for (int number = 1; number <= kCapacity; ++number) {
        QueueEntry& entry = at(number);
        if (entry.inUse) continue;
        LocalDateTime now = context_.clock.now();
        entry = QueueEntry{};
        entry.inUse = true;
        entry.row = row;
        entry.addedDay = dayOf(now);
        // Not wrapped at midnight: added at 23:59:30 (86370) with 60 seconds, the end is 86430.
        entry.endTime = std::llround(now.exactSecondsSinceMidnight() + maxSeconds);
        entry.process = process;
        entry.window = window;
        entry.programText = std::move(programText);
        entry.nameTag = std::move(nameTag);
        context_.state.queueActive = true;
        return number;
    }
    return 0;
}

// The present time on the entry's own scale, for comparing with endTime. At 00:00:31 on the day
// after it was added this gives 86400 + 31 = 86431, so an end of 86430 has passed.
double TerminationQueue::nowOnAddedDay(const QueueEntry& entry) const {
    LocalDateTime now = context_.clock.now();
    return static_cast<double>((dayOf(now) - entry.addedDay) * kSecondsPerDay) +
           now.exactSecondsSinceMidnight();
}

// A live process or an existing window is enough; the program counts as ended only when both are
// gone.
bool TerminationQueue::stillRunning(const QueueEntry& entry) const {
    Platform& platform = context_.platform;
    return (entry.process != kNoProcess &&
            platform.processExitCode(entry.process) == kStillActive) ||
           platform.windowExists(entry.window);
}

int TerminationQueue::countInUse() const {
    int count = 0;
    for (const auto& entry : entries_) count += entry.inUse ? 1 : 0;
    return count;
}

bool TerminationQueue::isInUse(int number) const {
    return number >= 1 && number <= kCapacity && entry(number).inUse;
}

const QueueEntry& TerminationQueue::entry(int number) const {
    // at() throws std::out_of_range for a bad number, 0 included, since 0 - 1 becomes a huge
    // index. The private at(number) has no such check, so its callers must pass 1 to 50.
    return entries_.at(static_cast<std::size_t>(number - 1));
}

int TerminationQueue::findEntryForRow(int row) const {
    for (int number = 1; number <= kCapacity; ++number) {
        if (entry(number).inUse && entry(number).row == row) return number;
    }
    return 0;
}

double TerminationQueue::secondsLeft(int number) const {
    const QueueEntry& e = entry(number);
    return static_cast<double>(e.endTime) - nowOnAddedDay(e);
}

void TerminationQueue::releaseAndFree(QueueEntry& entry) {
    // Taken out first, because resetting the entry wipes the handle that must still be released.
    ProcessHandle handle = entry.process;
    entry = QueueEntry{};
    context_.platform.releaseProcess(handle);
}

bool TerminationQueue::clearEntry(int number) {
    if (!isInUse(number) || at(number).beingClosed) return false;
    releaseAndFree(at(number));
    return true;
}

void TerminationQueue::clearAll() {
    for (int number = 1; number <= kCapacity; ++number) clearEntry(number);
}

bool TerminationQueue::endNow(int number) {
    if (!isInUse(number)) return false;
    QueueEntry& e = at(number);
    // Due means strictly later than the end: 100.4 rounds to 100 and is due at once, 100.6 rounds
    // to 101 and is due just after 101.
    e.endTime = std::llround(nowOnAddedDay(e));
    return true;
}

void TerminationQueue::logGroup(const std::string& nameTag, const std::string& line) const {
    context_.log.append({context_.log.headerStamp() + nameTag, line, ""});
}

void TerminationQueue::yieldIfAsked() const {
    int yield = context_.state.settings.yieldToOthers;
    // 1 yields every time, 2 only while the queue is active, other values not at all.
    if (yield == 1 || (yield == 2 && context_.state.queueActive)) context_.processEvents();
}

void TerminationQueue::serviceQueue() {
    int counter = 0;
    for (int number = 1; number <= kCapacity; ++number) {
        if (at(number).inUse) {
            // Counted before it is handled, so an entry freed in this step still shows in the
            // status line and keeps queueActive set; a later pass then brings the count down.
            ++counter;
            // An entry that an outer pass is closing is counted, not handled again.
            if (!at(number).beingClosed) serviceEntry(number);
        }
        yieldIfAsked();
    }
    context_.host.setStatusLine(statusText(counter));
    // A pass nested in this one's waits may have found nothing and cleared the
    // flag; while this pass counted entries the next one must still come, or
    // the status line would keep counting them.
    context_.state.queueActive = counter > 0;
}

bool TerminationQueue::serviceEntry(int number) {
    QueueEntry& entry = at(number);
    const bool due = nowOnAddedDay(entry) > static_cast<double>(entry.endTime);
    if (due) {
        if (stillRunning(entry)) {
            closeDueProgram(entry);
        } else {
            logGroup(entry.nameTag, entry.programText + " closed before timer expired.");
        }
    } else if (!stillRunning(entry)) {
        logGroup(entry.nameTag, entry.programText + " closed before timer expired.");
    } else {
        return false;
    }
    // Freed before the Reload wait, so a pass nested in that wait skips it.
    const int row = entry.row;
    // Copied because releaseAndFree resets the entry that holds it.
    const std::string nameTag = entry.nameTag;
    releaseAndFree(entry);
    startReload(row, nameTag);
    return true;
}

void TerminationQueue::closeDueProgram(QueueEntry& entry) {
    Platform& platform = context_.platform;
    // Nested passes (ticks inside the waits below) must leave this entry alone.
    entry.beingClosed = true;
    platform.activateWindow(entry.window);
    const bool delivered = platform.requestWindowClose(entry.window);
    // Without a process handle the close request is the only means used.
    if (entry.process != kNoProcess) platform.terminateProcess(entry.process, 0);
    // The wait applies only when the close request was not delivered, and it ends early once both
    // window and process are gone. The entry reference stays good meanwhile: the array never
    // moves, and clearEntry refuses an entry that is being closed.
    if (!delivered) {
        for (int check = 0; check < kCloseChecks; ++check) {
            if (!platform.windowExists(entry.window) &&
                platform.processExitCode(entry.process) != kStillActive) {
                break;
            }
            context_.wait(kCloseCheckSeconds);
        }
    }
    context_.processEvents();
    // Reported as stuck only if the process is still active and its window still exists.
    const bool stuck = entry.process != kNoProcess &&
                       platform.processExitCode(entry.process) == kStillActive &&
                       platform.windowExists(entry.window);
    logGroup(entry.nameTag, (stuck ? "Unable to close " : "Closed ") + entry.programText);
    entry.beingClosed = false;
}

void TerminationQueue::startReload(int row, const std::string& nameTag) {
    EventTable& table = context_.state.table;
    // A record without a Reload file returns here, before any delay is waited for.
    if (!table.validRow(row) || table.field(row, field::ReloadFile).empty()) return;
    context_.wait(leadingInteger(table.field(row, field::ReloadDelay)));
    // The wait may have let the table change.
    if (!table.validRow(row)) return;
    // Own copies of the file and directory texts, which are still needed after setField changes
    // the record and the program has been started.
    const std::string file(table.field(row, field::ReloadFile));
    if (file.empty()) return;
    std::string dir(table.field(row, field::ReloadDir));
    addBackslash(dir);
    // The directory as completed by addBackslash is also stored back in the record.
    table.setField(row, field::ReloadDir, dir);
    auto started = context_.platform.startProgram(dir + file, kShowNormal, "");
    const bool opened = started.ok() && started.value().pid != 0;
    // The Reload program is not put in the queue, so its handle is released right after a
    // successful start, even when the process id is 0 and the log says it could not be opened.
    if (started.ok()) context_.platform.releaseProcess(started.value().handle);
    logGroup(nameTag, (opened ? "Opened : " : "Unable to open : ") + file);
    context_.processEvents();
}

}  // namespace zelvaret
