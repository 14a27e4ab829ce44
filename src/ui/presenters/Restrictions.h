#pragma once

#include <array>
#include <string_view>

#include "core/PasswordSettings.h"

namespace zelvaret {

// Every menu item, button, pop-up item and toolbar image of the main window
// whose enabled state the password protection decides, and the few that it
// never touches (listed so the view can treat all of them alike).
enum class Control : int {
    // "&File" menu
    FileMenu,
    FileOpen,
    FileSave,
    FileSaveAs,
    FileExit,
    // Command buttons
    EditButton,
    RunButton,
    ExitButton,
    // "E&vent" menu
    EventProperties,
    EventTime,
    EventRun,
    EventCopy,
    EventPaste,
    EventAdd,
    EventRemove,
    EventClear,
    // "&Options" menu
    OptionsStartup,
    OptionsLogFile,
    LogFileOn,
    LogFileOff,
    ViewLog,
    OptionsTimer,
    // "&Password" menu
    EnterPassword,
    PasswordOptions,
    Secure,
    // "&Help" menu
    HelpOverview,
    // The record pop-up menu
    PopupProperties,
    PopupEditName,
    PopupRunNow,
    PopupAdd,
    PopupRemove,
    PopupCopy,
    PopupPaste,
    // Toolbar images 0 to 5
    ToolbarOpen,
    ToolbarSave,
    ToolbarCopy,
    ToolbarPaste,
    ToolbarClear,
    ToolbarHelp,
    Count
};
inline constexpr int kControlCount = static_cast<int>(Control::Count);

// A readable name for messages and test output ("EventAdd").
std::string_view controlName(Control control);

// What applying the restrictions does to the main window itself.
enum class WindowVisibilityChange { None, Hide, Show };

// The outcome of applying the restrictions.
struct ControlStates {
    std::array<bool, kControlCount> enabled{};
    bool listVisible = true;  // the five list columns
    WindowVisibilityChange visibility = WindowVisibilityChange::None;
    // Minimise the window now and keep it minimised (restoring it asks for
    // the password).
    bool keepMinimised = false;

    bool isEnabled(Control control) const { return enabled[static_cast<int>(control)]; }
    void set(Control control, bool on) { enabled[static_cast<int>(control)] = on; }
};

// The restriction table: which controls are enabled for the password
// settings and the protection flag, and what happens to the window, given
// whether it is hidden now. A restriction entry allows when it holds its
// allowing word ("AlwFile", "AlwEdit", ...) in any letter case.
ControlStates restrictionsFor(const PasswordSettings& settings, bool protectionActive,
                              bool windowHidden);

// Whether a restriction entry (2 to 8) allows while protection is on.
bool restrictionAllows(const PasswordSettings& settings, int entry);

// Exit writes the data file, the password settings and the settings only
// when protection is off or both the File and the Edit entries allow.
bool exitMayWriteFiles(const PasswordSettings& settings, bool protectionActive);

}  // namespace zelvaret
