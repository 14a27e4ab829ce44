/*
 * Works out what the password protection leaves usable in the main window. restrictionAllows()
 * compares a settings entry with its allowing word, and restrictionsFor() turns the answers into
 * one ControlStates value through the control groups below. Nothing is kept between calls and no
 * window is touched: the caller passes in whether the window is hidden, applies the result and
 * remembers the new visibility. exitMayWriteFiles() uses the same test for the files written at
 * exit.
 */
#include "ui/presenters/Restrictions.h"

#include <initializer_list>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

namespace entry = passwordEntry;

// The allowing word of each restriction entry.
constexpr std::array<std::string_view, 10> kAllowingWords{
    "", "", "AlwFile", "AlwEdit", "AlwRun", "ShoData", "AlwSize", "ShoIcon", "AlwExit", ""};

// Indexed by the value of Control, so the order must follow the enum: EventAdd is 13 and finds the
// fourteenth name. A name left out would still compile and shift the later ones.
constexpr std::array<std::string_view, kControlCount> kControlNames{
    "FileMenu",     "FileOpen",        "FileSave",       "FileSaveAs",      "FileExit",
    "EditButton",   "RunButton",       "ExitButton",     "EventProperties", "EventTime",
    "EventRun",     "EventCopy",       "EventPaste",     "EventAdd",        "EventRemove",
    "EventClear",   "OptionsStartup",  "OptionsLogFile", "LogFileOn",       "LogFileOff",
    "ViewLog",      "OptionsTimer",    "EnterPassword",  "PasswordOptions", "Secure",
    "HelpOverview", "PopupProperties", "PopupEditName",  "PopupRunNow",     "PopupAdd",
    "PopupRemove",  "PopupCopy",       "PopupPaste",     "ToolbarOpen",     "ToolbarSave",
    "ToolbarCopy",  "ToolbarPaste",    "ToolbarClear",   "ToolbarHelp",
};

// The controls each restriction entry enables when it allows.
const std::initializer_list<Control> kFileControls{Control::FileMenu, Control::ToolbarOpen,
                                                   Control::ToolbarSave};
// EventTime is not in this group and so stays enabled when editing is refused. EventProperties
// must stay in it, because ProtectionController::editingRestricted() reads that one control.
const std::initializer_list<Control> kEditControls{
    Control::EditButton,      Control::EventProperties, Control::EventCopy,
    Control::EventPaste,      Control::EventAdd,        Control::EventRemove,
    Control::EventClear,      Control::OptionsStartup,  Control::OptionsLogFile,
    Control::PopupProperties, Control::PopupEditName,   Control::PopupAdd,
    Control::PopupCopy,       Control::PopupRemove,     Control::PopupPaste,
    Control::ToolbarCopy,     Control::ToolbarPaste,    Control::ToolbarClear};
const std::initializer_list<Control> kRunControls{Control::RunButton, Control::EventRun,
                                                  Control::PopupRunNow};
const std::initializer_list<Control> kExitControls{Control::ExitButton, Control::FileExit};

void setAll(ControlStates& states, std::initializer_list<Control> controls, bool on) {
    for (Control control : controls) states.set(control, on);
}

}  // namespace

std::string_view controlName(Control control) {
    const int index = static_cast<int>(control);
    return index >= 0 && index < kControlCount ? kControlNames[index] : "?";
}

bool restrictionAllows(const PasswordSettings& settings, int entryNumber) {
    // Numbers outside File to Exit are refused before either array is indexed.
    if (entryNumber < entry::File || entryNumber > entry::Exit) return false;
    return equalsIgnoreCase(settings[entryNumber], kAllowingWords[entryNumber]);
}

ControlStates restrictionsFor(const PasswordSettings& settings, bool protectionActive,
                              bool windowHidden) {
    ControlStates states;
    states.enabled.fill(true);

    // With protection off every control but EnterPassword stays enabled, and the defaults of
    // ControlStates leave the list visible and the window free. Show is asked for only when the
    // window is hidden now.
    if (!protectionActive) {
        states.set(Control::EnterPassword, false);
        if (windowHidden) states.visibility = WindowVisibilityChange::Show;
        return states;
    }

    states.set(Control::EnterPassword, true);
    setAll(states,
           {Control::PasswordOptions, Control::Secure, Control::ViewLog, Control::LogFileOn,
            Control::LogFileOff},
           false);

    setAll(states, kExitControls, restrictionAllows(settings, entry::Exit));
    setAll(states, kFileControls, restrictionAllows(settings, entry::File));
    setAll(states, kEditControls, restrictionAllows(settings, entry::Edit));
    setAll(states, kRunControls, restrictionAllows(settings, entry::Run));
    states.listVisible = restrictionAllows(settings, entry::ShowData);
    states.keepMinimised = !restrictionAllows(settings, entry::Size);

    // Only a change is reported: a refused window that is hidden already gives None, so applying
    // the restrictions twice hides it once.
    const bool windowAllowed = restrictionAllows(settings, entry::ShowWindow);
    if (!windowAllowed && !windowHidden) states.visibility = WindowVisibilityChange::Hide;
    if (windowAllowed && windowHidden) states.visibility = WindowVisibilityChange::Show;
    return states;
}

bool exitMayWriteFiles(const PasswordSettings& settings, bool protectionActive) {
    return !protectionActive ||
           (restrictionAllows(settings, entry::File) && restrictionAllows(settings, entry::Edit));
}

}  // namespace zelvaret
