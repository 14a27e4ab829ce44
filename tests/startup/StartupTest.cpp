/*
 * Checks the start and end of the program without a real window, lock or event loop.
 * RecordingActions stands in for the outside world: runMain calls it, and it writes down the steps
 * and fails those named in its failures map. StartupRun joins it with a state, so a test sets the
 * script, calls start() and compares the recorded calls, messages and state. Directories and the
 * leftovers of writes are real files, as runMain deals with those itself. The last test drives the
 * timed exit on simulated time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ErrorReport.h"
#include "core/Startup.h"
#include "platform/SimulatedTime.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every step and fails the ones it is told to.
class RecordingActions : public StartupActions {
  public:
    // A refused claim is a successful result holding false, set through onlyCopy. An error is a
    // different outcome, and runMain goes on after it.
    Result<bool> claimSingleInstance(const std::string& appDir) override {
        record("claim " + appDir);
        if (failures.count("claim")) return failures.at("claim");
        return onlyCopy;
    }
    Status startUserInterface() override { return step("startUserInterface"); }
    void processPendingEvents() override { record("processPendingEvents"); }
    Status prepareKeyPhrases() override { return step("prepareKeyPhrases"); }
    void readSettings(AppState& state) override {
        record("readSettings");
        // Runs before commandLine in a normal start, so what it puts into the state is what the
        // command line may override.
        if (settingsReader) settingsReader(state);
    }
    std::string commandLine() override {
        record("commandLine");
        return line;
    }
    Status makeCurrentDirectory(const std::string& dir) override {
        // The recorded text holds the directory, which differs from test to test, so the failure
        // is looked up by the bare step name.
        return step("makeCurrentDirectory " + dir, "makeCurrentDirectory");
    }
    Status readDataFile(AppState& state) override {
        // Taken before the hook runs and before the step can fail, so it shows the file the start
        // had settled on.
        dataFileSeen = state.dataFileDir + state.dataFileName;
        if (onReadDataFile) onReadDataFile();
        return step("readDataFile");
    }
    Status readPasswordFile(AppState& state) override {
        state.passwordSettings = passwordFile;
        return step("readPasswordFile");
    }
    void showMainWindow(WindowStart start) override {
        record("showMainWindow");
        shownAs = start;
        // Needs watch() to have been called first, as state_ is null until then.
        showingFlagWhileShown = state_->startUpShowing;
    }
    LoopEnd runEventLoop() override {
        record("runEventLoop");
        return loopEnd;
    }
    // The writers report their own failures, as the real ones do.
    Status writeSettings(AppState& state) override { return written(state, "writeSettings"); }
    Status writeDataFile(AppState& state) override { return written(state, "writeDataFile"); }
    Status writePasswordFile(AppState& state) override {
        return written(state, "writePasswordFile");
    }
    // Kept apart from errorLines, because one failure can go to both: as a line when it happens
    // and once more at the end.
    void tellAtEnd(const std::string& text) override { told.push_back(text); }
    void showErrorLine(std::string_view text) override { errorLines.emplace_back(text); }

    void watch(AppState& state) { state_ = &state; }

    // Script.
    bool onlyCopy = true;
    std::string line;
    std::function<void(AppState&)> settingsReader;
    std::function<void()> onReadDataFile;
    PasswordSettings passwordFile{};
    LoopEnd loopEnd = LoopEnd::LastWindowClosed;
    // Keyed by step name, with "claim" for claimSingleInstance. The steps that return nothing, and
    // commandLine and runEventLoop, do not look here.
    std::map<std::string, Error> failures;

    // Observations.
    std::vector<std::string> calls;
    std::vector<std::string> errorLines;
    std::vector<std::string> told;
    std::string dataFileSeen;
    WindowStart shownAs = WindowStart::OwnState;
    bool showingFlagWhileShown = false;

  private:
    void record(const std::string& call) { calls.push_back(call); }
    // Records the call before looking for a failure, so a failed step still appears in calls. An
    // empty key means that the call text is the key.
    Status step(const std::string& call, const std::string& key = "") {
        record(call);
        auto failure = failures.find(key.empty() ? call : key);
        if (failure != failures.end()) return failure->second;
        return Status::success();
    }

    // A writer that fails builds the whole message itself and puts it into the state, under its
    // own name rather than Main: writeDataFile with error 28 gives " Error #28 No space left on
    // device In Sub writeDataFile".
    Status written(AppState& state, const std::string& call) {
        Status status = step(call);
        if (!status) {
            state.persistentError = errorText(status.error(), "In Sub " + call);
            errorLines.push_back(state.persistentError);
        }
        return status;
    }

    AppState* state_ = nullptr;
};

// Everything for one run, made afresh for each case so that no calls or failures carry over.
// exitCode starts at -1, a value no test expects.
struct StartupRun {
    AppState state;
    RecordingActions actions;
    int exitCode = -1;

    // A portable copy in /opt/zelvaret unless told otherwise.
    void start(StartupPlaces places = {std::string("/opt/zelvaret"), "", true}) {
        actions.watch(state);
        exitCode = runMain(places, actions, state);
    }
};

// The calls of a start and end without failures. Tests also rely on the positions: the last three
// entries are the final writes, and entry 6, counted from 0, is the change of directory, so a step
// added here can move them.
const std::vector<std::string> kWholeRun = {
    "claim /opt/zelvaret/",
    "startUserInterface",
    "processPendingEvents",
    "prepareKeyPhrases",
    "readSettings",
    "commandLine",
    "makeCurrentDirectory /opt/zelvaret/",
    "readDataFile",
    "readPasswordFile",
    "showMainWindow",
    "runEventLoop",
    "writeSettings",
    "writeDataFile",
    "writePasswordFile",
};

TEST(RunMain, RunsTheStepsInOrderAndWritesAtTheEnd) {
    StartupRun run;
    run.start();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.actions.calls, kWholeRun);
    EXPECT_EQ(run.state.appDir, "/opt/zelvaret/");
    EXPECT_THAT(run.actions.errorLines, IsEmpty());
    EXPECT_FALSE(run.state.startUpShowing);
    // The flag is on while the window is being shown and off once the run is over.
    EXPECT_TRUE(run.actions.showingFlagWhileShown);
}

TEST(RunMain, ASecondCopyEndsSilentlyBeforeTouchingAnything) {
    StartupRun run;
    run.actions.onlyCopy = false;
    run.start();
    // Ending as the second copy is not a failure, so the exit code is 0 and there is no message.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.actions.calls, ElementsAre("claim /opt/zelvaret/"));
    EXPECT_THAT(run.actions.errorLines, IsEmpty());
}

TEST(RunMain, WithoutAUserInterfaceTheProgramEndsWithAnError) {
    StartupRun run;
    run.actions.failures["startUserInterface"] = Error{0, "no display"};
    run.start();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.actions.calls, ElementsAre("claim /opt/zelvaret/", "startUserInterface"));
    // The text starts with a space and ends with the place that failed. Unlike the failures in the
    // table of trapped steps, this one stops the start.
    EXPECT_THAT(run.actions.errorLines, ElementsAre(" Error #0 no display In Sub Main"));
}

TEST(RunMain, EndingAtOnceSkipsTheFinalWrites) {
    StartupRun run;
    run.actions.loopEnd = LoopEnd::EndedAtOnce;
    run.start();
    std::vector<std::string> expected(kWholeRun.begin(), kWholeRun.end() - 3);
    EXPECT_EQ(run.actions.calls, expected);
}

TEST(RunMain, AFailingStepIsTrappedAndTheNextStepRuns) {
    struct Case {
        std::string failing;
        // The final writers report their own failures; a failure after the
        // settings were written has them written once more.
        std::string place;
        bool settingsAgain;
    };
    // A claim that fails with an error is passed over and the start goes on, unlike a claim
    // answered with false. A failing writeSettings is not tried again, while a failure in either
    // later writer adds a fifteenth call.
    const Case cases[] = {
        {"claim", "Main", false},
        {"prepareKeyPhrases", "Main", false},
        {"makeCurrentDirectory", "Main", false},
        {"readDataFile", "Main", false},
        {"readPasswordFile", "Main", false},
        {"writeSettings", "writeSettings", false},
        {"writeDataFile", "writeDataFile", true},
        {"writePasswordFile", "writePasswordFile", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        StartupRun run;
        run.actions.failures[c.failing] = Error{75, "Path/File access error"};
        run.start();
        std::vector<std::string> calls = kWholeRun;
        if (c.settingsAgain) calls.push_back("writeSettings");
        EXPECT_EQ(run.actions.calls, calls);
        const std::string text = " Error #75 Path/File access error In Sub " + c.place;
        EXPECT_EQ(run.state.persistentError, text);
        EXPECT_THAT(run.actions.errorLines, ElementsAre(text));
    }
}

TEST(RunMain, TheLastOfSeveralFailuresIsTheOneKept) {
    StartupRun run;
    run.actions.failures["readDataFile"] = Error{53, "File not found"};
    run.actions.failures["writeDataFile"] = Error{28, "No space left on device"};
    run.start();
    const std::string failure = " Error #28 No space left on device In Sub writeDataFile";
    EXPECT_EQ(run.state.persistentError, failure);
    // Error 53 from the read was kept first and error 28 from the writer replaced it, but both
    // were reported as lines.
    EXPECT_EQ(run.actions.errorLines.size(), 2u);
    // With no window left the failure is told, and the settings are written
    // again to keep it for the next start.
    EXPECT_THAT(run.actions.told, ElementsAre(failure));
    std::vector<std::string> writes(run.actions.calls.end() - 4, run.actions.calls.end());
    EXPECT_THAT(writes, ElementsAre("writeSettings", "writeDataFile", "writePasswordFile",
                                    "writeSettings"));
}

TEST(RunMain, LeftoversOfKilledWritesAreRemovedBeforeTheDataFileIsRead) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelvaret-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "elsewhere");
    // The writer of these (a process id no process can have) is gone. The
    // data file is a link: its writes are made beside the file it names.
    const std::string gone = "99999999";
    // One leftover lies in the program directory, one beside the link and one beside the file the
    // link names; all three have to be found.
    const std::vector<std::filesystem::path> leftovers = {
        dir / ("zelvaret.ini.tmp-" + gone + "-0"),
        dir / "data" / ("My.dat.tmp-" + gone + "-3"),
        dir / "elsewhere" / ("Real.dat.tmp-" + gone + "-1"),
    };
    for (const auto& name : leftovers) std::ofstream(name) << "x";
    std::ofstream(dir / "elsewhere" / "Real.dat") << "x";
    std::filesystem::create_symlink(dir / "elsewhere" / "Real.dat", dir / "data" / "My.dat");
    StartupRun run;
    run.actions.line = (dir / "data" / "My.dat").string();
    std::vector<std::filesystem::path> presentAtRead;
    run.actions.onReadDataFile = [&] {
        // Looks at the moment of the read, since leftovers removed later would be gone by the end
        // as well.
        for (const auto& name : leftovers)
            if (std::filesystem::exists(name)) presentAtRead.push_back(name);
    };
    run.start({dir.string(), "", /*settingsBesideExecutable=*/true});
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(presentAtRead.empty()) << presentAtRead.front();
    EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere" / "Real.dat"));
    std::filesystem::remove_all(dir);
}

