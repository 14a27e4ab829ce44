/*
 * Checks the writes made when the program ends, in two parts. runFinalWrites is driven with
 * scripted writers that record the order of calls and fail on demand, to show which failures are
 * told and when the settings are written again. FinalWritesAtExit is tested in forked children
 * that end in different ways, where a marker file shows whether the hook ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/FinalWrites.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using ::testing::ElementsAreArray;

// Writers that fail as they are told to, and report as the real ones do.
struct ScriptedWriters {
    AppState state;
    // Counts down with each failed call, so a writer set to 1 fails once and would succeed if
    // called again. Writers not listed start at zero and succeed.
    std::map<std::string, int> failuresLeft;  // writer -> how many of its calls fail
    std::vector<std::string> calls;
    std::vector<std::string> told;

    // The returned function points back to this object, so the object must stay in place while its
    // writers are in use. The name is copied into the function.
    std::function<Status()> writer(const std::string& name) {
        return [this, name]() -> Status {
            calls.push_back(name);
            if (failuresLeft[name] > 0) {
                --failuresLeft[name];
                // The returned error does not name the writer; only this text does. The expected
                // messages contain the name, so they must come from the state. A writer that
                // succeeds leaves the text as it is.
                state.persistentError = " Error #61 Disk full In Sub " + name;
                return Error{61, "Disk full"};
            }
            return Status::success();
        };
    }
    // The order is settings, data file, password settings, and last the function that tells the
    // user.
    bool run() {
        return runFinalWrites(
            state, {writer("WriteSetup"), writer("WriteDataFile"), writer("WritePasswordFile"),
                    [this](const std::string& text) { told.push_back(text); }});
    }
};

// When a later write fails, the settings are written once more so that they hold the error, giving
// four calls instead of three. If the settings themselves failed, that second write is left out,
// and every failure is still told in the order it happened.
TEST(RunFinalWrites, FailuresAreToldAndKeptInTheSettingsWhileTheyCanBeWritten) {
    struct Case {
        const char* name;
        std::map<std::string, int> failures;
        std::vector<std::string> calls;
        std::vector<std::string> told;
    };
    const std::vector<std::string> inOrder = {"WriteSetup", "WriteDataFile", "WritePasswordFile"};
    const Case cases[] = {
        {"all written", {}, inOrder, {}},
        {"the data file fails",
         {{"WriteDataFile", 1}},
         {"WriteSetup", "WriteDataFile", "WritePasswordFile", "WriteSetup"},
         {" Error #61 Disk full In Sub WriteDataFile"}},
        {"the password settings fail",
         {{"WritePasswordFile", 1}},
         {"WriteSetup", "WriteDataFile", "WritePasswordFile", "WriteSetup"},
         {" Error #61 Disk full In Sub WritePasswordFile"}},
        {"the settings fail: they are not tried again",
         {{"WriteSetup", 1}},
         inOrder,
         {" Error #61 Disk full In Sub WriteSetup"}},
        {"the data file fails and the settings no longer can",
         {{"WriteDataFile", 1}, {"WriteSetup", 1}},
         {"WriteSetup", "WriteDataFile", "WritePasswordFile"},
         {" Error #61 Disk full In Sub WriteSetup", " Error #61 Disk full In Sub WriteDataFile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWriters writers;
        writers.failuresLeft = c.failures;
        // True only when there was nothing to tell.
        EXPECT_EQ(writers.run(), c.told.empty());
        EXPECT_THAT(writers.calls, ElementsAreArray(c.calls));
        EXPECT_THAT(writers.told, ElementsAreArray(c.told));
    }
}

// The settings written the second time hold the failure of the data file:
// the next start shows it on the error line.
TEST(RunFinalWrites, TheSecondSettingsWriteCarriesTheFailure) {
    ScriptedWriters writers;
    writers.failuresLeft["WriteDataFile"] = 1;
    std::vector<std::string> errorAtSettingsWrite;
    auto settings = writers.writer("WriteSetup");
    // The first writer is wrapped to note the error text before each settings write. The first
    // note is empty, because nothing has failed yet. The second holds the data file's failure,
    // which the successful password write in between has not wiped out.
    runFinalWrites(writers.state,
                   {[&] {
                        errorAtSettingsWrite.push_back(writers.state.persistentError);
                        return settings();
                    },
                    writers.writer("WriteDataFile"), writers.writer("WritePasswordFile"),
                    [](const std::string&) {}});
    EXPECT_THAT(errorAtSettingsWrite,
                ElementsAreArray({"", " Error #61 Disk full In Sub WriteDataFile"}));
}

// How a child process ends, and whether its final writes ran.
enum class Ending { Exit, QuickExit, DisarmedExit, ReturnFromMain };

// Runs one way of ending in a child process, since exit() would otherwise end the test program
// itself. The parent judges by the marker file alone and does not look at the exit status.
bool writesRanWhenTheChildEnds(Ending ending, const std::string& marker) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The temporary stream is closed at the end of the statement, so the marker is complete
        // before the process goes.
        FinalWritesAtExit atExit([&] { std::ofstream(marker) << "written"; });
        switch (ending) {
            case Ending::Exit:
                // exit() does not destroy local objects, so atExit is still there and armed when
                // the hooks run.
                std::exit(1);  // as Qt and Xlib do when the X connection breaks
            case Ending::QuickExit:
                std::_Exit(0);  // Exit and "/X": whatever was to be written is written
            case Ending::DisarmedExit:
                // The hook still runs at exit but must now write nothing, as after the regular
                // writes.
                atExit.disarm();
                std::exit(0);
            case Ending::ReturnFromMain:
                break;
        }
        // The object has gone by the time exit() runs the hooks.
    }
    // Tested a second time, outside the block, so that atExit is destroyed before exit() runs. The
    // child must also end here, or it would return into the test and carry on as a second test
    // run.
    if (child == 0) std::exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Looked at only after waitpid, when the child has ended and can no longer write.
    return std::filesystem::exists(marker);
}

TEST(FinalWritesAtExit, RunOnlyWhenExitComesBeforeTheRegularWrites) {
    struct Case {
        const char* name;
        Ending ending;
        bool written;
    };
    const Case cases[] = {
        {"exit() while armed", Ending::Exit, true},
        {"ended at once", Ending::QuickExit, false},
        {"disarmed after the regular writes", Ending::DisarmedExit, false},
        {"the object has gone", Ending::ReturnFromMain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that a marker left by one child is not taken for the
        // next one's.
        testing::TempDir dir;
        EXPECT_EQ(writesRanWhenTheChildEnds(c.ending, dir.path("marker")), c.written);
    }
}

}  // namespace
}  // namespace zelvaret
