/*
 * Turns the menu tables into Qt actions and keeps them in one flat list, where a menu's own action
 * stands before the entries it holds. Choosing an entry sends its command out as a signal, one for
 * the bar and another for the pop-up. The owner sends state back in through refresh, for what is
 * enabled, and setChecks, for the check marks; both walk that same list.
 */
#include "ui/MainMenuActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/presenters/OptionsMenu.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

MainMenuActions::MainMenuActions(QMenuBar* bar, QWidget* shortcutScope) : QObject(bar) {
    for (const Menu& menu : mainMenuBar()) {
        QMenu* qmenu = bar->addMenu(fromUtf8(menu.title));
        barMenus_.push_back(qmenu);
        entries_.push_back({qmenu->menuAction(), menu.control, MenuCommand::None, nullptr});
        if (menu.helpText) {
            const HelpTarget help = *menu.helpText;
            connect(qmenu, &QMenu::aboutToShow, this, [this, help] { emit menuOpened(help); });
        }
        addEntries(qmenu, menu.entries, qmenu->menuAction(), false);
    }
    // Shortcuts act while the main window is active, whatever has the focus.
    for (const Entry& entry : entries_) {
        if (!entry.action->shortcut().isEmpty()) {
            entry.action->setShortcutContext(Qt::WindowShortcut);
            shortcutScope->addAction(entry.action);
        }
    }
    popup_ = new QMenu(shortcutScope);
    popup_->setObjectName(QStringLiteral("recordPopup"));
    // Filled after the shortcut loop, so the pop-up's entries are not added to the shortcut scope,
    // where a key shared with the bar would become ambiguous.
    addEntries(popup_, recordPopupMenu(), nullptr, true);
}

void MainMenuActions::addEntries(QMenu* menu, const std::vector<MenuEntry>& entries,
                                 QAction* parent, bool inPopup) {
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (!entry.children.empty()) {
            QMenu* sub = menu->addMenu(fromUtf8(entry.caption));
            // The submenu is listed before its children are added, because refresh reads the
            // parent's state when it reaches a child.
            entries_.push_back({sub->menuAction(), entry.control, MenuCommand::None, parent});
            addEntries(sub, entry.children, sub->menuAction(), inPopup);
            continue;
        }
        QAction* action = menu->addAction(fromUtf8(entry.caption));
        if (!entry.shortcut.empty()) {
            action->setShortcut(QKeySequence(fromUtf8(entry.shortcut), QKeySequence::PortableText));
        }
        if (entry.isDefault) menu->setDefaultAction(action);
        const MenuCommand command = entry.command;
        if (isCheckMarkItem(command)) action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, command, inPopup] {
            if (inPopup) {
                emit popupChosen(command);
            } else {
                emit chosen(command);
            }
        });
        entries_.push_back({action, entry.control, command, parent});
    }
}

QAction* MainMenuActions::barAction(MenuCommand command) const {
    for (const Entry& entry : entries_) {
        // Bar and pop-up entries share the list, so a command can stand in it twice; menus and the
        // pop-up's own actions are passed over.
        if (entry.command == command && entry.action->menu() == nullptr &&
            !popup_->actions().contains(entry.action)) {
            return entry.action;
        }
    }
    return nullptr;
}

QAction* MainMenuActions::popupAction(MenuCommand command) const {
    for (QAction* action : popup_->actions()) {
        for (const Entry& entry : entries_) {
            if (entry.action == action && entry.command == command) return action;
        }
    }
    return nullptr;
}

void MainMenuActions::refresh(const EnabledRule& enabled) {
    for (const Entry& entry : entries_) {
        bool on = enabled(entry.control, entry.command);
        // The parent was set earlier in this same pass, so a disabled menu also disables its
        // submenus, and through them their entries.
        if (entry.parent && !entry.parent->isEnabled()) on = false;
        entry.action->setEnabled(on);
    }
}

void MainMenuActions::setChecks(const Settings& settings) {
    for (const Entry& entry : entries_) {
        if (isCheckMarkItem(entry.command)) {
            // setChecked does not emit triggered, so showing a setting does not send its command
            // out again.
            entry.action->setChecked(checkMarkOn(entry.command, settings));
        }
    }
}

}  // namespace zelvaret
