#include "platform/posix/SettingsPanels.h"

#include "platform/AsciiText.h"

namespace zelvaret {
namespace {

constexpr std::string_view kGnome = "gnome-control-center";
constexpr std::string_view kKde = "systemsettings";

// The white space of the C locale.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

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
        if (containsIgnoreCase(name, "GNOME")) add(Desktop::Gnome);
        if (containsIgnoreCase(name, "KDE")) add(Desktop::Kde);
        if (containsIgnoreCase(name, "XFCE")) add(Desktop::Xfce);
        start = end + 1;
    }
    if (desktops.empty()) desktops = {Desktop::Gnome, Desktop::Kde, Desktop::Xfce};
    return desktops;
}

std::optional<std::vector<std::string>> settingsPanelCommand(std::string_view applet,
                                                             Desktop desktop) {
    std::string_view wanted = trimmed(applet, kWhiteSpace);
    for (const SettingsPanel& panel : settingsPanels()) {
        if (!equalsIgnoreCase(panel.applet, wanted)) continue;
        const std::vector<std::string_view>& tool = desktop == Desktop::Gnome ? panel.gnome
                                                    : desktop == Desktop::Kde ? panel.kde
                                                                              : panel.xfce;
        if (tool.empty()) return std::nullopt;
        return std::vector<std::string>(tool.begin(), tool.end());
    }
    return std::nullopt;
}

}  // namespace zelvaret
