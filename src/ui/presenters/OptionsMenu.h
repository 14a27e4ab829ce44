#pragma once

#include "core/Settings.h"
#include "ui/presenters/MainMenus.h"

namespace zelvaret {

// The check marks and choices of the Options menu's "Startup" and "Log File"
// submenus, kept in the settings "WindowStyle" and "KeepLog".
enum class StartupStyle { Normal, Minimized };

// "Normal" is checked when "WindowStyle" is "Normal" in any letter case,
// "Minimized" otherwise.
StartupStyle checkedStartupStyle(const Settings& settings);
void chooseStartupStyle(Settings& settings, StartupStyle style);

// "On" is checked while "KeepLog" is not 0; choosing "On" stores -1.
bool loggingChecked(const Settings& settings);
void chooseLogging(Settings& settings, bool on);

// The four items that carry a check mark: "Normal" and "Minimized" under
// "Startup", "On" and "Off" under "Log File".
bool isCheckMarkItem(MenuCommand command);
// Whether such an item is checked for the settings (false for any other).
bool checkMarkOn(MenuCommand command, const Settings& settings);

}  // namespace zelvaret
