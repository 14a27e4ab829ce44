#include "platform/posix/SettingsPanels.h"

#include <cctype>

namespace zelvaret {
namespace {

constexpr std::string_view kGnome = "gnome-control-center";
constexpr std::string_view kKde = "systemsettings";

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool containsLetters(std::string_view text, std::string_view part) {
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (sameLetters(text.substr(i, part.size()), part)) return true;
    }
    return false;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

const std::vector<SettingsPanel>& settingsPanels() {
    // Tools in parentheses in the desktops' own menus (pavucontrol,
    // nm-connection-editor) are what XFCE offers for sound and network.
    static const std::vector<SettingsPanel> panels = {
        {"", {kGnome}, {kKde}, {"xfce4-settings-manager"}},
        {"Intl.cpl", {kGnome, "region"}, {kKde, "kcm_regionandlang"}, {"xfce4-keyboard-settings"}},
        {"Main.cpl", {kGnome, "mouse"}, {kKde, "kcm_mouse"}, {"xfce4-mouse-settings"}},
        {"Sysdm.cpl", {kGnome, "info-overview"}, {kKde, "kcm_about-distro"}, {"xfce4-about"}},
        {"Timedate.cpl", {kGnome, "datetime"}, {kKde, "kcm_clock"}, {}},
        {"Mmsys.cpl", {kGnome, "sound"}, {kKde, "kcm_pulseaudio"}, {"pavucontrol"}},
        {"Netcpl.cpl",
         {kGnome, "network"},
         {kKde, "kcm_networkmanagement"},
         {"nm-connection-editor"}},
        {"Password.cpl", {}, {}, {}},
        {"Tweakui.cpl", {}, {}, {}},
        // The part of the Internet options a Linux desktop has is the choice
        // of the default browser and mail program.
        {"Inetcpl.cpl",
         {kGnome, "default-apps"},
         {kKde, "kcm_componentchooser"},
         {"xfce4-mime-settings"}},
        {"Desk.cpl", {kGnome, "display"}, {kKde, "kcm_kscreen"}, {"xfce4-display-settings"}},
        {"Modem.cpl", {}, {}, {}},
        {"Appwiz.cpl", {}, {}, {}},
        {"Access.cpl",
         {kGnome, "universal-access"},
         {kKde, "kcm_access"},
         {"xfce4-accessibility-settings"}},
    };
    return panels;
}

std::vector<Desktop> desktopsToTry(std::string_view currentDesktop) {
    std::vector<Desktop> desktops;
    auto add = [&desktops](Desktop desktop) {
        for (Desktop known : desktops) {
            if (known == desktop) return;
        }
        desktops.push_back(desktop);
    };
    std::size_t start = 0;
    while (start <= currentDesktop.size()) {
        std::size_t end = currentDesktop.find(':', start);
        if (end == std::string_view::npos) end = currentDesktop.size();
        std::string_view name = currentDesktop.substr(start, end - start);
        if (containsLetters(name, "GNOME")) add(Desktop::Gnome);
        if (containsLetters(name, "KDE")) add(Desktop::Kde);
        if (containsLetters(name, "XFCE")) add(Desktop::Xfce);
        start = end + 1;
    }
    if (desktops.empty()) desktops = {Desktop::Gnome, Desktop::Kde, Desktop::Xfce};
    return desktops;
}

std::optional<std::vector<std::string>> settingsPanelCommand(std::string_view applet,
                                                             Desktop desktop) {
    std::string_view wanted = trimmed(applet);
    for (const SettingsPanel& panel : settingsPanels()) {
        if (!sameLetters(panel.applet, wanted)) continue;
        const std::vector<std::string_view>& tool = desktop == Desktop::Gnome ? panel.gnome
                                                    : desktop == Desktop::Kde ? panel.kde
                                                                              : panel.xfce;
        if (tool.empty()) return std::nullopt;
        return std::vector<std::string>(tool.begin(), tool.end());
    }
    return std::nullopt;
}

}  // namespace zelvaret
