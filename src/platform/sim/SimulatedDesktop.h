#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/SimulatedTime.h"

namespace zelvaret {

// How a simulated window answers a polite close request.
struct CloseReaction {
    enum class Kind {
        CloseAtOnce,      // closes before requestWindowClose returns
        CloseAfterDelay,  // closes delayMilliseconds later, on its own
        AskFirst,         // shows a question (an owned dialog) and closes when it is answered
        Refuse,           // takes the request and stays open
        RequestFails,     // the request cannot be delivered: requestWindowClose gives false
    };
    Kind kind = Kind::CloseAtOnce;
    int delayMilliseconds = 0;
    // AskFirst: the dialog's title and the keys that answer it. The dialog
    // (owned by the window, same process) comes to the foreground. When it is
    // sent exactly answerKeys, it closes and then its owner closes; other keys
    // are recorded and change nothing. An empty answerKeys accepts any keys.
    std::string questionTitle = "Save changes?";
    KeySequence answerKeys{};
};

// A window for a test to put on the simulated desktop.
struct WindowSpec {
    std::string title{};  // UTF-8
    ProcessId process = 0;
    WindowId owner = kNoWindow;   // owned (transient) top-level window when set
    WindowId parent = kNoWindow;  // child window when set: not top-level
    bool visible = true;
    bool minimized = false;
    // A tool palette, panel or menu: listed, but not an application window.
    bool toolWindow = false;
    bool activate = true;  // becomes the foreground window when created
    CloseReaction onClose{};
    // Keys that close the window when it receives exactly them (empty: none).
    KeySequence closeKeys{};
};

// What a started program does. Unscripted programs start, run forever and
// open no window.
struct ProgramScript {
    std::optional<int> failWith{};  // 7, 53, 75, 76 or any other error number
    std::string programPath{};      // windowProgramPath of its windows; default: first word
    std::optional<std::string> windowTitle{};
    int windowDelayMilliseconds = 0;  // 0: the window exists when startProgram returns
    CloseReaction windowOnClose{};
    KeySequence windowCloseKeys{};
    std::optional<int> exitAfterMilliseconds{};
    std::uint32_t exitCode = 0;
    bool exitWhenWindowCloses = true;
};

// A simulated desktop: windows, processes, keys, sounds and system state, all
// in memory. Tests build the scene, script how programs and windows react, run
// the code under test, and then read what happened from the records below.
// Delays in scripts run on the shared SimulatedTime (background events), so
// they pass only as virtual time is advanced; the time must outlive the
// desktop's use (declare it first).
//
// Processes and handles behave as the real backend's do: startProgram and
// openSettingsPanel hand out a first handle that belongs to the caller, each
// openProcess another one, and every handle must be released exactly once
// (openHandleCount, handleErrors). An ended process keeps its exit code and
// can still be opened while some handle on it is open; after that it is gone.
// When a process ends, its windows go; a started program whose last window
// closes ends with code 0 (ProgramScript::exitWhenWindowCloses).
//
// Windows: the foreground window has the keyboard focus unless a test moves
// it (setFocusWindow). A closing window hands the foreground to its owner
// when it has one, else to the topmost visible window that is not minimised.
// restoreWindow only restores; bringing forward is activateWindow's.
class SimulatedDesktop final : public Platform {
  public:
    explicit SimulatedDesktop(SimulatedTime& time);
    SimulatedDesktop(const SimulatedDesktop&) = delete;
    SimulatedDesktop& operator=(const SimulatedDesktop&) = delete;

