/*
 * Runs the records of a list in list order, handing each to the runner for its type. The row
 * travels through AppState::runRow: run() reads the Multi's row from it, and runItem() writes each
 * item's row there before calling a runner, since the runners take no argument. After an Event,
 * control stays in waitForQueue() until the queue has freed its entry, so the next item starts
 * only then.
 */
#include "engine/MultiRunner.h"

#include "engine/MultiCondition.h"
#include "engine/MultiList.h"
#include "engine/NameTag.h"

namespace zelvaret {

namespace {

// How long one round of waiting for a queued Event item sleeps at most.
constexpr int kQueueWaitMilliseconds = 100;

}  // namespace

std::string MultiRunner::skipLine(int itemNumber) {
    return "Cannot run a \"mult-event\" from another \"multi-event\", list item " +
           std::to_string(itemNumber) + " will be skipped";
}

std::string MultiRunner::missingRowLine(int itemNumber, int row) {
    return "Event #" + std::to_string(row) + " is not in the list, list item " +
           std::to_string(itemNumber) + " will be skipped";
}

void MultiRunner::run() {
    AppState& state = context_.state;
    const int multiRow = state.runRow;
    if (!state.table.validRow(multiRow)) return;
    // Taken before any item runs, because runItem() overwrites runRow; the list and both
    // conditions are read from this record throughout.
    const EventRecord multi = state.table.record(multiRow);
    const std::string tag = nameTag(multi[field::Description], "Event", multiRow);

    context_.host.setStatusLine("Currently running" + tag);
    context_.logLine("===> Multi-event <===" + context_.log.headerStamp() + tag);

    const ConditionWorld world{context_.platform, state};
    bool runs = true;
    if (multi[field::PlayWave] == "T") {
        RunIfResult condition = evaluateRunIf(multi, world);
        runs = condition.holds;
        // Logged whether or not the condition holds, as long as the evaluation gave a text.
        if (condition.text) context_.logLine("Condition " + *condition.text + tag);
    }
    if (runs) {
        auto rows = parseMultiList(multi[field::Keystrokes]);
        if (!rows || rows->empty()) {
            context_.log.append({"No events in list!", ""});
        } else {
            const bool cancellable = multi[field::TaskFunction] == "ExitWin";
            for (std::size_t i = 0; i < rows->size(); ++i) {
                if (cancellable) {
                    if (auto reason = evaluateCancelIf(multi, world)) {
                        context_.log.append({"Cancellation condition " + *reason +
                                                 " detected, Multi-event execution cancelled.",
                                             ""});
                        break;
                    }
                }
                // Items count from 1, and empty pieces do not count: "<ML>4¤¤7¤" gives row 4 as
                // item 1 and row 7 as item 2.
                runItem(static_cast<int>(i) + 1, (*rows)[i]);
                context_.wait(1);
            }
        }
    }
    // Also reached when the condition fails, the list is empty or the run is cancelled, so the
    // status line does not keep the tag.
    context_.host.setStatusLine("");
    context_.logLine("");
}

void MultiRunner::runItem(int itemNumber, int row) {
    AppState& state = context_.state;
    if (!state.table.validRow(row)) {
        context_.log.append({missingRowLine(itemNumber, row), ""});
        return;
    }
    state.runRow = row;
    const std::string type(state.table.field(row, field::Type));
    if (type == "Event") {
        events_.run();
        waitForQueue(row);
    } else if (type == "Alarm") {
        state.alarmRow = row;
        context_.host.showAlarm(row);
    } else if (type == "Task") {
        tasks_.run();
    } else {
        context_.log.append({skipLine(itemNumber), ""});
    }
}

void MultiRunner::waitForQueue(int row) {
    const int entry = queue_.findEntryForRow(row);
    // Entry 0 means the queue holds nothing for this row, so there is nothing to wait for.
    if (entry == 0) return;
    while (queue_.isInUse(entry)) {
        // Sleeps until an event arrives or a moment passes, so the wait does
        // not spin; the simulated pump advances its clock instead.
        context_.pump.waitForEvents(kQueueWaitMilliseconds);
        // Serviced from here because this loop keeps control until the entry is free.
        queue_.serviceQueue();
        if (refreshClock_) refreshClock_();
    }
}

}  // namespace zelvaret
