/*
 * Checks which steps a program ending runs, and in which order, without writing a file or ending a
 * process. RecordedEnding gives ProgramEnd callbacks that only append a name to a list, and each
 * test compares that list with the expected one. The outcome depends on the kind of ending, on
 * whether mainWindowLoaded was called first, and on whether an earlier ending already took place.
 * Writers can be told to fail, which shows what is still attempted after a failure.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/ProgramEnd.h"

namespace zelvaret {
namespace {

using Steps = std::vector<std::string>;

// Records every step in order; the writers fail as they are told to and
// report as the real ones do (the failure becomes the persistent error text).
struct RecordedEnding {
    // The callbacks below capture this, so the object has to stay where it was built; the tests
    // make a fresh local one for each case. The end member comes last because members are built in
    // the order of declaration, and it is given state and callbacks that use the members above it.
    AppState state;
    std::map<std::string, int> failuresLeft;  // writer -> how many of its calls fail
    Steps steps;
    ProgramEnd end{state,
                   EndingSteps{
                       {writer("WriteSetup"), writer("WriteDataFile"), writer("WritePasswordFile"),
                        [this](const std::string& text) { steps.push_back("tell" + text); }},
                       [this] { steps.push_back("stop tick"); },
                       [this] { steps.push_back("end loop"); },
                       [this] { steps.push_back("end process"); },
                   }};

    std::function<Status()> writer(const std::string& name) {
        return [this, name]() -> Status {
            steps.push_back(name);
            // The index operator adds a missing name with 0, so a writer that no case mentions
            // succeeds.
            if (failuresLeft[name] > 0) {
                // Counting down lets a later call of the same writer succeed: with a count of 1,
                // the first WriteSetup fails and a second one would not.
                --failuresLeft[name];
                // The text begins with a blank, which is why the expected steps read "tell Error
                // #61" although the callback joins "tell" and the text directly.
                state.persistentError = " Error #61 Disk full In Sub " + name;
                return Error{61, "Disk full"};
            }
            return Status::success();
        };
    }
};

// The full set of writes when nothing fails, in the order required; the settings come first.
const Steps kWrites = {"WriteSetup", "WriteDataFile", "WritePasswordFile"};

// Joins step lists, so that the expected order can be built from kWrites and the steps around it.
Steps concat(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ProgramEnd, EachEndingWritesWhatItMustOnceTheMainWindowHasLoaded) {
    struct Case {
        const char* name;
        Ending ending;
        std::map<std::string, int> failures;
        Steps steps;
    };
    // A failure does not stop the remaining writes. The user is told at once, the password file is
    // still written, and WriteSetup then runs a second time, now that the persistent error text
    // has been set.
    const Steps dataFails = {"WriteSetup", "WriteDataFile",
                             "tell Error #61 Disk full In Sub WriteDataFile", "WritePasswordFile",
                             "WriteSetup"};
    // When the settings themselves fail there is no second attempt at them.
    const Steps settingsFail = {"WriteSetup", "tell Error #61 Disk full In Sub WriteSetup",
                                "WriteDataFile", "WritePasswordFile"};
    const Steps passwordsFail = {"WriteSetup", "WriteDataFile", "WritePasswordFile",
                                 "tell Error #61 Disk full In Sub WritePasswordFile", "WriteSetup"};
    // Only SessionEnds both stops the tick before writing and ends the process afterwards.
    // ConnectionLost and SessionSave write but do neither, and TimedExit ends the process without
    // writing anything.
    const Case cases[] = {
        // The start-up writes after the loop's end (runMain): nothing here.
        {"last window closed", Ending::LastWindowClosed, {}, {"stop tick"}},
        {"last window closed, a write would fail",
         Ending::LastWindowClosed,
         {{"WriteDataFile", 1}},
         {"stop tick"}},

        {"session ends",
         Ending::SessionEnds,
         {},
         concat({{"stop tick"}, kWrites, {"end process"}})},
        {"session ends, the settings fail",
         Ending::SessionEnds,
         {{"WriteSetup", 1}},
         concat({{"stop tick"}, settingsFail, {"end process"}})},
        {"session ends, the data file fails",
         Ending::SessionEnds,
         {{"WriteDataFile", 1}},
         concat({{"stop tick"}, dataFails, {"end process"}})},
        {"session ends, the password settings fail",
         Ending::SessionEnds,
         {{"WritePasswordFile", 1}},
         concat({{"stop tick"}, passwordsFail, {"end process"}})},

        {"connection lost", Ending::ConnectionLost, {}, kWrites},
        {"connection lost, the data file fails",
         Ending::ConnectionLost,
         {{"WriteDataFile", 1}},
         dataFails},

        {"session save", Ending::SessionSave, {}, kWrites},
        {"session save, the data file fails",
         Ending::SessionSave,
         {{"WriteDataFile", 1}},
         dataFails},

        {"timed exit", Ending::TimedExit, {}, {"end process"}},
        {"timed exit, a write would fail", Ending::TimedExit, {{"WriteSetup", 1}}, {"end process"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedEnding r;
        r.failuresLeft = c.failures;
        // This call must come before the ending; without it the writing endings behave as in the
        // next test.
        r.end.mainWindowLoaded();
        r.end.end(c.ending);
        EXPECT_EQ(r.steps, c.steps);
    }
}

// LastWindowClosed and TimedExit act as they do after loading, but the endings that would write do
// not: SessionEnds only ends the loop, and ConnectionLost and SessionSave leave no step at all.
TEST(ProgramEnd, BeforeTheMainWindowHasLoadedNothingIsWritten) {
    struct Case {
        Ending ending;
        Steps steps;
    };
    const Case cases[] = {
        // The start-up finishes its steps, its own final writes among them.
        {Ending::SessionEnds, {"end loop"}},
        {Ending::ConnectionLost, {}},
        {Ending::SessionSave, {}},
        {Ending::LastWindowClosed, {"stop tick"}},
        {Ending::TimedExit, {"end process"}},
    };
    for (const Case& c : cases) {
        // These cases have no name, so the trace shows the number of the enumerator.
        SCOPED_TRACE(static_cast<int>(c.ending));
        RecordedEnding r;
        r.end.end(c.ending);
        EXPECT_EQ(r.steps, c.steps);
    }
}

// Once the program has ended one way, an exit() or a late signal writes
// nothing more: the files are written once.
TEST(ProgramEnd, AfterAnEndingTheFilesAreNotWrittenAgain) {
    struct Case {
        const char* name;
        Ending first;
        Steps firstSteps;
    };
    const Case cases[] = {
        {"session ends", Ending::SessionEnds, concat({{"stop tick"}, kWrites, {"end process"}})},
        {"connection lost", Ending::ConnectionLost, kWrites},
        {"last window closed", Ending::LastWindowClosed, {"stop tick"}},
        {"timed exit", Ending::TimedExit, {"end process"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedEnding r;
        r.end.mainWindowLoaded();
        r.end.end(c.first);
        EXPECT_EQ(r.steps, c.firstSteps);
        // The list is emptied so that the next checks see only what the later endings add.
        r.steps.clear();
        r.end.end(Ending::ConnectionLost);
        r.end.end(Ending::SessionSave);
        // The message is built only when the check fails, that is when the list has an entry, so
        // front() is not called on an empty vector.
        EXPECT_TRUE(r.steps.empty()) << r.steps.front();
        // A signal during the start-up's own final writes only ends the loop.
        r.end.end(Ending::SessionEnds);
        EXPECT_EQ(r.steps, Steps{"end loop"});
    }
}

// SessionSave does not count as an ending: two saves and the final SessionEnds give three full
// sets of writes. If a save set the same mark as an ending, the data changed after it would be
// lost.
TEST(ProgramEnd, ASessionSaveLeavesTheProgramRunningAndWritingAtItsEnd) {
    RecordedEnding r;
    r.end.mainWindowLoaded();
    r.end.end(Ending::SessionSave);
    r.end.end(Ending::SessionSave);
    r.end.end(Ending::SessionEnds);
    EXPECT_EQ(r.steps, concat({kWrites, kWrites, {"stop tick"}, kWrites, {"end process"}}));
}

}  // namespace
}  // namespace zelvaret