    // --- Building the scene ------------------------------------------------
    WindowId addWindow(const WindowSpec& spec);
    // A running process with no window; returns its id.
    ProcessId addProcess(std::string programPath);
    // The process of the program under test (Zelvaret itself): its windows
    // never belong to a start. None (0) by default.
    void setOwnProcess(ProcessId pid) { ownProcess_ = pid; }
    // Every process leads its own session and process group, as started
    // programs do; this moves a process into the session and group of
    // another one (a helper that a launcher started, or a shell's child).
    void joinSession(ProcessId pid, ProcessId sessionLeader);
    // Closes the window (and the windows it owns and its children) as if its
    // program closed it; a program whose last window goes may exit (script).
    void closeWindow(WindowId window);
    // The process ends with the code; its windows go with it.
    void exitProcess(ProcessId pid, std::uint32_t exitCode);
    void setWindowTitle(WindowId window, std::string title);
    void setCloseReaction(WindowId window, CloseReaction reaction);
    // Scripts for startProgram: the script whose key is the longest prefix
    // of the command line applies.
    void scriptProgram(std::string commandLinePrefix, ProgramScript script);
    // openDocument's answer for a document (default 42, a success); a
    // success may start a program by script.
    void scriptDocument(std::string document, int shellCode,
                        std::optional<ProgramScript> opensWith = std::nullopt);
    // openSettingsPanel: fails with failWith when set, else starts a process
    // that shows a window with the given title (none when empty).
    void scriptSettingsPanel(std::string applet, std::optional<int> failWith,
                             std::string windowTitle = {});
    // A typeKeys call whose keys equal keys fails with the error and types nothing.
    void rejectKeys(KeySequence keys, Error error = {5, "keys not accepted"});
    // Every typeKeys call fails from now on (or not).
    void rejectAllKeys(std::optional<Error> error);
    void setSessionExitRefused(bool refused) { sessionExitRefused_ = refused; }
    void setSoundFails(std::string path) { failingSounds_.insert(std::move(path)); }
    void setBrowserFails(bool fails) { browserFails_ = fails; }
    void setFreePhysicalMemory(std::optional<std::uint64_t> bytes) { physical_ = bytes; }
    void setFreeVirtualMemory(std::optional<std::uint64_t> bytes) { virtual_ = bytes; }
    // Free bytes for paths that start with prefix (the longest prefix wins);
    // the empty prefix sets the default. Paths without any answer give nullopt.
    void setFreeDiskSpace(std::string pathPrefix, std::optional<std::uint64_t> bytes);
    void setPointerConfinement(Rect rect) { confinement_ = rect; }
    void setPointerPosition(Point p) { pointer_ = p; }
    // Gives the keyboard focus to a window (top-level or child) without
    // changing the foreground window.
    void setFocusWindow(WindowId window) { focus_ = window; }
    void setForegroundWindow(WindowId window);

    // --- What happened -------------------------------------------------------
    struct StartCall {
        std::string commandLine;
        int showCode = 0;
        std::string workingDirectory;
        ProcessId pid = 0;  // 0 when the start failed
        std::optional<int> failedWith;
    };
    struct DocumentCall {
        std::string document;
        std::string workingDirectory;
        int showCode = 0;
        int result = 0;
    };
    struct CloseRequest {
        WindowId window = kNoWindow;
        std::string title;
        bool delivered = false;
    };
    struct TypedKeys {
        WindowId window = kNoWindow;  // focused window when typed (kNoWindow: none)
        std::string windowTitle;
        KeySequence keys;
        bool rejected = false;
    };
    struct SoundCall {
        std::string path;
        bool doNotInterrupt = false;
        bool played = false;
    };
    struct Termination {
        ProcessId pid = 0;
        std::uint32_t exitCode = 0;
    };
    struct PanelCall {
        std::string applet;
        int tab = -1;
    };
    struct HandleError {
        ProcessHandle handle = kNoProcess;
        std::string what;  // "double release", "release of unknown handle", ...
    };

