/*
 * Carries out one due check from the search for a due row to the call of its runner. The search
 * yields a row number, which is stored in AppState before anything else happens, because the
 * runners take no argument and read it from there. The search goes either through the schedule
 * index in one step or row by row, giving way to other events in between.
 */
#include "scheduler/DueCheck.h"

#include "core/EditInProgressGuard.h"
#include "core/WaitSeconds.h"
#include "platform/AsciiText.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {

namespace {

constexpr int kNudgePixels = 20;

}  // namespace

bool DueCheck::yielding() const {
    const int mode = c_.state.settings.yieldToOthers;
    return mode == 1 || (mode == 2 && c_.state.queueActive);
}

std::optional<int> DueCheck::scanYielding(int weekday) {
    // The table may change while events are processed: re-read its size and
    // the clock for every row.
    for (int row = 0; row < c_.state.table.rowCount(); ++row) {
        // schedule() refreshes the index first, so a row edited while events were processed is
        // tested by its new fields.
        if (c_.schedules.schedule(row).isDue(c_.clock.now(), weekday)) return row;
        if (yielding()) c_.pump.processPendingEvents();
    }
    return std::nullopt;
}

Point DueCheck::nudged(Point position, const Rect& confinement) {
    Point to = position;
    // With right at 1920, x 1899 leaves 21 and moves to 1919, while x 1900 leaves 20 and moves
    // back to 1880.
    to.x += confinement.right - position.x < kNudgePixels + 1 ? -kNudgePixels : kNudgePixels;
    to.y += confinement.bottom - position.y < kNudgePixels + 1 ? -kNudgePixels : kNudgePixels;
    return to;
}

void DueCheck::nudgePointer() {
    const Rect confinement = c_.platform.pointerConfinement();
    const Point position = c_.platform.pointerPosition();
    c_.platform.movePointer(nudged(position, confinement));
}

void DueCheck::dispatch(int row) {
    // A copy: the table may change while the question is open.
    const EventRecord record = c_.state.table.record(row);
    const std::string& type = record[field::Type];
    const bool ask = wantsConfirmation(record);
    if (equalsIgnoreCase(type, "Alarm")) {
        c_.state.alarmRow = row;
        c_.host.showAlarm(row);
    } else if (equalsIgnoreCase(type, "Event")) {
        if (!ask || askConfirmation(c_.host, eventConfirmationText(record))) c_.runners.runEvent();
    } else if (equalsIgnoreCase(type, "Task")) {
        if (!ask || askConfirmation(c_.host, taskConfirmationText(record))) c_.runners.runTask();
    } else if (equalsIgnoreCase(type, "Multi")) {
        if (!ask || askConfirmation(c_.host, listConfirmationText(record))) c_.runners.runMulti();
    }
}

void DueCheck::run(int weekday) {
    EditInProgressGuard guard(c_.state);
    // Row 0 is a real row too, so only the optional below tells whether something was found.
    c_.state.runRow = 0;
    const std::optional<int> due =
        yielding() ? scanYielding(weekday) : c_.schedules.firstDue(c_.clock.now(), weekday);
    // With nothing due there is no one second wait either.
    if (!due) return;
    c_.state.runRow = *due;
    nudgePointer();
    dispatch(*due);
    // Moves the clock past the matched second, whether the record ran or not.
    waitSeconds(1, c_.clock, c_.pump);
}

}  // namespace zelvaret
