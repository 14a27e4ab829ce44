/*
 * Lays out the main window's menu bar, record pop-up, command buttons and toolbar as plain data:
 * captions, shortcuts, help targets, and for each choice a MenuCommand with the Control whose
 * state it follows. Nothing is carried out here; the main window presenter takes the chosen
 * MenuCommand and acts on it. Small helpers make the entries, two builders put them together, and
 * each public function keeps its table in a local static that is filled on the first call and then
 * handed out by const reference.
 */
#include "ui/presenters/MainMenus.h"

namespace zelvaret {

namespace {

// Makes an entry that can be chosen: no children and not the default. The entry keeps views of the
// caption and shortcut, not copies, so pass string literals or other text that lives as long as
// the tables.
MenuEntry item(std::string_view caption, MenuCommand command, std::optional<Control> control,
               std::string_view shortcut = {}) {
    return {caption, command, control, shortcut, {}, false};
}

// All fields keep their defaults; the empty caption is what isSeparator() tests, and the command
// stays None.
MenuEntry separator() {
    return {};
}

// The entry itself carries None, because only its children stand for commands. The children are
// moved in, so the list passed as an rvalue is not copied again here.
MenuEntry submenu(std::string_view caption, Control control, std::vector<MenuEntry> children) {
    return {caption, MenuCommand::None, control, {}, std::move(children), false};
}

// The order of the menus and their entries is the order on screen. Only File has a Control for the
// whole menu; the others are restricted entry by entry. Normal and Minimized have no Control of
// their own, since the Startup submenu above them carries OptionsStartup, the same one the
// presenter checks for both commands.
std::vector<Menu> buildMenuBar() {
    return {
        {"&File",
         Control::FileMenu,
         HelpTarget::FileMenu,
         {item("&Open", MenuCommand::Open, Control::FileOpen, "Ctrl+O"),
          item("&Save", MenuCommand::Save, Control::FileSave, "Ctrl+S"),
          item("Save &As", MenuCommand::SaveAs, Control::FileSaveAs, "Ctrl+A"),
          item("E&xit", MenuCommand::Exit, Control::FileExit)}},
        {"E&vent",
         std::nullopt,
         HelpTarget::EventMenu,
         {item("&Properties", MenuCommand::Properties, Control::EventProperties, "Ctrl+P"),
          item("&Time", MenuCommand::Time, Control::EventTime), separator(),
          item("&Run", MenuCommand::RunNow, Control::EventRun, "Ctrl+R"), separator(),
          item("&Copy", MenuCommand::Copy, Control::EventCopy, "Ctrl+C"),
          item("&Paste", MenuCommand::Paste, Control::EventPaste, "Ctrl+V"), separator(),
          item("&Add", MenuCommand::Add, Control::EventAdd, "Shift+Ins"),
          item("&Remove", MenuCommand::Remove, Control::EventRemove, "Del"),
          item("Clear", MenuCommand::Clear, Control::EventClear, "Ctrl+X")}},
        {"&Options",
         std::nullopt,
         HelpTarget::OptionsMenu,
         {submenu("Startup", Control::OptionsStartup,
                  {item("Normal", MenuCommand::StartupNormal, std::nullopt),
                   item("Minimized", MenuCommand::StartupMinimized, std::nullopt)}),
          submenu("Log File", Control::OptionsLogFile,
                  {item("On", MenuCommand::LogOn, Control::LogFileOn),
                   item("Off", MenuCommand::LogOff, Control::LogFileOff), separator(),
                   item("View Log", MenuCommand::ViewLog, Control::ViewLog)}),
          item("Timer", MenuCommand::TimerOptions, Control::OptionsTimer)}},
        {"&Password",
         std::nullopt,
         std::nullopt,
         {item("Enter Password", MenuCommand::EnterPassword, Control::EnterPassword,
               "Ctrl+Shift+F4"),
          item("Password Options", MenuCommand::PasswordOptions, Control::PasswordOptions),
          item("Secure", MenuCommand::Secure, Control::Secure)}},
        {"&Help",
         std::nullopt,
         std::nullopt,
         {item("Overview", MenuCommand::Overview, Control::HelpOverview)}},
    };
}

// The entries use the Popup controls, not those of the Event menu, though all but Edit Name share
// their commands with it. Properties is made apart from the list because item() leaves isDefault
// false, and the flag must be set before the entry is copied into the result.
std::vector<MenuEntry> buildPopup() {
    MenuEntry properties = item("&Properties", MenuCommand::Properties, Control::PopupProperties);
    properties.isDefault = true;
    return {properties,
            item("Edit &Name", MenuCommand::EditName, Control::PopupEditName),
            separator(),
            item("Run &Now", MenuCommand::RunNow, Control::PopupRunNow),
            separator(),
            item("Add", MenuCommand::Add, Control::PopupAdd),
            item("Remove", MenuCommand::Remove, Control::PopupRemove),
            item("Copy", MenuCommand::Copy, Control::PopupCopy),
            item("Paste", MenuCommand::Paste, Control::PopupPaste)};
}

}  // namespace

// The returned reference stays valid until the static is destroyed at program end, so widgets may
// keep pointers into the table.
const std::vector<Menu>& mainMenuBar() {
    static const std::vector<Menu> menus = buildMenuBar();
    return menus;
}

const std::vector<MenuEntry>& recordPopupMenu() {
    static const std::vector<MenuEntry> popup = buildPopup();
    return popup;
}

// Each Control here is the button's own. A command sent through perform() is judged by the Control
// that deciding() names: for Properties and Run Now that is the Event menu's, for Exit it is
// ExitButton itself.
const std::vector<CommandButton>& commandButtons() {
    static const std::vector<CommandButton> buttons = {
        {"&Edit Event", MenuCommand::Properties, Control::EditButton, HelpTarget::EditButton},
        {"&Run NOW", MenuCommand::RunNow, Control::RunButton, HelpTarget::RunButton},
        {"E&XIT", MenuCommand::Exit, Control::ExitButton, HelpTarget::ExitButton},
    };
    return buttons;
}

// The position in the table is the index toolbarClicked() receives, so a row moved here must be
// moved in the toolbar's pictures too.
const std::vector<ToolbarImage>& toolbarImages() {
    // Image 1 is Save As (it asks for a name), image 0 Open with its question
    // about saving first.
    static const std::vector<ToolbarImage> images = {
        {MenuCommand::Open, Control::ToolbarOpen, HelpTarget::ToolbarOpen},
        {MenuCommand::SaveAs, Control::ToolbarSave, HelpTarget::ToolbarSave},
        {MenuCommand::Copy, Control::ToolbarCopy, HelpTarget::ToolbarCopy},
        {MenuCommand::Paste, Control::ToolbarPaste, HelpTarget::ToolbarPaste},
        {MenuCommand::Clear, Control::ToolbarClear, HelpTarget::ToolbarClear},
        {MenuCommand::Overview, Control::ToolbarHelp, HelpTarget::ToolbarHelp},
    };
    return images;
}

}  // namespace zelvaret
