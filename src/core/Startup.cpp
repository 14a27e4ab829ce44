#include "core/Startup.h"

#include <set>

#include "core/AtomicFile.h"
#include "core/CommandLine.h"
#include "core/ErrorReport.h"
#include "core/FileSystem.h"
#include "core/FinalWrites.h"
#include "core/PathText.h"
#include "core/SettingsFile.h"
#include "core/WaitSeconds.h"

namespace zelvaret {

namespace {

constexpr std::string_view kPlace = "In Sub Main";
// The directory used when the executable's own cannot be found.
constexpr std::string_view kFallbackAppDir = "./";

// The error trap of the start-up: the failure becomes the persistent error
// text and goes to the error line; the caller goes on with its next step.
class MainErrorTrap {
  public:
    MainErrorTrap(AppState& state, StartupActions& actions) : state_(state), actions_(actions) {}

    void operator()(const Error& error) {
        state_.persistentError = errorText(error, kPlace);
        actions_.showErrorLine(state_.persistentError);
    }
    void operator()(const Status& status) {
        if (!status) (*this)(status.error());
    }

  private:
    AppState& state_;
    StartupActions& actions_;
};

WindowStart windowStartFrom(const std::string& windowStyle) {
    if (windowStyle == "Normal") return WindowStart::Normal;
    if (windowStyle == "Minimized") return WindowStart::Minimized;
    return WindowStart::OwnState;
}

// Returns false when another copy runs (this one must end silently).
bool claimOnlyCopy(StartupActions& actions, const std::string& appDir, MainErrorTrap& trap) {
    Result<bool> claimed = actions.claimSingleInstance(appDir);
    if (!claimed) {
        // Without a working lock the copy cannot tell: it runs, and says why.
        trap(claimed.error());
        return true;
    }
    return claimed.value();
}

void finalWrites(StartupActions& actions, AppState& state) {
    RunFinalWrites(state, {
                              [&] { return actions.writeSettings(state); },
                              [&] { return actions.writeDataFile(state); },
                              [&] { return actions.writePasswordFile(state); },
                              [&](const std::string& text) { actions.tellAtEnd(text); },
                          });
}

// The directories the program writes its files to: its own, the data
// file's, and those of the files that links among them point to.
void removeLeftoversOfKilledWrites(const AppState& state) {
    std::set<std::string> dirs = {state.appDir};
    if (!state.dataFileDir.empty()) dirs.insert(state.dataFileDir);
    dirs.insert(temporaryDirectoryFor(state.appDir + std::string(kSettingsFileName)));
    if (!state.dataFileName.empty())
        dirs.insert(temporaryDirectoryFor(state.dataFileDir + state.dataFileName));
    for (const std::string& dir : dirs) removeLeftoverTemporaries(dir);
}

}  // namespace

Result<std::string> ResolveAppDir(const StartupPlaces& places) {
    std::string dir;
    if (!places.homeOverride.empty()) {
        dir = places.homeOverride;
    } else if (places.executableDir) {
        dir = places.executableDir.value();
    } else {
        return places.executableDir.error();
    }
    // The start makes this directory the current one; a relative name would
    // then point somewhere else, so it is taken from here once.
    if (dir.empty() || dir.front() != kDirSeparator) {
        Result<std::string> current = currentDirectory();
        if (!current) return current.error();
        std::string absolute = current.value();
        dir = AddBackslash(absolute) + dir;
    }
    return AddBackslash(dir);
}

int RunMain(const StartupPlaces& places, StartupActions& actions, AppState& state) {
    MainErrorTrap trap(state, actions);

    // The lock file lives in the program's directory, so the directory is
    // known before the single-copy check.
    Result<std::string> appDir = ResolveAppDir(places);
    if (!claimOnlyCopy(actions, appDir ? appDir.value() : std::string(kFallbackAppDir), trap)) {
        return 0;
    }

    if (Status started = actions.startUserInterface(); !started) {
        actions.showErrorLine(errorText(started.error(), kPlace));
        return 1;
    }
    actions.processPendingEvents();

    if (appDir) {
        state.appDir = appDir.value();
    } else {
        trap(appDir.error());
        state.appDir = std::string(kFallbackAppDir);
    }

    trap(actions.prepareKeyPhrases());
    actions.readSettings(state);

    std::string commandLine = actions.commandLine();
    if (!commandLine.empty()) ParseCommandLine(commandLine, state);

    trap(actions.makeCurrentDirectory(state.appDir));
    removeLeftoversOfKilledWrites(state);
    trap(actions.readDataFile(state));

    trap(actions.readPasswordFile(state));
    state.protectionActive = state.passwordSettings[0] != "False";

    state.startUpShowing = true;
    actions.showMainWindow(windowStartFrom(state.settings.windowStyle));
    state.startUpShowing = false;

    if (actions.runEventLoop() == LoopEnd::LastWindowClosed) finalWrites(actions, state);
    return 0;
}

void RunTimedExitWait(int exitDelay, const Clock& clock, EventPump& pump) {
    for (int second = 0; second < exitDelay; ++second) WaitSeconds(1, clock, pump);
}

}  // namespace zelvaret
