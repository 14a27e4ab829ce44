/*
 * Turns what the user does in the main window (menu items, buttons, pop-up choices, toolbar
 * clicks, double-clicks) into calls on the list, protection, record commands, name editor, exit
 * command and file commands. Menu choices meet in perform(), which first asks allowed() and then
 * dispatches by MenuCommand. allowed() combines three checks: whether the command's window is
 * wired in, whether the record editors exist, and whether the protection leaves the deciding
 * control enabled. The parts work on one shared AppState. loaded() is meant to run before the
 * first activated(), which ends the list build that loaded() began.
 */
#include "ui/presenters/MainWindowPresenter.h"

#include <optional>

#include "core/DataFileCommands.h"
#include "ui/presenters/ErrorLine.h"
#include "ui/presenters/OptionsMenu.h"

namespace zelvaret {

namespace {

// The control whose state decides a command. Where a command has several
// elements (menu item, pop-up item, button, toolbar image) they all follow
// the same restriction entry, so one stands for all; Exit follows its button,
// which stays usable when only the File menu is restricted.
std::optional<Control> deciding(MenuCommand command) {
    // No default case, so a compiler that warns about unhandled enumerators can point out a new
    // command that has no control yet.
    switch (command) {
        case MenuCommand::None:
            return std::nullopt;
        case MenuCommand::Open:
        case MenuCommand::Save:
        case MenuCommand::SaveAs:
            return Control::FileMenu;
        case MenuCommand::Exit:
            return Control::ExitButton;
        case MenuCommand::Properties:
            return Control::EventProperties;
        case MenuCommand::Time:
            return Control::EventTime;
        case MenuCommand::RunNow:
            return Control::EventRun;
        case MenuCommand::Copy:
            return Control::EventCopy;
        case MenuCommand::Paste:
            return Control::EventPaste;
        case MenuCommand::Add:
            return Control::EventAdd;
        case MenuCommand::Remove:
            return Control::EventRemove;
        case MenuCommand::Clear:
            return Control::EventClear;
        case MenuCommand::EditName:
            return Control::PopupEditName;
        case MenuCommand::StartupNormal:
        case MenuCommand::StartupMinimized:
            return Control::OptionsStartup;
        case MenuCommand::LogOn:
            return Control::LogFileOn;
        case MenuCommand::LogOff:
            return Control::LogFileOff;
        case MenuCommand::ViewLog:
            return Control::ViewLog;
        case MenuCommand::TimerOptions:
            return Control::OptionsTimer;
        case MenuCommand::EnterPassword:
            return Control::EnterPassword;
        case MenuCommand::PasswordOptions:
            return Control::PasswordOptions;
        case MenuCommand::Secure:
            return Control::Secure;
        case MenuCommand::Overview:
            return Control::HelpOverview;
    }
    // Reached only by a value that matches no case; the empty result makes allowed() refuse it.
    return std::nullopt;
}

}  // namespace

// Members are initialized in the order the class declares them, not the order written here. list_
// and protection_ must stay declared before commands_ and names_, which are given references to
// them. The state, host, pump and the objects named in views are held by reference and must
// outlive the presenter.
MainWindowPresenter::MainWindowPresenter(AppState& state, Host& host, EventPump& pump,
                                         ScheduleTextSource scheduleText, Views views,
                                         ExitWriters exitWriters, MainWindowDialogs dialogs)
    : state_(state),
      host_(host),
      pump_(pump),
      dialogs_(std::move(dialogs)),
      list_(state, std::move(scheduleText)),
      protection_(state, host, views.protectedWindow),
      commands_(state, host, pump, list_, protection_, views.runners, views.commandWindows),
      names_(state, pump, list_, protection_),
      exit_(state, host, pump, std::move(exitWriters)) {}

// beginLoad() comes first so that the rebuild belongs to the first build, which lasts until
// activated() calls endFirstBuild().
void MainWindowPresenter::loaded() {
    list_.beginLoad();
    list_.rebuild();
}

// The result of protection_.activated() tells the first activation from later ones, which leave
// the list alone.
void MainWindowPresenter::activated() {
    if (protection_.activated()) list_.endFirstBuild();
}

// Returns a pointer to tell two cases apart: nullptr means the command opens none of these
// windows, while a pointer to an empty function means its window is not wired in.
const std::function<void()>* MainWindowPresenter::dialogFor(MenuCommand command) const {
    switch (command) {
        case MenuCommand::TimerOptions:
            return &dialogs_.timerOptions;
        case MenuCommand::PasswordOptions:
            return &dialogs_.passwordOptions;
        case MenuCommand::ViewLog:
            return &dialogs_.viewLog;
        case MenuCommand::Overview:
            return &dialogs_.help;
        default:
            return nullptr;
    }
}

bool MainWindowPresenter::allowed(MenuCommand command) const {
    // A command whose window is not wired in is shown disabled, not a no-op.
    if (const std::function<void()>* dialog = dialogFor(command); dialog && !*dialog) return false;
    // With no editors and editing not restricted, both Properties and Time stop here. With editing
    // restricted, Time goes on to the control check below, while Properties is still refused.
    if (!recordEditorsBuilt_) {
        if (command == MenuCommand::Properties) return false;
        if (command == MenuCommand::Time && !protection_.editingRestricted()) return false;
    }
    // A command without a control, such as None, gives an empty optional and so false, before the
    // optional is read.
    const std::optional<Control> control = deciding(command);
    return control && protection_.isEnabled(*control);
}

// An empty result means the double-click was handed on, not that a record changed. Without editors
// and with editing unrestricted, "When" returns the message, but "Enable" still reaches
// doubleClicked(), because editorOpenedBy() gives None for it.
std::optional<std::string_view> MainWindowPresenter::columnActivated(ListColumn column) {
    if (editorOpenedBy(column) != ColumnEditor::None && !recordEditorsBuilt_ &&
        !protection_.editingRestricted()) {
        return kRecordEditorsMissing;
    }
    commands_.doubleClicked(column);
    return std::nullopt;
}

// The message is removed first, so the text returned is worked out from the state without it.
std::string MainWindowPresenter::errorLineDoubleClicked() {
    removeErrorMessage(state_);
    return errorLineText(state_);
}

// Run Now is checked here so that a refusal is reported at once, and again by perform() in
// popupClosed(), since the restrictions may differ by then.
bool MainWindowPresenter::popupItemChosen(MenuCommand command) {
    if (command != MenuCommand::RunNow) return perform(command);
    if (!allowed(command)) return false;
    runNowRequested_ = true;
    return true;
}

// Without a marked request, closing the pop-up does nothing. The mark is cleared before the run,
// so a pop-up that closes while the run is still going does not start it a second time.
void MainWindowPresenter::popupClosed() {
    if (!runNowRequested_) return;
    runNowRequested_ = false;
    perform(MenuCommand::RunNow);
}

// An index outside the table, such as -1 or 6, is refused before the cast to an unsigned type.
bool MainWindowPresenter::toolbarClicked(int image) {
    const std::vector<ToolbarImage>& images = toolbarImages();
    if (image < 0 || image >= static_cast<int>(images.size())) return false;
    const ToolbarImage& clicked = images[static_cast<std::size_t>(image)];
    // Two controls must agree: the image's own here, then the command's in perform(). Image 1, for
    // example, needs ToolbarSave and then FileMenu, which decides SaveAs.
    if (!protection_.isEnabled(clicked.control)) return false;
    return perform(clicked.command);
}

// True means the command was dispatched, not that it succeeded: an Open the user cancels still
// returns true.
bool MainWindowPresenter::perform(MenuCommand command) {
    if (!allowed(command)) return false;
    switch (command) {
        // allowed() has already refused None; the case keeps the switch complete.
        case MenuCommand::None:
            return false;
        case MenuCommand::Open:
        case MenuCommand::Save:
        case MenuCommand::SaveAs:
            runFileCommand(command);
            break;
        case MenuCommand::Exit:
            exit_.run();
            break;
        case MenuCommand::Properties:
            commands_.properties();
            break;
        case MenuCommand::Time:
            commands_.time();
            break;
        case MenuCommand::RunNow:
            commands_.runNow();
            break;
        case MenuCommand::Copy:
            commands_.copy();
            break;
        case MenuCommand::Paste:
            commands_.paste();
            break;
        case MenuCommand::Add:
            commands_.add();
            break;
        case MenuCommand::Remove:
            commands_.remove();
            break;
        case MenuCommand::Clear:
            commands_.clear();
            break;
        case MenuCommand::EditName:
            names_.begin();
            break;
        case MenuCommand::StartupNormal:
            chooseStartupStyle(state_.settings, StartupStyle::Normal);
            break;
        case MenuCommand::StartupMinimized:
            chooseStartupStyle(state_.settings, StartupStyle::Minimized);
            break;
        case MenuCommand::LogOn:
            chooseLogging(state_.settings, true);
            break;
        case MenuCommand::LogOff:
            chooseLogging(state_.settings, false);
            break;
        case MenuCommand::ViewLog:
            // The dialog functions are called without a test because allowed() has refused any
            // that is empty; calling an empty std::function would throw.
            dialogs_.viewLog();
            break;
        case MenuCommand::TimerOptions:
            dialogs_.timerOptions();
            break;
        case MenuCommand::EnterPassword:
            protection_.enterPassword();
            break;
        case MenuCommand::PasswordOptions:
            // The dialog is modal, so the host stays busy for as long as the password options are
            // open.
            host_.setBusy(true);
            dialogs_.passwordOptions();
            host_.setBusy(false);
            break;
        case MenuCommand::Secure:
            protection_.secure();
            break;
        case MenuCommand::Overview:
            // Waiting events are handled before the help window opens, as help() returns only once
            // that window has closed.
            pump_.processPendingEvents();
            dialogs_.help();
            break;
    }
    return true;
}

// Expects Open, Save or SaveAs, so exactly one of the first three tests matches. Starting from
// Cancelled, the list is rebuilt only when Open reports Done; a cancelled Open and both kinds of
// save leave it as it is.
void MainWindowPresenter::runFileCommand(MenuCommand command) {
    CommandOutcome outcome = CommandOutcome::Cancelled;
    if (command == MenuCommand::Open) outcome = openDataFileCommand(state_, host_, pump_);
    if (command == MenuCommand::Save) outcome = saveDataFileCommand(state_, host_, pump_);
    if (command == MenuCommand::SaveAs) outcome = saveDataFileAsCommand(state_, host_, pump_);
    // A newly opened file is a new table: the list is built again.
    if (command == MenuCommand::Open && outcome == CommandOutcome::Done) list_.rebuild();
}

}  // namespace zelvaret
