#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
    // Without the record editors Properties is disabled, and so is Time
    // unless editing is restricted: then Time asks for the password instead
    // of opening its editor, which it can do without one.
    bool allowed(MenuCommand command) const;

    // Whether the record editors (properties and time) are wired in; they
    // are unless this says otherwise.
    void setRecordEditorsBuilt(bool built) { recordEditorsBuilt_ = built; }
    // Said on the help line when a command needs a record editor that is
    // not wired in.
    static constexpr std::string_view kRecordEditorsMissing =
        "The record editors are not part of this copy of Zelvaret; the list's Enable and Type "
        "columns, Edit Name and the other commands work.";

    // A double-click (or Enter) on a list column, handed to the list
    // commands. A column that opens a record editor while none is wired in
    // (and editing is not restricted, which asks for the password whatever
    // the column) does nothing and returns the help line's word.
    std::optional<std::string_view> columnActivated(ListColumn column);

    // A double-click on the error line removes the stored error (from the
    // line and from "ErrorMessage"); returns the error line's text after it.
    std::string errorLineDoubleClicked();

  private:
    void runFileCommand(MenuCommand command);
    const std::function<void()>* dialogFor(MenuCommand command) const;

    AppState& state_;
    Host& host_;
    EventPump& pump_;
    MainWindowDialogs dialogs_;
    bool runNowRequested_ = false;
    bool recordEditorsBuilt_ = true;
    EventListPresenter list_;
    ProtectionController protection_;
    ListCommands commands_;
    NameEditor names_;
    ExitCommand exit_;
};

}  // namespace zelvaret
