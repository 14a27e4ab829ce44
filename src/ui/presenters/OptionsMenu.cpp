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

}  // namespace zelvaret
