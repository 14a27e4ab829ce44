/*
 * Maps each place of the main window to its help line text through one constant table, and tells
 * which places also show their text on keyboard focus. A lookup walks the table and compares the
 * target, so nothing depends on the entries standing in the order of the enum. The functions keep
 * no state.
 */
#include "ui/presenters/HelpTexts.h"

#include <array>
#include <utility>

namespace zelvaret {

namespace {

// The stated size must follow the number of entries. Too small a size does not compile; too large
// a one fills the rest with value-initialized pairs, which no compiler error would show.
constexpr std::array<std::pair<HelpTarget, std::string_view>, 17> kHelpTexts{{
    {HelpTarget::WindowBackground, ""},
    {HelpTarget::HelpBox,
     "This box shows brief help on areas you move the mouse over or TAB to.  The last line "
     "shows user and program errors (in red).  Any error message shown here will remain (even "
     "if Zelvaret is closed) until you double click to remove it."},
    {HelpTarget::FileMenu,
     "\"Open\" opens a previously saved event data file.\r\n"
     "\"Save\" saves the current event data file.\r\n"
     "\"Save As\" saves the current event data file with a new name.\r\n"
     "\"Exit\" does just that."},
    {HelpTarget::EventMenu,
     "EDIT opens selected event for editing.  RUN immediately runs selected event.  COPY copies "
     "selected event into a buffer.  PASTE replaces selected event with last copy.  ADD puts a "
     "new blank event in the list.  REMOVE deletes selected event.  CLEAR initializes selected "
     "event."},
    {HelpTarget::OptionsMenu,
     "STARTUP selects the way Zelvaret Loads.  LOG FILE allows you to record and view an event "
     "log."},
    {HelpTarget::FileNameCaption,
     "Name of the current event data file.  An event data file is stores of all the settings "
     "for the events shown above.  Any number of event data files can be created."},
    {HelpTarget::DateTimeCaption,
     "Current system time as set from bios, or Windows' \"Date/Time\" control panel."},
    {HelpTarget::StatusLine,
     "This area display's brief status messages when events are being run, or cued for "
     "termination.  If this area is blank, Zelvaret is idle.  Right-click for event que "
     "options."},
    {HelpTarget::EditButton, "Select to edit the currently highlighted event."},
    {HelpTarget::RunButton, "Select to run the highlighted event immediately."},
    {HelpTarget::ExitButton, "Exit Application."},
    {HelpTarget::ToolbarOpen, "Open an event data file."},
    {HelpTarget::ToolbarSave, "Save changes to the current event data file."},
    {HelpTarget::ToolbarCopy,
     "Create a copy of the selected event.  This copies every event parameter, and stores it in "
     "an internal buffer.  You cannot paste this data to the clipboard."},
    {HelpTarget::ToolbarPaste,
     "Paste all parameters of the last copied event into the currently selected event."},
    {HelpTarget::ToolbarClear,
     "Clear the selected event.  This resets all parameters to initial (blank) values."},
    {HelpTarget::ToolbarHelp, "Open the Zelvaret Help file."},
}};

}  // namespace

// The view returned points into string literals, so callers may keep it for as long as the program
// runs.
std::string_view helpTextFor(HelpTarget target) {
    for (const auto& [candidate, text] : kHelpTexts)
        if (candidate == target) return text;
    // A target without an entry gives an empty text, the same result as the window's background,
    // so a new enum value needs its own entry above to show anything.
    return {};
}

// Covers just the three command buttons; a new place that can take the focus has to be added here
// as well as to the table.
bool helpShownOnFocus(HelpTarget target) {
    return target == HelpTarget::EditButton || target == HelpTarget::RunButton ||
           target == HelpTarget::ExitButton;
}

}  // namespace zelvaret
