/*
 * Checks how a settings applet name is mapped to a desktop's own settings program, and how the
 * desktops to try are chosen. settingsPanelCommand takes an applet and a desktop and gives an
 * optional command, while desktopsToTry takes a value in the form of XDG_CURRENT_DESKTOP and gives
 * an ordered list of desktops. Both tests are tables of literal inputs and expected results.
 */
#include <gtest/gtest.h>

#include "platform/posix/SettingsPanels.h"

namespace zelvaret {
namespace {

using Command = std::vector<std::string>;

TEST(SettingsPanels, MapsEveryAppletOfTheTaskEditorToEachDesktop) {
    struct Case {
        const char* applet;
        // An empty optional expects no command for that desktop, which is different from a command
        // without words.
        std::optional<Command> gnome;
        std::optional<Command> kde;
        std::optional<Command> xfce;
    };
    // An empty applet name opens the settings program itself, without a panel argument. Support is
    // decided for each desktop separately: Timedate.cpl has a command on GNOME and KDE but none on
    // Xfce. The last row also has a leading space, which must be ignored just like the case.
    const Case cases[] = {
        {"", Command{"gnome-control-center"}, Command{"systemsettings"},
         Command{"xfce4-settings-manager"}},
        {"Desk.cpl", Command{"gnome-control-center", "display"},
         Command{"systemsettings", "kcm_kscreen"}, Command{"xfce4-display-settings"}},
        {"Main.cpl", Command{"gnome-control-center", "mouse"},
         Command{"systemsettings", "kcm_mouse"}, Command{"xfce4-mouse-settings"}},
        {"Timedate.cpl", Command{"gnome-control-center", "datetime"},
         Command{"systemsettings", "kcm_clock"}, std::nullopt},
        {"Mmsys.cpl", Command{"gnome-control-center", "sound"},
         Command{"systemsettings", "kcm_pulseaudio"}, Command{"pavucontrol"}},
        {"Netcpl.cpl", Command{"gnome-control-center", "network"},
         Command{"systemsettings", "kcm_networkmanagement"}, Command{"nm-connection-editor"}},
        {"Intl.cpl", Command{"gnome-control-center", "region"},
         Command{"systemsettings", "kcm_regionandlang"}, Command{"xfce4-keyboard-settings"}},
        {"Sysdm.cpl", Command{"gnome-control-center", "info-overview"},
         Command{"systemsettings", "kcm_about-distro"}, Command{"xfce4-about"}},
        {"Access.cpl", Command{"gnome-control-center", "universal-access"},
         Command{"systemsettings", "kcm_access"}, Command{"xfce4-accessibility-settings"}},
        {"Inetcpl.cpl", Command{"gnome-control-center", "default-apps"},
         Command{"systemsettings", "kcm_componentchooser"}, Command{"xfce4-mime-settings"}},
        {"Password.cpl", std::nullopt, std::nullopt, std::nullopt},
        {"Tweakui.cpl", std::nullopt, std::nullopt, std::nullopt},
        {"Modem.cpl", std::nullopt, std::nullopt, std::nullopt},
        {"Appwiz.cpl", std::nullopt, std::nullopt, std::nullopt},
        {"Nosuch.cpl", std::nullopt, std::nullopt, std::nullopt},
        // Applet names are file names of a system that ignores their case.
        {" desk.CPL", Command{"gnome-control-center", "display"},
         Command{"systemsettings", "kcm_kscreen"}, Command{"xfce4-display-settings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applet);
        // Two optionals are equal when both are empty or when both hold the same words in the same
        // order.
        EXPECT_EQ(settingsPanelCommand(c.applet, Desktop::Gnome), c.gnome);
        EXPECT_EQ(settingsPanelCommand(c.applet, Desktop::Kde), c.kde);
        EXPECT_EQ(settingsPanelCommand(c.applet, Desktop::Xfce), c.xfce);
    }
}

TEST(SettingsPanels, ReadsTheDesktopFromXdgCurrentDesktop) {
    using D = std::vector<Desktop>;
    // The fallback order is part of the expectation, since vectors compare element by element.
    const D all{Desktop::Gnome, Desktop::Kde, Desktop::Xfce};
    struct Case {
        const char* value;
        D desktops;
    };
    // The value is a list split at colons. Unknown names such as "ubuntu" are dropped,
    // "GNOME-Classic:GNOME" gives GNOME once, and "xfce:KDE" keeps the order of the value whatever
    // the case. When no name is known, all three desktops are returned.
    const Case cases[] = {
        {"GNOME", {Desktop::Gnome}},
        {"ubuntu:GNOME", {Desktop::Gnome}},
        {"GNOME-Classic:GNOME", {Desktop::Gnome}},
        {"KDE", {Desktop::Kde}},
        {"XFCE", {Desktop::Xfce}},
        {"xfce:KDE", {Desktop::Xfce, Desktop::Kde}},
        {"", all},
        {"openbox", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(desktopsToTry(c.value), c.desktops);
    }
}

}  // namespace
}  // namespace zelvaret
