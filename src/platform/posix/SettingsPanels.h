#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

enum class Desktop { Gnome, Kde, Xfce };

// One Control Panel applet and the settings tools that stand in for it on
// each desktop: an argument vector whose first entry is the program, or
// empty where the desktop has no counterpart.
struct SettingsPanel {
    std::string_view applet;  // "" is the Control Panel folder itself
    std::vector<std::string_view> gnome;
    std::vector<std::string_view> kde;
    std::vector<std::string_view> xfce;
};

// Every applet a task can name, with its counterparts.
const std::vector<SettingsPanel>& settingsPanels();

// The desktops to try, from XDG_CURRENT_DESKTOP (a colon-separated list such
// as "ubuntu:GNOME"): the ones it names, or all three in a fixed order when
// it names none we know.
std::vector<Desktop> desktopsToTry(std::string_view currentDesktop);

// The command that opens the applet's counterpart on a desktop; nullopt when
// the applet is unknown or the desktop has none. Applet names compare
// without regard to case, as Windows file names do. None of these tools
// selects a tab by number, so the tab is not passed on.
std::optional<std::vector<std::string>> settingsPanelCommand(std::string_view applet,
                                                             Desktop desktop);

}  // namespace zelvaret
