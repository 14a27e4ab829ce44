/*
 * Moves a record's fields between the table and the edit buffer by way of the list order.
 * selectedRow turns the selected position into a table row through displayOrder. Both copy
 * functions call it afresh, so a write goes to the row selected at that moment, even if the buffer
 * was filled from another.
 */
#include "core/Selection.h"

#include "core/AppState.h"

namespace zelvaret {

namespace {

int firstField(EditorFields fields) {
    return fields == EditorFields::All ? 0 : 5;
}

}  // namespace

void growDisplayOrder(AppState& state) {
    auto& order = state.displayOrder;
    // With 3 entries and 5 rows, this adds entries for rows 3 and 4.
    for (int row = static_cast<int>(order.size()); row < state.table.rowCount(); ++row)
        order.push_back(DisplayEntry{row});
}

std::optional<int> selectedRow(const AppState& state) {
    const int position = state.selectedPosition;
    if (position < 0 || position > state.table.lastRow()) return std::nullopt;
    if (position >= static_cast<int>(state.displayOrder.size())) return std::nullopt;
    const int row = state.displayOrder[static_cast<std::size_t>(position)].row;
    if (!state.table.validRow(row)) return std::nullopt;
    return row;
}

bool copyIntoEditBuffer(AppState& state, EditorFields fields) {
    const std::optional<int> row = selectedRow(state);
    if (!row) return false;
    const RecordView record = state.table.row(*row);
    for (int f = firstField(fields); f < kFieldCount; ++f)
        state.editBuffer[static_cast<std::size_t>(f)] = record[f];
    return true;
}

bool writeBackEditBuffer(AppState& state, EditorFields fields) {
    const std::optional<int> row = selectedRow(state);
    if (!row) return false;
    // setRow takes a whole record, so the row's own copy supplies fields 0 to 4 when only the
    // schedule is written.
    EventRecord record = state.table.record(*row);
    for (int f = firstField(fields); f < kFieldCount; ++f)
        record[static_cast<std::size_t>(f)] = state.editBuffer[static_cast<std::size_t>(f)];
    state.table.setRow(*row, record);
    state.dataChanged = true;
    return true;
}

}  // namespace zelvaret
