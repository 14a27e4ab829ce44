/*
 * Builds the command line that opens a Control Panel applet, and works out its tab as a number.
 * The applet's file comes from a fixed table, and one shared test decides whether the tab field
 * counts, so the command text and the tab number follow the same rule.
 */
#include "engine/ControlPanelApplet.h"

#include <array>

#include "core/NumberText.h"

namespace zelvaret {

namespace {

struct Applet {
    std::string_view name;
    std::string_view file;
};

constexpr std::array kApplets{
    Applet{"Regional Settings", "Intl.cpl"},
    Applet{"Mouse Properties", "Main.cpl"},
    Applet{"System Properties", "Sysdm.cpl"},
    Applet{"Date/Time Properties", "Timedate.cpl"},
    Applet{"Multimedia Properties", "Mmsys.cpl"},
    Applet{"Network Properties", "Netcpl.cpl"},
    Applet{"Password Properties", "Password.cpl"},
    Applet{"Tweak UI Properties", "Tweakui.cpl"},
    Applet{"Internet Properties", "Inetcpl.cpl"},
    Applet{"Display Properties", "Desk.cpl"},
    Applet{"Modem Properties", "Modem.cpl"},
    Applet{"Add/Remove Programs", "Appwiz.cpl"},
    Applet{"Accessibility Properties", "Access.cpl"},
};

constexpr int kFirstTabOutOfRange = 21;

bool namesTab(std::string_view tabField) {
    return tabField != "Default" && leadingNumber(tabField) < kFirstTabOutOfRange;
}

}  // namespace

std::string_view appletFileFor(std::string_view appletName) {
    for (const auto& applet : kApplets) {
        // The name must match exactly, upper and lower case included.
        if (applet.name == appletName) return applet.file;
    }
    return {};
}

std::string appletTabText(std::string_view tabField) {
    return namesTab(tabField) ? ",," + std::string(tabField) : std::string();
}

std::string appletCommand(std::string_view appletName, std::string_view tabField) {
    std::string command = "rundll32.exe shell32.dll,Control_RunDLL";
    std::string_view file = appletFileFor(appletName);
    // "Display Properties" with tab "2" ends in "Control_RunDLL Desk.cpl,,2"; a name not in the
    // table leaves the file out, and the tab text follows directly.
    if (!file.empty()) command += " " + std::string(file);
    return command + appletTabText(tabField);
}

int appletTab(std::string_view tabField) {
    // Empty text is tested apart, because namesTab turns down just "Default" and numbers from 21
    // up.
    if (!namesTab(tabField) || tabField.empty()) return -1;
    return leadingInteger(tabField);
}

}  // namespace zelvaret
