#include "app/StartupRunList.h"

#include <optional>
#include <string>

#include "core/CommandLine.h"
#include "core/EventRecord.h"
#include "core/NumberText.h"
#include "platform/AsciiText.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {

namespace {

// Error 9, as a number outside the table reported itself.
constexpr int kSubscriptOutOfRange = 9;

// Runs one record by its type; Alarms are shown, not run.
void runRecord(const StartupRunListParts& parts, int row) {
    AppState& state = parts.state;
    const RecordView record = state.table.row(row);
    const std::string_view type = record[field::Type];
    if (equalsIgnoreCase(type, "Alarm")) {
        state.alarmRow = row;
        parts.host.showAlarm(row);
        return;
    }
    void (RecordRunners::*run)() = nullptr;
    if (equalsIgnoreCase(type, "Event")) run = &RecordRunners::runEvent;
    if (equalsIgnoreCase(type, "Task")) run = &RecordRunners::runTask;
    if (equalsIgnoreCase(type, "Multi")) run = &RecordRunners::runMulti;
    if (!run) return;
    if (wantsConfirmation(record)) {
        const std::optional<std::string> question = confirmationTextFor(record);
        if (question && !askConfirmation(parts.host, *question)) return;
    }
    (parts.runners.*run)();
}

}  // namespace

Status runStartupList(const StartupRunListParts& parts) {
    AppState& state = parts.state;
    const bool heldBefore = state.editInProgress;
    state.editInProgress = true;
    Status outcome = Status::success();
    for (const std::string& entry : state.runList) {
        // The parser kept only entries it judged numeric; read them the same way.
        const int row = roundToInt32(numericValue(entry).value_or(0)) - 1;
        if (!state.table.validRow(row)) {
            outcome = Error{kSubscriptOutOfRange, "Subscript out of range"};
            break;
        }
        state.runRow = row;
        runRecord(parts, row);
        state.editInProgress = true;  // a runner may have let go of it
        parts.wait(1);
        parts.pump.processPendingEvents();
    }
    state.editInProgress = heldBefore;
    return outcome;
}

}  // namespace zelvaret
