/*
 * Carries out the commands on the main list's selected record: editing, running, copying, pasting,
 * clearing, adding, removing and the in-place changes of a double click. A command asks the list
 * presenter for the selected row and does nothing without one, changes the table in the shared
 * AppState, then has the presenter refresh the touched cells or rebuild the list. Since the table
 * can change while a question is open, the row is checked again after the answer. The editors and
 * a manual run hold an EditInProgressGuard on the state while they work.
 */
#include "ui/presenters/ListCommands.h"

#include <optional>

#include "core/EditInProgressGuard.h"
#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// runNowName treats this description like an empty one, as it does not tell records apart.
constexpr std::string_view kNewEventName = "New Event";

// The kind that follows in the Type column's cycle.
RecordKind nextKind(std::optional<RecordKind> kind) {
    // A type word that is not recognised enters the cycle at Event. From there it goes on to
    // Alarm, Task, Multi and back to Event.
    if (!kind) return RecordKind::Event;
    switch (*kind) {
        case RecordKind::Event:
            return RecordKind::Alarm;
        case RecordKind::Alarm:
            return RecordKind::Task;
        case RecordKind::Task:
            return RecordKind::Multi;
        case RecordKind::Multi:
            return RecordKind::Event;
    }
    return RecordKind::Event;
}

// The second menu's title and the first button's caption after a type change.
std::pair<std::string, std::string> captionsAfterTypeChange(RecordKind kind) {
    switch (kind) {
        case RecordKind::Alarm:
            return {"&Alarm", "Edit Alarm"};
        case RecordKind::Task:
            return {"&Task", "Edit Task"};
        case RecordKind::Multi:
            return {"&List", "Edit List"};
        case RecordKind::Event:
            break;
    }
    return {"E&vent", "Edit Event"};
}

// A pasted or cleared record gets a known type and a definite on/off word.
void settleTypeAndSwitch(EventRecord& record) {
    // An unrecognised type becomes "Event". Any spelling of "On" is kept as it is, while
    // everything else, an empty field included, becomes "Off", so such a record does not start out
    // enabled.
    if (!recordKindOf(record[field::Type])) record[field::Type] = "Event";
    if (!equalsIgnoreCase(record[field::Enabled], "On")) record[field::Enabled] = "Off";
}

}  // namespace

// None means that no window opens; doubleClicked then changes the Enable or Type cell in place.
ColumnEditor editorOpenedBy(ListColumn column) {
    switch (column) {
        case ListColumn::Description:
        case ListColumn::Number:
            return ColumnEditor::Properties;
        case ListColumn::When:
            return ColumnEditor::Time;
        case ListColumn::Enable:
        case ListColumn::Type:
            return ColumnEditor::None;
    }
    return ColumnEditor::None;
}

ListCommands::ListCommands(AppState& state, Host& host, EventPump& pump, EventListPresenter& list,
                           ProtectionController& protection, RecordRunners& runners,
                           ListCommandWindows& windows)
    : state_(state),
      host_(host),
      pump_(pump),
      list_(list),
      protection_(protection),
      runners_(runners),
      windows_(windows) {}

// Gives the description when it says something, otherwise the type and row: an alarm in row 3
// still called "New Event" is named "Alarm #3".
std::string ListCommands::runNowName(RecordView record, int row) {
    const std::string_view description = record[field::Description];
    if (!description.empty() && !equalsIgnoreCase(description, kNewEventName))
        return std::string(description);
    return std::string(record[field::Type]) + " #" + std::to_string(row);
}

void ListCommands::refreshCells(std::initializer_list<ListColumn> columns) {
    for (ListColumn column : columns) list_.refreshCell(column);
}

void ListCommands::properties() {
    // Waiting events are handled before the selection is read, because they may change it.
    pump_.processPendingEvents();
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    host_.setBusy(true);
    {
        // The inner block ends the guard before the busy state is cleared, and keeps it in force
        // while the cells are refreshed.
        EditInProgressGuard hold(state_);
        std::optional<RecordKind> kind = recordKindOf(state_.table.field(*row, field::Type));
        if (!kind) {
            // The type is written to the table before the editor opens, so the record and the kind
            // of editor shown agree.
            state_.table.setField(*row, field::Type, "Event");
            kind = RecordKind::Event;
        }
        windows_.openPropertiesEditor(*kind);
        refreshCells({ListColumn::Description, ListColumn::When});
    }
    host_.setBusy(false);
}

void ListCommands::time() {
    if (protection_.editingRestricted()) {
        // The command ends here even when unlocking succeeds; the user has to choose it again.
        protection_.unlockForEdit();
        return;
    }
    if (const std::optional<int> row = list_.selectedRow()) openTimeEditor(*row);
}

// Makes no protection check of its own: time and doubleClicked both do so before calling it.
void ListCommands::openTimeEditor(int row) {
    host_.setBusy(true);
    {
        EditInProgressGuard hold(state_);
        // The caption must go on beginning with "When ", by which the field help recognises the
        // time editor. For an alarm it reads "When to run this Alarm".
        windows_.openTimeEditor("When to run this " + std::string(state_.table.field(row, field::Type)));
    }
    host_.setBusy(false);
    list_.refreshCell(ListColumn::When);
}

void ListCommands::runNow() {
    pump_.processPendingEvents();
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    state_.runRow = *row;
    const RecordView record = state_.table.row(*row);
    const std::string_view type = record[field::Type];
    if (!host_.askYesNo("Run Selected " + std::string(type),
                        "Are you sure you want to run: " + runNowName(record, *row),
                        DefaultButton::No))
        return;
    // Ticks keep arriving while the question is open, and a due check that
    // ran under it has reset the run row: set it again for the dispatch.
    state_.runRow = *row;
    // Taken only after a Yes, and held until the function returns, so it outlasts the time the
    // main window is disabled.
    EditInProgressGuard hold(state_);
    windows_.setMainWindowEnabled(false);
    dispatch(*row);
    windows_.setMainWindowEnabled(true);
}