std::string workingDir() {
    return std::filesystem::current_path().string();
}

TEST(RunMain, TheProgramDirectoryComesFromTheOverrideOrTheExecutable) {
    struct Case {
        const char* name;
        StartupPlaces places;
        std::string appDir;
        std::string error;
    };
    // When no place can be found the start does not stop: appDir falls back to ./, the claim is
    // made there, and the error is kept in the state.
    const Case cases[] = {
        {"portable executable",
         {std::string("/usr/lib/zelvaret"), "", true},
         "/usr/lib/zelvaret/",
         ""},
        {"override wins", {std::string("/usr/lib/zelvaret"), "/home/u/z", true}, "/home/u/z/", ""},
        {"override already ends in /", {std::string("/x"), "/home/u/z/"}, "/home/u/z/", ""},
        {"unknown executable, override", {Error{2, "gone"}, "/srv/z"}, "/srv/z/", ""},
        // The start makes the program's directory the current one: a relative
        // override must still name the same directory afterwards.
        {"relative override", {std::string("/x"), "rel/z"}, workingDir() + "/rel/z/", ""},
        {"dot override", {std::string("/x"), "."}, workingDir() + "/./", ""},
        {"no override, not portable, no home",
         {std::string("/usr/bin"), "", false},
         "./",
         " Error #76 Path not found (neither $XDG_CONFIG_HOME nor $HOME is set) In Sub Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRun run;
        run.start(c.places);
        EXPECT_EQ(run.state.appDir, c.appDir);
        EXPECT_EQ(run.actions.calls.front(), "claim " + c.appDir);
        EXPECT_EQ(run.state.persistentError, c.error);
    }
}

TEST(RunMain, ThePerUserDirectoriesAreMadeBeforeTheLockIsTaken) {
    testing::TempDir home;
    StartupPlaces places;
    places.executableDir = std::string("/usr/bin");
    places.userHome = home.dir();
    StartupRun run;
    run.start(places);
    const std::string dataDir = home.dir() + ".local/share/zelvaret/";
    EXPECT_EQ(run.actions.calls.front(), "claim " + dataDir);
    EXPECT_EQ(run.state.appDir, dataDir);
    EXPECT_EQ(run.state.settingsDir, home.dir() + ".config/zelvaret/");
    for (const std::string& dir : {run.state.appDir, run.state.settingsDir}) {
        SCOPED_TRACE(dir);
        // owner_all is mode 0700 exactly, and a missing directory fails this as well.
        EXPECT_EQ(std::filesystem::status(dir).permissions(), std::filesystem::perms::owner_all);
    }
    EXPECT_THAT(run.actions.errorLines, IsEmpty());
}

TEST(RunMain, ADirectoryThatCannotBeMadeIsReportedAndTheStartGoesOn) {
    testing::TempDir home;
    // A file named .config blocks only the settings directory; .local/share/zelvaret/ can still be
    // made, so the calls below use it.
    home.write(".config", "a file where the directory should be");
    StartupPlaces places;
    places.executableDir = std::string("/usr/bin");
    places.userHome = home.dir();
    StartupRun run;
    run.start(places);
    EXPECT_EQ(run.actions.calls, [&] {
        std::vector<std::string> calls = kWholeRun;
        calls.front() = "claim " + home.dir() + ".local/share/zelvaret/";
        calls[6] = "makeCurrentDirectory " + home.dir() + ".local/share/zelvaret/";
        return calls;
    }());
    ASSERT_EQ(run.actions.errorLines.size(), 1u);
    EXPECT_NE(run.actions.errorLines[0].find(home.path(".config")), std::string::npos)
        << run.actions.errorLines[0];
}

TEST(RunMain, TheCommandLineOverridesTheSettingsDataFile) {
    struct Case {
        std::string line;
        std::string dataFile;
        std::string commandLineDataFile;
    };
    // A bare name goes with the program directory and not with the directory from the settings, so
    // NEW.DAT gives /opt/zelvaret/NEW.DAT and not /old/NEW.DAT.
    const Case cases[] = {
        {"", "/old/Settings.dat", ""},
        {"/srv/cmd.dat /X5", "/srv/cmd.dat", "/srv/cmd.dat"},
        {"NEW.DAT", "/opt/zelvaret/NEW.DAT", "NEW.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartupRun run;
        run.actions.line = c.line;
        run.actions.settingsReader = [](AppState& s) {
            s.dataFileDir = "/old/";
            s.dataFileName = "Settings.dat";
        };
        run.start();
        EXPECT_EQ(run.actions.dataFileSeen, c.dataFile);
        EXPECT_EQ(run.state.commandLineDataFile, c.commandLineDataFile);
    }
}

TEST(RunMain, ProtectionIsOnUnlessEntryZeroIsExactlyFalse) {
    const std::pair<std::string, bool> cases[] = {
        {"False", false}, {"True", true}, {"", true}, {"false", true}, {"False ", true},
    };
    for (const auto& [entry, active] : cases) {
        StartupRun run;
        run.actions.passwordFile[0] = entry;
        run.start();
        EXPECT_EQ(run.state.protectionActive, active) << "'" << entry << "'";
    }
}

TEST(RunMain, TheWindowStyleSettingIsComparedExactly) {
    const std::pair<std::string, WindowStart> cases[] = {
        {"Normal", WindowStart::Normal},   {"Minimized", WindowStart::Minimized},
        {"normal", WindowStart::OwnState}, {"MINIMIZED", WindowStart::OwnState},
        {"", WindowStart::OwnState},       {"Maximized", WindowStart::OwnState},
    };
    for (const auto& [style, start] : cases) {
        StartupRun run;
        // The capture copies the text, so the reader owns it when runMain calls it later.
        run.actions.settingsReader = [style = style](AppState& s) {
            s.settings.windowStyle = style;
        };
        run.start();
        EXPECT_EQ(run.actions.shownAs, start) << "'" << style << "'";
    }
}

TEST(RunTimedExitWait, WaitsOneSecondPerCountWhileTheTimersKeepTicking) {
    // Counts of zero and below give no wait, so the time stays at 0 and no timer fires.
    const std::pair<int, std::int64_t> cases[] = {{10, 10'000}, {1, 1'000}, {0, 0}, {-3, 0}};
    for (const auto& [delay, expectedMs] : cases) {
        // Starts five seconds before midnight, so the count of 10 ends on the next day; the wait
        // must still be 10,000 ms long.
        SimulatedTime time(LocalDateTime{2026, 3, 1, 23, 59, 55, 0, 1});  // crosses midnight
        int ticks = 0;
        time.startRepeatingTimer(250, [&] { ++ticks; });
        runTimedExitWait(delay, time, time);
        EXPECT_EQ(time.elapsedMilliseconds(), expectedMs) << delay;
        // The timer has to fire during the wait, four times a second: 4 ticks for a count of 1 and
        // 40 for a count of 10.
        EXPECT_EQ(ticks, expectedMs / 250) << delay;
    }
}

}  // namespace
}  // namespace zelvaret
