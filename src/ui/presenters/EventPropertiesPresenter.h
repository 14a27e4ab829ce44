#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret {

// The Event Properties dialog: what an Event starts (program, command line,
// working directory, window style), the keystrokes it sends and after which
// delay, the window it closes first with the keystrokes that answer its exit
// question, and the program it starts again afterwards. Opening copies the
// selected record into AppState::editBuffer; every control writes its field of
// the buffer at once; only OK carries the buffer into the table.
class EventPropertiesPresenter {
  public:
    // The window's caption; the shared field help texts are worded by it.
    static constexpr std::string_view kCaption = "Event Properties";

    // The parts of the window that show help, take the focus or are marked.
    enum class Part {
        DescriptionCaption,
        DescriptionBox,
        AskFirstBox,
        ProgramCaption,
        ProgramName,
        ProgramSet,
        ProgramClear,
        WindowStyleCaption,
        WindowStyleList,
        CommandLineCaption,
        CommandLineBox,
        WorkDirCaption,
        WorkDirBox,
        KeystrokesCaption,
        KeystrokesBox,
        KeyDelayCaption,
        KeyDelayList,
        KillFrame,
        TitleCaption,
        TitleBox,
        TitleSet,
        TitleClear,
        ExitKeystrokesCaption,
        ExitKeystrokesBox,
        ReloadFrame,
        ReloadName,
        ReloadSet,
        ReloadClear,
        ReloadDelayCaption,
        ReloadDelayList,
        OkButton,
        CancelButton,
        Background,
    };

    // The text boxes and the field each one writes.
    enum class Box {
        Description,     // field 0
        CommandLine,     // field 3
        Keystrokes,      // field 4
        WindowToClose,   // field 10
        ExitKeystrokes,  // field 20
        WorkingDir,      // field 23
    };

    // Opening: copies the selected row into the edit buffer and gives the
    // lists their valid selections (which writes fields 13, 14 and 21).
    EventPropertiesPresenter(AppState& state, Host& host, EditorWindows& windows);

    // What the window shows.
    std::string boxText(Box box) const;
    const std::string& programName() const { return programName_; }
    const std::string& reloadName() const { return reloadName_; }
    bool askFirst() const { return askFirst_; }
    int keyDelaySelection() const { return keyDelayPosition_; }
    int windowStyleSelection() const { return windowStylePosition_; }
    int reloadDelaySelection() const { return reloadDelayPosition_; }

    // The list entries, as shown (the delays are stored as shown; the window
    // styles are stored as their codes).
    static const std::array<std::string_view, 13>& keyDelayEntries();
    static const std::array<std::string_view, 5>& windowStyleEntries();
    static const std::array<std::string_view, 5>& windowStyleCodes();
    static const std::array<std::string_view, 8>& reloadDelayEntries();

    // Editing.
    void boxChanged(Box box, std::string_view text);
    void askFirstClicked(bool checked);
    void keyDelayChosen(int position);
    void windowStyleChosen(int position);
    void reloadDelayChosen(int position);

    // The buttons and the sub-windows.
    void setProgram();
    void clearProgram();
    void pickCommandLine();
    void pickWorkingDirectory();
    void chooseWindowToClose();
    void clearWindowToClose();
    void setReloadProgram();
    void clearReloadProgram();
    void editKeystrokes();
    void openKeystrokeReference();

    // Help line and focus. The description, the window to close and the
    // keystrokes write their box again when they lose the focus.
    void hovered(Part part);
    void focusGained(Part part);
    void focusLost(Part part, std::string_view boxTextNow);
    // The caption marked while part has the focus (a check box marks itself).
    static std::optional<Part> markedCaption(Part focused);

    // OK: writes all 30 fields back to the row selected now and sets
    // dataChanged. Cancel needs nothing: the table was never touched.
    void ok();

    // The help texts stored with single controls.
    static std::string_view windowStyleHelp();
    static std::string_view workDirHelp();
    static std::string_view killFrameHelp();
    static std::string_view exitKeystrokesHelp();
    static std::string_view reloadNameHelp();
    static std::string_view reloadSetHelp();
    static std::string_view reloadDelayHelp();

  private:
    std::string& field(int number);
    void help(std::string_view code);
    void showProgramIfItExists();
    void pickProgram(FilePickRequest::Mode mode, int dirField, int fileField,
                     std::string& shownName);
    void clearProgram(int dirField, int fileField, std::string& shownName);
    void fillInReloadFromWindowList();
    FilePickRequest request(FilePickRequest::Mode mode, std::string startDir, std::string startName,
                            bool tracksDir) const;

    AppState& state_;
    Host& host_;
    EditorWindows& windows_;
    std::string keystrokesShown_;
    std::string programName_;
    std::string reloadName_;
    bool askFirst_ = false;
    int keyDelayPosition_ = 0;
    int windowStylePosition_ = 0;
    int reloadDelayPosition_ = 0;
};

// Where the command-line picker starts for a command line: the last word
// before the end of the first file extension, split at its last directory
// separator. A command line without "." starts in the command line itself
// with no name; a word without a separator starts in fallbackDir with the
// word as the name.
struct CommandLinePickStart {
    std::string dir;
    std::string name;
};
CommandLinePickStart commandLinePickStart(std::string_view commandLine,
                                          std::string_view fallbackDir);

}  // namespace zelvaret