void ListCommands::dispatch(int row) {
    // The row was read before the question and may be gone by now, in which case nothing runs. The
    // same holds for a record whose type is not recognised.
    if (!state_.table.validRow(row)) return;
    const std::optional<RecordKind> kind = recordKindOf(state_.table.field(row, field::Type));
    if (!kind) return;
    switch (*kind) {
        case RecordKind::Event:
            // The runners are given no row, so state_.runRow must be set before dispatch is
            // called.
            runners_.runEvent();
            break;
        case RecordKind::Alarm:
            state_.alarmRow = state_.runRow;
            host_.showAlarm(state_.alarmRow);
            break;
        case RecordKind::Task:
            runners_.runTask();
            break;
        case RecordKind::Multi:
            runners_.runMulti();
            break;
    }
}

void ListCommands::copy() {
    pump_.processPendingEvents();
    // Takes the whole record; without a selection the earlier copy stays in the buffer.
    if (const std::optional<int> row = list_.selectedRow()) copyBuffer_ = state_.table.record(*row);
}

void ListCommands::paste() {
    pump_.processPendingEvents();
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    const std::string text = "Are you sure you want to paste " + copyBuffer_[field::Description] +
                             " into " + std::string(state_.table.field(*row, field::Description));
    // The row is checked after the answer, not before the question, because the table can change
    // while the question is open.
    if (!host_.askYesNo("Paste Event", text, DefaultButton::No) || !state_.table.validRow(*row))
        return;
    // The type and switch are settled on a second copy, so the buffer keeps the record as it was
    // copied and can be pasted again.
    EventRecord pasted = copyBuffer_;
    settleTypeAndSwitch(pasted);
    state_.table.setRow(*row, pasted);
    refreshCells({ListColumn::Description, ListColumn::When, ListColumn::Type, ListColumn::Enable});
    // The position is the same as before, but another record now stands there, so the selection is
    // made anew.
    list_.select(state_.selectedPosition);
}

void ListCommands::clear() {
    pump_.processPendingEvents();
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    const std::string text =
        "Are you sure you want to clear \"" +
        std::string(state_.table.field(*row, field::Description)) + "\"";
    if (!host_.askYesNo("Clear Selected Event", text, DefaultButton::No) ||
        !state_.table.validRow(*row))
        return;
    EventRecord cleared = clearedRecord();
    // The cleared record goes through the same step as a pasted one, so it ends with a known type
    // and a definite on/off word.
    settleTypeAndSwitch(cleared);
    state_.table.setRow(*row, cleared);
    refreshCells({ListColumn::Description, ListColumn::When, ListColumn::Type, ListColumn::Enable});
    list_.select(state_.selectedPosition);
}

void ListCommands::add() {
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    // The new record goes directly below the selected one: with row 4 selected it becomes row 5.
    // The rows after it move down, which is why the list is rebuilt rather than refreshed cell by
    // cell.
    state_.table.insertRow(*row + 1, blankRecord());
    ++state_.selectedPosition;
    list_.rebuild();
}

void ListCommands::remove() {
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    if (!host_.askYesNo(
            "Delete List Item",
            "Are you sure you want to remove " +
                std::string(state_.table.field(*row, field::Description)),
            DefaultButton::No) ||
        !state_.table.validRow(*row))
        return;
    // The table keeps at least one row: the only record stays as it is.
    if (state_.table.rowCount() > 1) {
        state_.table.removeRow(*row);
        // Keeps the selection inside the shortened table: with position 5 selected and the last
        // row now 4, it moves to 4. Otherwise the position stays and the next record takes it.
        if (state_.selectedPosition > state_.table.lastRow()) --state_.selectedPosition;
    }
    list_.rebuild();
}

void ListCommands::toggleEnabled() {
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    // Anything but "On" counts as off, so an empty or odd word turns to "On" at the first double
    // click.
    const bool on = equalsIgnoreCase(state_.table.field(*row, field::Enabled), "On");
    state_.table.setField(*row, field::Enabled, on ? "Off" : "On");
    list_.refreshCell(ListColumn::Enable);
}

void ListCommands::cycleType() {
    const std::optional<int> row = list_.selectedRow();
    if (!row) return;
    const RecordKind kind = nextKind(recordKindOf(state_.table.field(*row, field::Type)));
    state_.table.setField(*row, field::Type, std::string(typeWordOf(kind)));
    // Bound by value, not as const, so that both strings can be moved on to the list. The menu
    // title and button have to follow the type, since they name the kind of the selected record.
    auto [menuTitle, buttonCaption] = captionsAfterTypeChange(kind);
    list_.setCaptions(std::move(menuTitle), std::move(buttonCaption));
    list_.refreshCell(ListColumn::Type);
}

void ListCommands::doubleClicked(ListColumn column) {
    // The check stands before the choice of column because properties, toggleEnabled and cycleType
    // make none themselves. As in time, a double click that leads to unlocking does nothing more.
    if (protection_.editingRestricted()) {
        protection_.unlockForEdit();
        return;
    }
    switch (editorOpenedBy(column)) {
        case ColumnEditor::Properties:
            properties();
            return;
        case ColumnEditor::Time:
            // Calls openTimeEditor directly instead of time, as the protection has already been
            // checked above.
            if (const std::optional<int> row = list_.selectedRow()) openTimeEditor(*row);
            return;
        case ColumnEditor::None:
            break;
    }
    if (column == ListColumn::Enable) toggleEnabled();
    if (column == ListColumn::Type) cycleType();
}

}  // namespace zelvaret
