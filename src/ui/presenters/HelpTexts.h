#pragma once

#include <string_view>

namespace zelvaret {

// The places of the main window that put a text on the help line. The list
// columns and their headers are in ListColumn.h.
enum class HelpTarget {
    WindowBackground,  // empties the help line
    HelpBox,
    FileMenu,
    EventMenu,
    OptionsMenu,
    FileNameCaption,
    DateTimeCaption,
    StatusLine,
    EditButton,
    RunButton,
    ExitButton,
    ToolbarOpen,
    ToolbarSave,
    ToolbarCopy,
    ToolbarPaste,
    ToolbarClear,
    ToolbarHelp,
};

// The help line's text for a place (empty for the window's background).
std::string_view helpTextFor(HelpTarget target);

// Every place shows its text while the pointer is over it; the command
// buttons also show theirs when they take the keyboard focus (by Tab). The
// captions, lines and boxes take no focus of their own, and the toolbar
// images are reached by the mouse alone.
bool helpShownOnFocus(HelpTarget target);

}  // namespace zelvaret
