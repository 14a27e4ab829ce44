/*
 * Turns the "Startup" and "Log File" choices into two settings values and back, reading the
 * settings afresh for each check mark, so that for any stored value exactly one item of each pair
 * is checked.
 */
#include "ui/presenters/OptionsMenu.h"

#include "platform/AsciiText.h"

namespace zelvaret {

StartupStyle checkedStartupStyle(const Settings& settings) {
    return equalsIgnoreCase(settings.windowStyle, "Normal") ? StartupStyle::Normal
                                                            : StartupStyle::Minimized;
}

void chooseStartupStyle(Settings& settings, StartupStyle style) {
    settings.windowStyle = style == StartupStyle::Normal ? "Normal" : "Minimized";
}

bool loggingChecked(const Settings& settings) {
    return settings.keepLog != 0;
}

void chooseLogging(Settings& settings, bool on) {
    settings.keepLog = on ? -1 : 0;
}

bool isCheckMarkItem(MenuCommand command) {
    return command == MenuCommand::StartupNormal || command == MenuCommand::StartupMinimized ||
           command == MenuCommand::LogOn || command == MenuCommand::LogOff;
}

bool checkMarkOn(MenuCommand command, const Settings& settings) {
    switch (command) {
        case MenuCommand::StartupNormal:
            return checkedStartupStyle(settings) == StartupStyle::Normal;
        case MenuCommand::StartupMinimized:
            return checkedStartupStyle(settings) == StartupStyle::Minimized;
        case MenuCommand::LogOn:
            return loggingChecked(settings);
        case MenuCommand::LogOff:
            return !loggingChecked(settings);
        // Commands without a check mark also give false, so a caller cannot tell them from an
        // unchecked item here; isCheckMarkItem makes that distinction.
        default:
            return false;
    }
}

}  // namespace zelvaret
