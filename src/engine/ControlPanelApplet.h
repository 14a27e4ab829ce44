#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

// A Control Panel applet of a "RunCPLA" task: its applet file by the applet
// name of field 27 ("Desk.cpl" for "Display Properties"; empty for "Control
// Panel" itself and for a name the table does not know).
std::string_view appletFileFor(std::string_view appletName);

// The tab part of the applet command: ",," + field 13 unless field 13 is
// "Default" or its number is 21 or more.
std::string appletTabText(std::string_view tabField);

// The whole applet command as the record describes it:
// "rundll32.exe shell32.dll,Control_RunDLL" + " " + applet file + tab text.
std::string appletCommand(std::string_view appletName, std::string_view tabField);

// The tab to open the settings panel on: the number of field 13 when the tab
// text names one, else -1 (the panel's default page).
int appletTab(std::string_view tabField);

}  // namespace zelvaret
