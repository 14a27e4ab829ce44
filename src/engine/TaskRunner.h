#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/EngineContext.h"
#include "engine/KeystrokeSender.h"

namespace zelvaret {

// The function words of field 26, compared exactly, and the words of field 27
// that end Zelvaret itself or the desktop session ("ExitWin").
inline constexpr std::string_view kExitFunction = "ExitWin";
inline constexpr std::string_view kAppletFunction = "RunCPLA";
inline constexpr std::string_view kSendKeysFunction = "SendKey";
inline constexpr std::string_view kExitZelvaretMode = "Exit Zelvaret";
// The session exit an "ExitWin" mode asks for; nullopt for "Exit Zelvaret"
// and for a mode the task does not know (which does nothing).
std::optional<SessionExit> sessionExitFor(std::string_view mode);

// Carries out the Task record in AppState::runRow by its function (field 26):
// "SendKey" sends keystrokes to an open window, "RunCPLA" opens a settings
// panel (and may send it keystrokes), "ExitWin" ends the desktop session or
// Zelvaret itself. Failures go to the error line and the log; the run goes on.
class TaskRunner {
  public:
    explicit TaskRunner(const EngineContext& context) : context_(context) {}

    void run();

    // The question asked before "Exit Zelvaret" ends the program with unsaved data.
    static constexpr std::string_view kUnsavedDataTitle = "Unsaved Data";
    static constexpr std::string_view kUnsavedDataText =
        "Your data file has changed since your last save!  Do you want Zelvaret to save "
        "changes before exiting?";

  private:
    struct Run;
    enum class Next { End, EndWithoutLines };

    Next exitWindows(Run& run);
    Next exitZelvaret(Run& run);
    Next runApplet(Run& run);
    void sendKeys(Run& run);
    void reportAndLog(const std::string& message) const;
    void fail(const Run& run, const Error& error) const;

    const EngineContext& context_;
};

}  // namespace zelvaret
