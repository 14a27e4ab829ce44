#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "core/Settings.h"
#include "ui/presenters/MainMenus.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zelvaret {

// The main window's menu bar and record pop-up as Qt menus, built from the
// MainMenus tables: captions, shortcuts, separators, the pop-up's bold
// default item. It reports which command was chosen and which menu opened,
// and enables every entry as it is told. An entry inside a disabled menu is
// disabled too, so its shortcut does not act either.
class MainMenuActions : public QObject {
    Q_OBJECT
  public:
    // Whether an entry (its control and command) is enabled now. Menus and
    // submenus are asked with MenuCommand::None.
    using EnabledRule = std::function<bool(std::optional<Control> control, MenuCommand command)>;

    MainMenuActions(QMenuBar* bar, QWidget* shortcutScope);

    QMenu* popup() const { return popup_; }
    // The bar's menus from left to right.
    QMenu* barMenu(int index) const { return barMenus_.at(static_cast<std::size_t>(index)); }
    // The second menu, whose title follows the selected record's type.
    QMenu* eventMenu() const { return barMenu(1); }
    // The action of a bar entry or the pop-up's, found by its command.
    QAction* barAction(MenuCommand command) const;
    QAction* popupAction(MenuCommand command) const;

    void refresh(const EnabledRule& enabled);
    // The check marks of "Startup" and "Log File", as the settings say.
    void setChecks(const Settings& settings);

  signals:
    void chosen(zelvaret::MenuCommand command);
    void popupChosen(zelvaret::MenuCommand command);
    void menuOpened(zelvaret::HelpTarget help);

  private:
    struct Entry {
        QAction* action;
        std::optional<Control> control;
        MenuCommand command;
        QAction* parent;  // the menu's own action that holds it, or null
    };
    void addEntries(QMenu* menu, const std::vector<MenuEntry>& entries, QAction* parent,
                    bool inPopup);

    std::vector<QMenu*> barMenus_;
    QMenu* popup_ = nullptr;
    std::vector<Entry> entries_;  // parents before their children
};

}  // namespace zelvaret
