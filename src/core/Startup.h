#pragma once

#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/FilePlaces.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/EventPump.h"

namespace zelvaret {

// How the main window starts, from the "WindowStyle" setting (exact words).
enum class WindowStart { OwnState, Normal, Minimized };

// How the program's event loop ended.
enum class LoopEnd {
    LastWindowClosed,  // the final writes follow
    EndedAtOnce,       // Exit and the like: whatever was to be written is written
};

// What the start-up and shutdown steps do to the world. The program wires the
// real files, the Qt window and the event loop; tests record the calls.
class StartupActions {
  public:
    virtual ~StartupActions() = default;

    // True when no other copy of the program runs from appDir.
    virtual Result<bool> claimSingleInstance(const std::string& appDir) = 0;
    // The display is first touched here: the user interface starts and shows
    // the busy pointer, after the single-copy check. Without a user interface
    // (no display) the program cannot go on.
    virtual Status startUserInterface() = 0;
    virtual void processPendingEvents() = 0;
    virtual Status prepareKeyPhrases() = 0;
    // The settings reader reports its own failures (" In Sub GetSetup").
    virtual void readSettings(AppState& state) = 0;
    // The program's arguments joined by single spaces; empty without any.
    virtual std::string commandLine() = 0;
    virtual Status makeCurrentDirectory(const std::string& dir) = 0;
    virtual Status readDataFile(AppState& state) = 0;
    virtual Status readPasswordFile(AppState& state) = 0;
    virtual void showMainWindow(WindowStart start) = 0;
    // Runs until the last window has gone or the program is ended at once.
    virtual LoopEnd runEventLoop() = 0;
    // The final writes: each reports its own failure (it becomes the
    // persistent error text) and returns it.
    virtual Status writeSettings(AppState& state) = 0;
    virtual Status writeDataFile(AppState& state) = 0;
    virtual Status writePasswordFile(AppState& state) = 0;
    // A failure of a final write, told where it is seen with no window left
    // (standard error, and the activity log while logging is on).
    virtual void tellAtEnd(const std::string& text) = 0;
    // The error line (before the window exists or after it has gone, the
    // program reports the text elsewhere).
    virtual void showErrorLine(std::string_view text) = 0;
};

// The name of the lock file that keeps a second copy out, in the program's
// directory.
inline constexpr std::string_view kInstanceLockName = "zelvaret.lock";

// The program's start and end: finds the files' places (making the per-user
// directories when they are missing), refuses a second copy, prepares the state,
// reads settings, command line, data file and password settings, shows the
// main window, runs the event loop and, when the last window has gone,
// writes the settings, the data file and the password settings in this
// order (runFinalWrites). Before the data file is read, the leftovers of
// killed writes are removed from the program's and the data file's
// directories. A failing step becomes the persistent error text (" In Sub Main")
// and the next step runs. Returns the process's exit code: 0, also for a
// second copy (which ends silently); 1 when the user interface cannot start.
int runMain(const StartupPlaces& places, StartupActions& actions, AppState& state);

// The wait of the "/X" switch before the program ends: one second exitDelay
// times (none for 0 or less), events processed all the while so the main
// timer keeps ticking. The caller then ends the program without writing.
void runTimedExitWait(int exitDelay, const Clock& clock, EventPump& pump);

}  // namespace zelvaret
