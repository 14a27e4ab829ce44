#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/KeyStroke.h"

namespace zelvaret {

// An opaque top-level window of the desktop; 0 is no window.
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

using ProcessId = std::int64_t;

// A handle on a started or opened process that stays valid (and never names
// another process) until it is released; 0 is no handle.
using ProcessHandle = std::uint64_t;
inline constexpr ProcessHandle kNoProcess = 0;

// The exit code a process reports while it is still running.
inline constexpr std::uint32_t kStillActive = 259;

// The window show states of a record's style code (1 normal, 2 minimised,
// 3 maximised, 7 minimised without activation, 0 hidden). Other codes are
// passed through unchanged and treated as normal.
enum class ShowState : int {
    Hidden = 0,
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
    MinimizedNoActivate = 7,
};

// Relations of a window to others, in the numbering of the window walk:
// first, last, next and previous top-level window in Z order, owner, first child.
enum class WindowRelation : int {
    First = 0,
    Last = 1,
    Next = 2,
    Previous = 3,
    Owner = 4,
    FirstChild = 5,
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct StartedProcess {
    ProcessId pid = 0;
    ProcessHandle handle = kNoProcess;
};

enum class SessionExit { LogOff, ShutDown, Reboot, PowerOff };

struct SoundOptions {
    bool doNotInterrupt = false;  // leave a sound that is still playing alone
};

// Everything the scheduler, the runners and the windows do to the desktop.
// The real backend talks to X11 and POSIX; the simulated desktop records calls
// and answers from a script. Waiting operations take their timeout as a
// parameter so the simulated desktop can answer at once.
class Platform {
  public:
    virtual ~Platform() = default;

    // --- Windows --------------------------------------------------------
    // Top-level windows in Z order, topmost first.
    virtual std::vector<WindowId> listTopLevelWindows() = 0;
    // The first top-level window (in Z order) whose whole title equals title.
    virtual WindowId findWindowByTitle(std::string_view title) = 0;
    // The first top-level window whose title contains part.
    virtual WindowId findWindowByTitlePart(std::string_view part) = 0;
    // The title, cut to at most maxCharacters characters (not bytes).
    virtual std::string windowTitle(WindowId window, int maxCharacters = 127) = 0;
    virtual bool windowExists(WindowId window) = 0;
    virtual WindowId relatedWindow(WindowId window, WindowRelation relation) = 0;
    // The id of the process that owns the window, 0 when unknown.
    virtual ProcessId windowProcess(WindowId window) = 0;
    // Whether the window may be taken for the program that a start gave the
    // process id started: its process is that one, or runs in the process
    // group or session the program was started in (every started program
    // leads its own, so a launcher that hands over to a helper still counts).
    // Never for a window of this program's own process; false for started 0.
    virtual bool windowBelongsToStart(WindowId window, ProcessId started) = 0;
    // The program file of the window's process, empty when unknown.
    virtual std::string windowProgramPath(WindowId window) = 0;
    // Whether a top-level window is one of the user's application windows as
    // a task list shows them: shown or minimised (not withdrawn or hidden),
    // and not a panel, dock, desktop, menu, tool palette, splash screen,
    // tooltip or notification.
    virtual bool isApplicationWindow(WindowId window) = 0;
    virtual bool isWindowMinimized(WindowId window) = 0;
    virtual bool restoreWindow(WindowId window) = 0;
    // Brings the window to the foreground and gives it the keyboard focus.
    virtual bool activateWindow(WindowId window) = 0;
    virtual WindowId foregroundWindow() = 0;
    // Asks the window politely to close; true when the request was delivered.
    virtual bool requestWindowClose(WindowId window) = 0;
    virtual bool setWindowVisible(WindowId window, bool visible) = 0;
    virtual bool setWindowTopmost(WindowId window, bool topmost) = 0;
    // Toggles the title bar highlight (the alarm window's flashing).
    virtual bool flashWindow(WindowId window) = 0;

    // --- Keystrokes -----------------------------------------------------
    // Types the keys into the window that has the focus and returns when the
    // receiving program has processed them (or timeoutMilliseconds passed).
    virtual Status typeKeys(const KeySequence& keys, int timeoutMilliseconds = 2000) = 0;

    // --- Processes ------------------------------------------------------
    // Starts a program from a command line (program path, then arguments, in
    // the quoting rules of a Windows command line), its first window shown in
    // the given state, in workingDirectory when that is not empty. Returns at
    // once. Fails with 7, 53, 75 or 76 (see Error).
    virtual Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                                std::string_view workingDirectory) = 0;
    // Opens a document with its associated program. Returns a value above 32 on
    // success, else a failure code (2 file not found, 3 path not found, 5 access
    // denied, 8 out of memory, 31 no association, ...).
    virtual int openDocument(std::string_view document, std::string_view workingDirectory,
                             int showCode) = 0;
    // The process that the last openDocument started to open its document
    // (the opener), 0 when it started none.
    virtual ProcessId lastDocumentOpener() = 0;
    // A handle on a process by id; kNoProcess when it cannot be opened.
    virtual ProcessHandle openProcess(ProcessId pid) = 0;
    // kStillActive while running, then the exit code; 0 for kNoProcess.
    virtual std::uint32_t processExitCode(ProcessHandle handle) = 0;
    // Ends the process (and its process group).
    virtual bool terminateProcess(ProcessHandle handle, std::uint32_t exitCode) = 0;
    // Releases a handle; every handle is released exactly once.
    virtual void releaseProcess(ProcessHandle handle) = 0;
    // Opens the desktop's settings panel that corresponds to an applet file
    // name ("Desk.cpl", "Main.cpl", ...), on a tab when the tool supports it
    // (tab < 0: default). Fails as startProgram does when there is no panel.
    virtual Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab) = 0;

    // --- Session ---------------------------------------------------------
    // False when the desktop refuses or cannot do it.
    virtual bool exitSession(SessionExit how) = 0;

    // --- Sound -----------------------------------------------------------
    // Plays a wave file without waiting. False when it cannot be played.
    virtual bool playSound(std::string_view path, SoundOptions options) = 0;
    virtual void stopSound() = 0;
    virtual void beep() = 0;

    // --- System state ----------------------------------------------------
    virtual std::optional<std::uint64_t> freePhysicalMemory() = 0;
    virtual std::optional<std::uint64_t> freeVirtualMemory() = 0;
    // Free bytes of the file system that holds path.
    virtual std::optional<std::uint64_t> freeDiskSpace(std::string_view path) = 0;

    // --- Pointer and processor -------------------------------------------
    // The rectangle the pointer is confined to (the screen when unconfined).
    virtual Rect pointerConfinement() = 0;
    virtual Point pointerPosition() = 0;
    virtual void movePointer(Point to) = 0;
    // Gives up the processor for the given milliseconds.
    virtual void sleepMilliseconds(int milliseconds) = 0;

    // --- Help and documents for the user ----------------------------------
    // Opens a file or URL in the user's preferred application (the manual).
    // Returns a value above 32 on success, else a failure code as
    // openDocument gives them.
    virtual int openInBrowser(std::string_view pathOrUrl) = 0;
};

}  // namespace zelvaret
