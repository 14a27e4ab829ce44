#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

struct AppState;
class Host;
class EventPump;

inline constexpr std::string_view kSaveChangesTitle = "Save Changes";
inline constexpr std::string_view kUnreadableDataFileTitle = "Replace Unreadable Data File?";
inline constexpr std::string_view kExistingDataFileTitle = "Replace Existing Data File?";

// How a File menu command ended; the menu refreshes the window after Done.
enum class CommandOutcome {
    Done,       // Open: a new table is loaded (rebuild the list, select
                // selectedPosition, show the name); Save, Save As: written
    Cancelled,  // the user cancelled; nothing changed
    Failed,     // the data file could not be written; the error line says why,
                // the table, the current file and dataChanged are as they were
};

// "Do you want to save the current data file " + name + " first?"
std::string saveChangesQuestion(std::string_view dataFileName);

// File > Open: offers to save the current file first, lets the user pick a data
// file and reads it; empties commandLineDataFile. When the save the user asked
// for fails, nothing else happens, so unsaved edits are never dropped. The
// settings are written later (Save, Save As, exit).
CommandOutcome openDataFileCommand(AppState& state, Host& host, EventPump& events);

// File > Save: writes the data file, empties commandLineDataFile and writes the
// settings. A data file that could not be read when it was opened, or an
// existing "Event.dat" that the blank data file stands in for, is replaced
// only after the user confirms it.
CommandOutcome saveDataFileCommand(AppState& state, Host& host, EventPump& events);

// File > Save As: lets the user pick a name (the picker checks the name and
// asks before replacing a file), writes the data file there, empties
// commandLineDataFile and writes the settings. When the write fails the
// current file stays the one it was.
CommandOutcome saveDataFileAsCommand(AppState& state, Host& host, EventPump& events);

}  // namespace zelvaret
