#pragma once

#include <optional>

namespace zelvaret {

struct AppState;

// The table's companions: the list order, the selected list position and the
// editors' working copy. Every command that works on the selected record finds
// its row through selectedRow() at the moment it runs.

// Grows displayOrder to at least one entry per table row (new entries show
// their own row); it is never shrunk, entries past lastRow are ignored.
void growDisplayOrder(AppState& state);

// The table row that displayOrder holds at selectedPosition; nullopt when that
// position is past lastRow or has no entry, or the entry names no row.
std::optional<int> selectedRow(const AppState& state);

// Which fields an editor works on.
enum class EditorFields {
    All,       // a property editor: fields 0 to 29
    Schedule,  // the time editor: fields 5 to 29 (the buffer's 0 to 4 keep their values)
};

// Copies the selected row's fields into editBuffer. False (and nothing
// copied) when there is no selected row.
bool copyIntoEditBuffer(AppState& state, EditorFields fields);

// An editor's OK: writes editBuffer's fields back to the row that is selected
// now, and sets dataChanged. False (and nothing written) when there is no
// selected row.
bool writeBackEditBuffer(AppState& state, EditorFields fields);

}  // namespace zelvaret
