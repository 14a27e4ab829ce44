#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ui/presenters/HelpTexts.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {

// What choosing a menu item, a button or a toolbar image asks for.
enum class MenuCommand {
    None,  // a submenu or a separator
    Open,
    Save,
    SaveAs,
    Exit,
    Properties,
    Time,
    RunNow,
    Copy,
    Paste,
    Add,
    Remove,
    Clear,
    EditName,
    StartupNormal,
    StartupMinimized,
    LogOn,
    LogOff,
    ViewLog,
    TimerOptions,
    EnterPassword,
    PasswordOptions,
    Secure,
    Overview,
};

// One entry of a menu: an item, a submenu (with children) or a separator
// (empty caption). Shortcuts are written "Ctrl+P", "Shift+Ins", "Del".
struct MenuEntry {
    std::string_view caption;
    MenuCommand command = MenuCommand::None;
    std::optional<Control> control;  // the control whose state it follows
    std::string_view shortcut;
    std::vector<MenuEntry> children;
    bool isDefault = false;  // drawn bold (the pop-up's "&Properties")

    bool isSeparator() const { return caption.empty(); }
};

struct Menu {
    std::string_view title;
    std::optional<Control> control;      // a whole menu that protection may disable
    std::optional<HelpTarget> helpText;  // shown on the help line when it opens
    std::vector<MenuEntry> entries;
};

// The menu bar from left to right: "&File", "E&vent" (its title follows the
// selected type), "&Options", "&Password", "&Help".
const std::vector<Menu>& mainMenuBar();

// The record pop-up of the Description and "#" columns. Its "Run &Now" only
// marks the request: the run starts after the pop-up has closed.
const std::vector<MenuEntry>& recordPopupMenu();

// The three command buttons, left to right.
struct CommandButton {
    std::string_view caption;
    MenuCommand command;
    Control control;
    HelpTarget help;
};
const std::vector<CommandButton>& commandButtons();

// The six toolbar images by index, and what clicking one asks for.
struct ToolbarImage {
    MenuCommand command;
    Control control;
    HelpTarget help;
};
const std::vector<ToolbarImage>& toolbarImages();

}  // namespace zelvaret
