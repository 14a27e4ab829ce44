#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/presenters/MainMenus.h"
#include "ui/presenters/OptionsMenu.h"

namespace zelvaret {
namespace {

void countControls(const std::vector<MenuEntry>& entries, std::map<Control, int>& uses) {
    for (const MenuEntry& entry : entries) {
        if (entry.control) ++uses[*entry.control];
        countControls(entry.children, uses);
    }
}

// Every control the restrictions decide stands for exactly one element, so
// the view can apply the table by walking these lists.
TEST(MainMenusTest, EveryControlBelongsToExactlyOneElement) {
    std::map<Control, int> uses;
    for (const Menu& menu : mainMenuBar()) {
        if (menu.control) ++uses[*menu.control];
        countControls(menu.entries, uses);
    }
    countControls(recordPopupMenu(), uses);
    for (const CommandButton& button : commandButtons()) ++uses[button.control];
    for (const ToolbarImage& image : toolbarImages()) ++uses[image.control];

    for (int i = 0; i < kControlCount; ++i) {
        const Control control = static_cast<Control>(i);
        EXPECT_EQ(uses[control], 1) << controlName(control);
    }
}

TEST(MainMenusTest, PopupItemsInTheirOrder) {
    std::vector<std::string> captions;
    for (const MenuEntry& entry : recordPopupMenu())
        captions.push_back(entry.isSeparator() ? "-" : std::string(entry.caption));
    EXPECT_EQ(captions, (std::vector<std::string>{"&Properties", "Edit &Name", "-", "Run &Now", "-",
                                                  "Add", "Remove", "Copy", "Paste"}));
    EXPECT_TRUE(recordPopupMenu().front().isDefault);
}

TEST(OptionsMenuTest, StartupStyleAndLoggingChecks) {
    Settings settings;
    const std::pair<const char*, StartupStyle> styles[] = {{"Normal", StartupStyle::Normal},
                                                           {"normal", StartupStyle::Normal},
                                                           {"Minimized", StartupStyle::Minimized},
                                                           {"", StartupStyle::Minimized}};
    for (const auto& [stored, checked] : styles) {
        settings.windowStyle = stored;
        EXPECT_EQ(checkedStartupStyle(settings), checked) << stored;
    }
    chooseStartupStyle(settings, StartupStyle::Normal);
    EXPECT_EQ(settings.windowStyle, "Normal");
    chooseStartupStyle(settings, StartupStyle::Minimized);
    EXPECT_EQ(settings.windowStyle, "Minimized");

    settings.keepLog = 5;
    EXPECT_TRUE(loggingChecked(settings));
    chooseLogging(settings, false);
    EXPECT_EQ(settings.keepLog, 0);
    EXPECT_FALSE(loggingChecked(settings));
    chooseLogging(settings, true);
    EXPECT_EQ(settings.keepLog, -1);
}

}  // namespace
}  // namespace zelvaret