    const std::vector<StartCall>& startCalls() const { return starts_; }
    const std::vector<DocumentCall>& documentCalls() const { return documents_; }
    const std::vector<CloseRequest>& closeRequests() const { return closeRequests_; }
    const std::vector<TypedKeys>& typedKeys() const { return typed_; }
    // The key sequences typed (and not rejected) while the window had the focus.
    std::vector<KeySequence> keysTypedInto(WindowId window) const;
    const std::vector<SoundCall>& soundCalls() const { return sounds_; }
    int soundStops() const { return soundStops_; }
    int beeps() const { return beeps_; }
    const std::vector<SessionExit>& sessionExits() const { return sessionExits_; }
    const std::vector<PanelCall>& settingsPanelCalls() const { return panels_; }
    const std::vector<Point>& pointerMoves() const { return pointerMoves_; }
    const std::vector<std::string>& browserOpens() const { return browserOpens_; }
    const std::vector<Termination>& terminations() const { return terminations_; }
    int flashCount(WindowId window) const;
    bool isWindowTopmost(WindowId window) const;
    bool isWindowVisible(WindowId window) const;
    WindowId focusWindow() const { return focus_; }
    std::int64_t sleptMilliseconds() const { return slept_; }
    // A line per notable call, in order ("start notepad.exe", "close Untitled",
    // "keys Untitled", "activate Untitled", "terminate 1002" ...): for tests
    // that check the order of steps.
    const std::vector<std::string>& journal() const { return journal_; }

    // Handle accounting: every handle given out must be released exactly once.
    int openHandleCount() const { return static_cast<int>(openHandles_.size()); }
    int handlesIssued() const { return handlesIssued_; }
    const std::vector<HandleError>& handleErrors() const { return handleErrors_; }
    bool isProcessRunning(ProcessId pid) const;
    // The window the process opened first and that still exists, or kNoWindow.
    WindowId windowOfProcess(ProcessId pid) const;

    // --- Platform ----------------------------------------------------------
    std::vector<WindowId> listTopLevelWindows() override;
    WindowId findWindowByTitle(std::string_view title) override;
    WindowId findWindowByTitlePart(std::string_view part) override;
    std::string windowTitle(WindowId window, int maxCharacters = 127) override;
    bool windowExists(WindowId window) override;
    WindowId relatedWindow(WindowId window, WindowRelation relation) override;
    ProcessId windowProcess(WindowId window) override;
    bool windowBelongsToStart(WindowId window, ProcessId started) override;
    std::string windowProgramPath(WindowId window) override;
    bool isApplicationWindow(WindowId window) override;
    bool isWindowMinimized(WindowId window) override;
    bool restoreWindow(WindowId window) override;
    bool activateWindow(WindowId window) override;
    WindowId foregroundWindow() override;
    bool requestWindowClose(WindowId window) override;
    bool setWindowVisible(WindowId window, bool visible) override;
    bool setWindowTopmost(WindowId window, bool topmost) override;
    bool flashWindow(WindowId window) override;

