/*
 * Checks the fixed tables behind the menu bar, the record popup, the command buttons and the
 * toolbar, and the functions that turn Settings into check marks and back. Some tests walk the
 * tables and compare what they find with a written list or count; others set fields of a local
 * Settings and read the result. No window or presenter is built, and the tests share no state, so
 * their order does not matter. Sweeps over enums cast plain numbers to the enum type and so depend
 * on the order of its values.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ui/presenters/MainMenus.h"
#include "ui/presenters/OptionsMenu.h"

namespace zelvaret {
namespace {

// Counts an entry's own control and then its children's into the same map, so items of nested
// submenus are included at every depth. Entries without a control add nothing.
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

    // Going by the enum's numbers instead of the map's keys catches controls that no element uses:
    // uses[control] then creates a 0, which fails like a 2 would.
    for (int i = 0; i < kControlCount; ++i) {
        const Control control = static_cast<Control>(i);
        EXPECT_EQ(uses[control], 1) << controlName(control);
    }
}

TEST(MainMenusTest, PopupItemsInTheirOrder) {
    std::vector<std::string> captions;
    // Separators are written as "-", so their places are checked together with the captions.
    for (const MenuEntry& entry : recordPopupMenu())
        captions.push_back(entry.isSeparator() ? "-" : std::string(entry.caption));
    EXPECT_EQ(captions, (std::vector<std::string>{"&Properties", "Edit &Name", "-", "Run &Now", "-",
                                                  "Add", "Remove", "Copy", "Paste"}));
    EXPECT_TRUE(recordPopupMenu().front().isDefault);
}

TEST(OptionsMenuTest, StartupStyleAndLoggingChecks) {
    Settings settings;
    // The stored text is matched without regard to case: "normal" checks the same item as
    // "Normal".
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

    // A count other than 0, here 5, shows logging as on. Switching off stores 0 and the 5 is lost,
    // so switching on again gives -1.
    settings.keepLog = 5;
    EXPECT_TRUE(loggingChecked(settings));
    chooseLogging(settings, false);
    EXPECT_EQ(settings.keepLog, 0);
    EXPECT_FALSE(loggingChecked(settings));
    chooseLogging(settings, true);
    EXPECT_EQ(settings.keepLog, -1);
}

// The Options menu's four check-mark items follow "WindowStyle" and
// "KeepLog"; no other item carries a check mark.
TEST(OptionsMenuTest, CheckMarksFollowTheSettings) {
    // In each row one of normal and minimized is true, and one of logOn and logOff, because each
    // pair shows a single setting.
    struct Case {
        const char* windowStyle;
        int keepLog;
        bool normal, minimized, logOn, logOff;
    };
    const Case cases[] = {
        {"Normal", -1, true, false, true, false},
        {"NORMAL", 0, true, false, false, true},
        {"Minimized", 7, false, true, true, false},
        {"", 0, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.windowStyle) + " " + std::to_string(c.keepLog));
        Settings settings;
        settings.windowStyle = c.windowStyle;
        settings.keepLog = c.keepLog;
        EXPECT_EQ(checkMarkOn(MenuCommand::StartupNormal, settings), c.normal);
        EXPECT_EQ(checkMarkOn(MenuCommand::StartupMinimized, settings), c.minimized);
        EXPECT_EQ(checkMarkOn(MenuCommand::LogOn, settings), c.logOn);
        EXPECT_EQ(checkMarkOn(MenuCommand::LogOff, settings), c.logOff);
    }
    // Asks each command numbered from 0 up to Overview, so a fifth item reported as a check mark
    // would fail as well as a lost one.
    std::set<MenuCommand> checkMarks;
    for (int c = 0; c <= static_cast<int>(MenuCommand::Overview); ++c) {
        if (isCheckMarkItem(static_cast<MenuCommand>(c)))
            checkMarks.insert(static_cast<MenuCommand>(c));
    }
    EXPECT_EQ(checkMarks,
              (std::set<MenuCommand>{MenuCommand::StartupNormal, MenuCommand::StartupMinimized,
                                     MenuCommand::LogOn, MenuCommand::LogOff}));
}

// The pointer shows every place's help; the focus only the command
// buttons', the places of the main window that Tab reaches.
TEST(HelpTextsTest, OnlyTheCommandButtonsShowTheirHelpOnFocus) {
    std::set<HelpTarget> buttons;
    for (const CommandButton& button : commandButtons()) buttons.insert(button.help);
    // A set merges equal targets, so a size of 3 also proves that the buttons' help targets
    // differ. The loop below relies on this set, hence the ASSERT.
    ASSERT_EQ(buttons.size(), 3u);
    for (int t = 0; t <= static_cast<int>(HelpTarget::ToolbarHelp); ++t) {
        const auto target = static_cast<HelpTarget>(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(helpShownOnFocus(target), buttons.count(target) == 1);
    }
}

}  // namespace
}  // namespace zelvaret
