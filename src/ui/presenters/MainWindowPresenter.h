#pragma once

#include <functional>

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/EventPump.h"
#include "scheduler/RecordRunners.h"
#include "ui/presenters/EventListPresenter.h"
#include "ui/presenters/ExitCommand.h"
#include "ui/presenters/ListCommands.h"
#include "ui/presenters/MainMenus.h"
#include "ui/presenters/NameEditor.h"
#include "ui/presenters/ProtectionController.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {

// The windows the main window opens for commands that are not its own.
// Each is modal and returns when the window has closed.
struct MainWindowDialogs {
    std::function<void()> timerOptions;
    std::function<void()> passwordOptions;
    std::function<void()> viewLog;
    std::function<void()> help;
};

// Everything the main window's widgets need, in one place: the list, the
// protection, the record commands, the in-place name editor and Exit, with
// the menu commands dispatched by MenuCommand. The Qt window builds one,
// wires its menus, buttons and list to it, and implements the small view
// interfaces it is given.
class MainWindowPresenter {
  public:
    struct Views {
        RecordRunners& runners;
        ListCommandWindows& commandWindows;
        ProtectedWindow& protectedWindow;
    };

    MainWindowPresenter(AppState& state, Host& host, EventPump& pump,
                        ScheduleTextSource scheduleText, Views views, ExitWriters exitWriters,
                        MainWindowDialogs dialogs);

    EventListPresenter& list() { return list_; }
    ProtectionController& protection() { return protection_; }
    ListCommands& commands() { return commands_; }
    NameEditor& names() { return names_; }

    // The window loads: the list is built with the first row selected.
    void loaded();
    // Every activation; the first applies the restrictions and ends the
    // list's first build.
    void activated();

    // A menu item, button or pop-up item was chosen. A command whose control
    // the restrictions have disabled is refused (false); so is None.
    bool perform(MenuCommand command);
    // An item of the record pop-up was chosen. Every item acts at once but
    // "Run &Now", which is only marked: the run starts in popupClosed(), after
    // the pop-up has gone. False when the item is refused.
    bool popupItemChosen(MenuCommand command);
    void popupClosed();

    // A toolbar image (0..5) was clicked: acts only when it is allowed.
    bool toolbarClicked(int image);
    // Whether a command's element is enabled now (for a shortcut, say): the
    // restrictions allow it and, for another window, that window is wired in.
    bool allowed(MenuCommand command) const;

  private:
    void runFileCommand(MenuCommand command);
    const std::function<void()>* dialogFor(MenuCommand command) const;

    AppState& state_;
    Host& host_;
    EventPump& pump_;
    MainWindowDialogs dialogs_;
    bool runNowRequested_ = false;
    EventListPresenter list_;
    ProtectionController protection_;
    ListCommands commands_;
    NameEditor names_;
    ExitCommand exit_;
};

}  // namespace zelvaret