    Status typeKeys(const KeySequence& keys, int timeoutMilliseconds = 2000) override;

    Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                        std::string_view workingDirectory) override;
    int openDocument(std::string_view document, std::string_view workingDirectory,
                     int showCode) override;
    ProcessId lastDocumentOpener() override { return lastDocumentOpener_; }
    ProcessHandle openProcess(ProcessId pid) override;
    std::uint32_t processExitCode(ProcessHandle handle) override;
    bool terminateProcess(ProcessHandle handle, std::uint32_t exitCode) override;
    void releaseProcess(ProcessHandle handle) override;
    Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab) override;

    bool exitSession(SessionExit how) override;

    bool playSound(std::string_view path, SoundOptions options) override;
    void stopSound() override;
    void beep() override;

    std::optional<std::uint64_t> freePhysicalMemory() override { return physical_; }
    std::optional<std::uint64_t> freeVirtualMemory() override { return virtual_; }
    std::optional<std::uint64_t> freeDiskSpace(std::string_view path) override;

    Rect pointerConfinement() override { return confinement_; }
    Point pointerPosition() override { return pointer_; }
    void movePointer(Point to) override;
    void sleepMilliseconds(int milliseconds) override;

    int openInBrowser(std::string_view pathOrUrl) override;

  private:
    struct Window {
        std::string title;
        ProcessId process = 0;
        WindowId owner = kNoWindow;
        WindowId parent = kNoWindow;
        std::vector<WindowId> children;
        bool visible = true;
        bool minimized = false;
        bool toolWindow = false;
        bool topmost = false;
        bool closing = false;  // a delayed close or a question is under way
        int flashes = 0;
        CloseReaction onClose;
        KeySequence closeKeys;
        WindowId questionFor = kNoWindow;  // the window a question dialog belongs to
    };
    struct Process {
        std::string programPath;
        std::uint32_t exitCode = kStillActive;
        bool exitWhenWindowCloses = false;
        ProcessId session = 0;  // the leader of its session and process group
    };

    Window* find(WindowId window);
    const Window* find(WindowId window) const;
    ProcessId spawn(std::string programPath, const ProgramScript& script, int showCode);
    void openScriptedWindow(ProcessId pid, const ProgramScript& script, int showCode);
    void raise(WindowId window);
    void destroyWindow(WindowId window);
    void afterWindowGone(ProcessId pid);
    void pickNewForeground();
    void askQuestion(WindowId window);
    void deliverKeys(WindowId target, const KeySequence& keys);
    const ProgramScript* scriptFor(std::string_view commandLine) const;
    void note(std::string line) { journal_.push_back(std::move(line)); }

    SimulatedTime& time_;
    WindowId nextWindow_ = 0x1001;
    ProcessId nextPid_ = 1001;
    ProcessHandle nextHandle_ = 1;
    std::map<WindowId, Window> windows_;
    std::vector<WindowId> zOrder_;  // top-level windows, topmost first
    std::map<ProcessId, Process> processes_;
    std::map<ProcessId, std::vector<WindowId>> windowsOfProcess_;
    std::map<ProcessHandle, ProcessId> openHandles_;
    std::set<ProcessHandle> releasedHandles_;
    int handlesIssued_ = 0;
    WindowId foreground_ = kNoWindow;
    WindowId focus_ = kNoWindow;
    ProcessId ownProcess_ = 0;
    ProcessId lastDocumentOpener_ = 0;

    std::map<std::string, ProgramScript> programScripts_;
    struct DocumentScript {
        int code = 42;
        std::optional<ProgramScript> opensWith;
    };
    std::map<std::string, DocumentScript> documentScripts_;
    struct PanelScript {
        std::optional<int> failWith;
        std::string windowTitle;
    };
    std::map<std::string, PanelScript> panelScripts_;
    std::vector<std::pair<KeySequence, Error>> rejectedKeys_;
    std::optional<Error> rejectAll_;
    bool sessionExitRefused_ = false;
    std::set<std::string> failingSounds_;
    bool browserFails_ = false;
    std::optional<std::uint64_t> physical_ = 512ull << 20;
    std::optional<std::uint64_t> virtual_ = 2048ull << 20;
    std::map<std::string, std::optional<std::uint64_t>> disk_{{"", 10ull << 30}};
    Rect confinement_{0, 0, 1024, 768};
    Point pointer_{512, 384};

    std::vector<StartCall> starts_;
    std::vector<DocumentCall> documents_;
    std::vector<CloseRequest> closeRequests_;
    std::vector<TypedKeys> typed_;
    std::vector<SoundCall> sounds_;
    int soundStops_ = 0;
    int beeps_ = 0;
    std::vector<SessionExit> sessionExits_;
    std::vector<PanelCall> panels_;
    std::vector<Point> pointerMoves_;
    std::vector<std::string> browserOpens_;
    std::vector<Termination> terminations_;
    std::vector<HandleError> handleErrors_;
    std::vector<std::string> journal_;
    std::int64_t slept_ = 0;
};

}  // namespace zelvaret
