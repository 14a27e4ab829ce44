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
// The directory used when no place for the files can be found.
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
    runFinalWrites(state, {
                              [&] { return actions.writeSettings(state); },
                              [&] { return actions.writeDataFile(state); },
                              [&] { return actions.writePasswordFile(state); },
                              [&](const std::string& text) { actions.tellAtEnd(text); },
                          });
}

// The directories the program writes its files to: its own, the settings
// file's, the data file's, and those of the files that links among them
// point to.
void removeLeftoversOfKilledWrites(const AppState& state) {
    std::set<std::string> dirs = {state.appDir};
    if (!state.settingsDir.empty()) dirs.insert(state.settingsDir);
    if (!state.dataFileDir.empty()) dirs.insert(state.dataFileDir);
    dirs.insert(temporaryDirectoryFor(settingsFilePath(state)));
    if (!state.dataFileName.empty())
        dirs.insert(temporaryDirectoryFor(state.dataFileDir + state.dataFileName));
    for (const std::string& dir : dirs) removeLeftoverTemporaries(dir);
}

}  // namespace

int runMain(const StartupPlaces& places, StartupActions& actions, AppState& state) {
    MainErrorTrap trap(state, actions);

    // The lock file lives in the program's directory, so the directory is
    // known, and made, before the single-copy check.
    Result<FilePlaces> files = resolveFilePlaces(places);
    Status madeSettingsDir = Status::success();
    Status madeAppDir = Status::success();
    if (files && files.value().perUser) {
        madeSettingsDir = makePrivateDirectories(files.value().settingsDir);
        madeAppDir = makePrivateDirectories(files.value().appDir);
    }
    const std::string appDir = files ? files.value().appDir : std::string(kFallbackAppDir);
    if (!claimOnlyCopy(actions, appDir, trap)) return 0;

    if (Status started = actions.startUserInterface(); !started) {
        actions.showErrorLine(errorText(started.error(), kPlace));
        return 1;
    }
    actions.processPendingEvents();

    state.appDir = appDir;
    state.settingsDir = files ? files.value().settingsDir : appDir;
    if (!files) trap(files.error());
    trap(madeSettingsDir);
    trap(madeAppDir);

    trap(actions.prepareKeyPhrases());
    actions.readSettings(state);

    std::string commandLine = actions.commandLine();
    if (!commandLine.empty()) parseCommandLine(commandLine, state);

    trap(actions.makeCurrentDirectory(state.appDir));
    removeLeftoversOfKilledWrites(state);
    trap(actions.readDataFile(state));

    trap(actions.readPasswordFile(state));
    state.protectionActive = state.passwordSettings[passwordEntry::ProtectAtStart] != "False";

    state.startUpShowing = true;
    actions.showMainWindow(windowStartFrom(state.settings.windowStyle));
    state.startUpShowing = false;

    if (actions.runEventLoop() == LoopEnd::LastWindowClosed) finalWrites(actions, state);
    return 0;
}

void runTimedExitWait(int exitDelay, const Clock& clock, EventPump& pump) {
    for (int second = 0; second < exitDelay; ++second) waitSeconds(1, clock, pump);
}

}  // namespace zelvaret
