#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret {

// What a Task does when it falls due, as field 26 stores it.
enum class TaskFunction {
    ExitRestart,     // "ExitWin": end the session, or Zelvaret itself
    SendKeystrokes,  // "SendKey": type into a window that is already open
    ControlPanel,    // "RunCPLA": open a settings panel, optionally on a tab
};

// The parts of the Task Properties dialog that have a help text, take the
// focus or carry a focus mark.
enum class TaskControl {
    DescriptionCaption,
    Description,
    AskFirst,
    ExitRestartOption,
    ControlPanelOption,
    SendKeystrokesOption,
    ModeCaption,      // "Exit Mode" or "CP Applet" above the mode list
    ModeList,         // exit modes or applets (field 27)
    WindowCaption,    // "Window "
    WindowBox,        // the window that receives the keystrokes (field 28)
    ArgumentCaption,  // the delay or tab caption above the argument list
    ArgumentList,     // delays or tabs (field 13)
    KeystrokesCaption,
    Keystrokes,  // field 4
    Ok,
    Cancel,
    Background,
};

// The Task Properties dialog's rules. It works on AppState::editBuffer: the
// opening copies the selected record into it, every edit writes its field at
// once, OK writes all 30 fields back and sets dataChanged, Cancel writes
// nothing. The chosen function decides which controls show, what the two
// lists hold and which help texts apply; choosing one rewrites fields 13 and
// 27 with the entries the new lists select, so the Task runner always reads
// values of its own lists.
class TaskPropertiesPresenter {
  public:
    static constexpr std::string_view kCaption = "Task Properties";
    static constexpr std::string_view kLoadPlace = "In Task Editor Load";

    // Opens the dialog on the selected record.
    TaskPropertiesPresenter(AppState& state, Host& host, EditorWindows& windows);

    // The functions in the order of their option buttons, left to right.
    static const std::vector<TaskFunction>& functionOrder();
    static std::string_view functionCaption(TaskFunction function);
    static std::string_view functionCode(TaskFunction function);

    // What the controls show.
    const std::string& description() const;
    const std::string& keystrokes() const;
    const std::string& targetWindow() const;
    bool askFirst() const;
    TaskFunction function() const { return function_; }

    // Which of the function-dependent controls show (each with its caption).
    bool showsModeList() const { return function_ != TaskFunction::SendKeystrokes; }
    bool showsWindowBox() const { return function_ == TaskFunction::SendKeystrokes; }
    bool showsArgumentList() const { return function_ != TaskFunction::ExitRestart; }
    bool showsKeystrokes() const { return function_ != TaskFunction::ExitRestart; }

    // The two lists under the chosen function; empty while hidden.
    std::string_view modeCaption() const;
    const std::vector<std::string_view>& modeEntries() const;
    int modeSelection() const { return modeSelection_; }
    std::string_view argumentCaption() const;
    const std::vector<std::string_view>& argumentEntries() const;
    int argumentSelection() const { return argumentSelection_; }

    // Edits, as the user (or an assistive tool) makes them.
    void descriptionChanged(std::string_view text);
    void keystrokesChanged(std::string_view text);
    void targetWindowChanged(std::string_view text);
    void askFirstChanged(bool checked);
    // An option button: sets field 26, fills the lists and selects in them
    // the entries that fields 27 and 13 name (the first entry otherwise),
    // writing the selected entries back to those fields.
    void chooseFunction(TaskFunction function);
    void modeChosen(int position);
    void argumentChosen(int position);

    // A double-click or Enter in the window box: the Window List, which
    // writes field 28 on OK (the box then shows targetWindow() again).
    void openWindowList();
    // A double-click or Enter in the keystroke box: the keystroke editor over
    // field 4 (the box then shows keystrokes() again).
    void openKeystrokeEditor();
    // A click on the "Keystrokes" caption.
    void openKeystrokeReference();

    // The help line: each call shows the control's text, clears the line
    // (Background), or leaves it alone where the control has no text.
    void mouseOver(TaskControl control);
    void focusGained(TaskControl control);
    void focusLost(TaskControl control);
    // The caption drawn in dark blue while its field has the focus.
    std::optional<TaskControl> markedCaption() const { return marked_; }

    // OK: all 30 fields back to the record selected now; dataChanged is set.
    void ok();

    // The texts of the help line that are the dialog's own.
    static std::string_view functionHelp(TaskFunction function);
    static std::string_view windowHelp();
    static std::string_view tabHoverHelp();
    static std::string_view tabFocusHelp();
    static std::string_view appletKeystrokesHelp();
    static std::string_view appletKeystrokeBoxHelp();

  private:
    std::string& field(int number);
    const std::string& field(int number) const;
    void fillLists();
    std::optional<std::string> hoverText(TaskControl control) const;
    std::optional<std::string> focusText(TaskControl control) const;
    std::string functionListText() const;
    std::string codeText(std::string_view code) const;
    void showHelp(const std::optional<std::string>& text);

    AppState& state_;
    EditorWindows& windows_;
    TaskFunction function_ = TaskFunction::ControlPanel;
    int modeSelection_ = -1;
    int argumentSelection_ = -1;
    std::optional<TaskControl> marked_;
};

}  // namespace zelvaret
