/*
 * Puts task records through TaskRunner on a simulated desktop, host and clock, and compares what
 * each run leaves behind: log lines, status and error lines, typed keys, opened panels and session
 * exits. A test adds a "Task" record, hands its row to run(), and then reads the results from the
 * shared fixture. That state lasts for the whole test, so loops over several cases clear the
 * records, the log file or the counters that the next case compares. The log is compared as a
 * complete list of lines, so an extra or missing line fails a test as surely as a wrong one. The
 * table of applet commands is checked without the runner.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ControlPanelApplet.h"
#include "engine/TaskRunner.h"

namespace zelvaret::testing {
namespace {

class TaskRunnerTest : public EngineFixture {
  protected:
    // The runner is given no row of its own: it takes the task from state.runRow, which must be
    // set before run(). Each call builds a new TaskRunner, so whatever carries over from one call
    // to the next lives in the fixture.
    void run(int row) {
        state.runRow = row;
        TaskRunner(context).run();
    }

    // The title is longer than the "Notepad" that most records name, so finding this window takes
    // a match on part of the title.
    WindowId openNotepad() {
        WindowSpec spec;
        spec.title = "Untitled - Notepad";
        spec.process = desktop.addProcess("/usr/bin/notepad");
        return desktop.addWindow(spec);
    }

    // Returns the row to pass to run(). Leaving out the delay stores an empty KeyDelay, which
    // counts as one second and not as none.
    int sendKeyRecord(const std::string& target, const std::string& keys,
                      const std::string& delay = "") {
        return addRecord("Task", {{field::Description, "Type notes"},
                                  {field::TaskFunction, "SendKey"},
                                  {field::TargetWindow, target},
                                  {field::Keystrokes, keys},
                                  {field::KeyDelay, delay}});
    }

    // First log line of a run that starts before the fixture clock has moved on a second. A test
    // that lets time pass before a run can't compare with it.
    const std::string header = stamp("09:00:00") + " (Type notes)";
};

// The second window makes the choice matter: the keys must reach the window whose title holds
// "Notepad". The log shows both names, the text from the record in the Activate line and the full
// title found in the Send line. The status line is set for the run and blanked at its end.
TEST_F(TaskRunnerTest, SendKeyFindsTheWindowByAPartOfItsTitle) {
    WindowId notepad = openNotepad();
    WindowSpec other;
    other.title = "Other";
    desktop.addWindow(other);
    run(sendKeyRecord("Notepad", "abc"));
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Activate: Notepad",
                                        "Send: abc to Untitled - Notepad", "End Log", ""}));
    EXPECT_EQ(desktop.keysTypedInto(notepad), std::vector<KeySequence>{keysOf("abc")});
    EXPECT_EQ(host.statusLines, (std::vector<std::string>{"Currently running (Type notes)", ""}));
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(TaskRunnerTest, SendKeyWaitsItsDelayEvenForOne) {
    openNotepad();
    // An empty delay gives the same 1000 ms as "1", while "0" really means no wait.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"0", 0}, {"1", 1000}, {"", 1000}, {"3", 3000}};
    for (const auto& [delay, elapsed] : cases) {
        SCOPED_TRACE(delay);
        records.clear();
        int row = sendKeyRecord("Untitled - Notepad", "x", delay);
        // The clock runs on from case to case, so only the difference counts. The last case, for
        // example, starts at 2000 ms after the two waits of one second and ends at 5000, which
        // gives its 3000.
        std::int64_t start = time.elapsedMilliseconds();
        run(row);
        EXPECT_EQ(time.elapsedMilliseconds() - start, elapsed);
    }
}

TEST_F(TaskRunnerTest, SendKeyRefusesWhatItCannotSend) {
    openNotepad();
    struct RefusalCase {
        const char* target;
        const char* keys;
        const char* message;
    };
    // Empty keys and an empty target have messages of their own. "Zelvaret" is answered like an
    // empty target and not with "not found", although no window of that title is open, so the name
    // is turned down before any lookup. "Calculator" is a usable name that matches no window.
    const RefusalCase cases[] = {
        {"Notepad", "", "Error in Type notes.  No keystrokes specified to send."},
        {"", "abc", "Error in Type notes.  No window named to send keystrokes to."},
        {"Zelvaret", "abc", "Error in Type notes.  No window named to send keystrokes to."},
        {"Calculator", "abc", "Error in Type notes.  Window \"Calculator\" not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        records.clear();
        int row = sendKeyRecord(c.target, c.keys);
        // The log grows from run to run. Without removing it, the second case would also find the
        // lines of the first.
        std::filesystem::remove(log.path());
        run(row);
        // The header still reads 09:00:00 in the fourth case, so a refusal must not spend the
        // delay of one second that these records carry.
        EXPECT_EQ(logLines(), (std::vector<std::string>{header, c.message, "End Log", ""}));
        EXPECT_EQ(host.errorLines.back(), c.message);
        EXPECT_EQ(state.persistentError, c.message);
    }
    // Checked once after the loop, for all four cases together: Notepad was open the whole time
    // and must have received nothing.
    EXPECT_TRUE(desktop.typedKeys().empty());
}

TEST_F(TaskRunnerTest, RejectedKeysAreReportedAndLogged) {
    WindowId notepad = openNotepad();
    // Commas split the keys into parts that are sent one by one: "{NOVERIFYP}", then "a". The
    // comma at the end adds no third, empty part. The rejected first part is reported right after
    // its own Send line and doesn't stop the second, so Notepad still gets "a".
    run(sendKeyRecord("Notepad", "{NOVERIFYP},a,", "0"));
    const std::string failure =
        " Error in Type notes keystrokes, possibly illegal character usage.";
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Activate: Notepad",
                                        "Send: {NOVERIFYP} to & Untitled - Notepad", failure,
                                        "Send: a to & Untitled - Notepad", "End Log", ""}));
    EXPECT_EQ(host.errorLines, std::vector<std::string>{failure});
    EXPECT_EQ(desktop.keysTypedInto(notepad), std::vector<KeySequence>{keysOf("a")});
}

TEST(ControlPanelApplet, BuildsTheAppletCommand) {
    // Each row holds name, tab, command, file and tab number, where -1 stands for no tab. "2" is
    // appended as ",,2"; "Default" and the two-digit "21" add nothing; an empty tab leaves the two
    // commas with no number after them. Names are matched with their case, so "display properties"
    // finds no file and gives the bare command, just as "Control Panel" does.
    const std::tuple<const char*, const char*, const char*, const char*, int> cases[] = {
        {"Display Properties", "2", "rundll32.exe shell32.dll,Control_RunDLL Desk.cpl,,2",
         "Desk.cpl", 2},
        {"Display Properties", "Default", "rundll32.exe shell32.dll,Control_RunDLL Desk.cpl",
         "Desk.cpl", -1},
        {"Mouse Properties", "", "rundll32.exe shell32.dll,Control_RunDLL Main.cpl,,", "Main.cpl",
         -1},
        {"Mouse Properties", "21", "rundll32.exe shell32.dll,Control_RunDLL Main.cpl", "Main.cpl",
         -1},
        {"Control Panel", "Default", "rundll32.exe shell32.dll,Control_RunDLL", "", -1},
        {"display properties", "Default", "rundll32.exe shell32.dll,Control_RunDLL", "", -1},
        {"Add/Remove Programs", "0", "rundll32.exe shell32.dll,Control_RunDLL Appwiz.cpl,,0",
         "Appwiz.cpl", 0},
    };
    for (const auto& [name, tab, command, file, tabNumber] : cases) {
        EXPECT_EQ(appletCommand(name, tab), command) << name << " " << tab;
        EXPECT_EQ(appletFileFor(name), file) << name;
        EXPECT_EQ(appletTab(tab), tabNumber) << tab;
    }
}

// For RunCPLA the KeyDelay field holds the tab to open, not a wait. The "2" here must arrive as
// tab 2, while the pause before the keys stays at 1000 ms.
TEST_F(TaskRunnerTest, RunCplaOpensThePanelAndSendsItsKeysAfterASecond) {
    // The panel's window is titled "Display Settings", unlike the task argument "Display
    // Properties". The keys must go to the window that really opened, as the Activate line shows.
    desktop.scriptSettingsPanel("Desk.cpl", std::nullopt, "Display Settings");
    int row = addRecord("Task", {{field::Description, "Type notes"},
                                 {field::TaskFunction, "RunCPLA"},
                                 {field::TaskArgument, "Display Properties"},
                                 {field::KeyDelay, "2"},
                                 {field::Keystrokes, "{TAB}"}});
    run(row);
    // Stops the test here if no panel was opened, because the next lines index the first call.
    ASSERT_EQ(desktop.settingsPanelCalls().size(), 1u);
    EXPECT_EQ(desktop.settingsPanelCalls()[0].applet, "Desk.cpl");
    EXPECT_EQ(desktop.settingsPanelCalls()[0].tab, 2);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              header, "Running Display Properties", "Activate: Display Settings",
                              "Send: {TAB} to Display Settings", "End Log", ""}));
    EXPECT_EQ(time.elapsedMilliseconds(), 1000);
    EXPECT_EQ(desktop.keysTypedInto(desktop.findWindowByTitle("Display Settings")),
              std::vector<KeySequence>{keysOf("{TAB}")});
    // Whatever handle the run received for the opened panel must be released by the time it ends.
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

// With no keystrokes the run ends after the Running line: there is no Activate line and nothing is
// typed. "Default" reaches the desktop as tab -1.
TEST_F(TaskRunnerTest, RunCplaWithoutKeysOnlyOpensThePanel) {
    desktop.scriptSettingsPanel("Main.cpl", std::nullopt, "Mouse");
    int row = addRecord("Task", {{field::Description, "Type notes"},
                                 {field::TaskFunction, "RunCPLA"},
                                 {field::TaskArgument, "Mouse Properties"},
                                 {field::KeyDelay, "Default"}});
    run(row);
    EXPECT_EQ(desktop.settingsPanelCalls().at(0).tab, -1);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Running Mouse Properties", "End Log", ""}));
    EXPECT_TRUE(desktop.typedKeys().empty());
}

// The desktop fails the start with code 53, which becomes the "not found" message. That message is
// logged before "Unable to run", and no Running line appears, since that one is for a panel that
// did open. The keystroke "x" leaves no Send line either.
TEST_F(TaskRunnerTest, APanelThatCannotOpenIsReportedAndLogged) {
    desktop.scriptSettingsPanel("Modem.cpl", 53);
    int row = addRecord("Task", {{field::Description, "Type notes"},
                                 {field::TaskFunction, "RunCPLA"},
                                 {field::TaskArgument, "Modem Properties"},
                                 {field::Keystrokes, "x"}});
    run(row);
    const std::string failure = " Error in Type notes loading, specified program not found.";
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              header, failure, "Unable to run Modem Properties", "End Log", ""}));
    EXPECT_EQ(host.errorLines, std::vector<std::string>{failure});
}

TEST_F(TaskRunnerTest, ExitWinEndsTheSessionInItsMode) {
    const std::pair<const char*, SessionExit> cases[] = {
        {"Log Off Windows", SessionExit::LogOff},
        {"Shut Down Windows", SessionExit::ShutDown},
        {"Reboot Windows", SessionExit::Reboot},
        {"Power Off System", SessionExit::PowerOff},
    };
    for (const auto& [mode, how] : cases) {
        SCOPED_TRACE(mode);
        records.clear();
        int row = addRecord("Task", {{field::Description, "Type notes"},
                                     {field::TaskFunction, "ExitWin"},
                                     {field::TaskArgument, mode}});
        std::filesystem::remove(log.path());
        run(row);
        ASSERT_FALSE(desktop.sessionExits().empty());
        // The simulated desktop only records the exit and the loop goes on, so the newest entry
        // belongs to this case.
        EXPECT_EQ(desktop.sessionExits().back(), how);
        EXPECT_EQ(logLines(), (std::vector<std::string>{header, "Exiting Windows", "End Log", ""}));
    }
    // Ending the Windows session is asked of the desktop; the host is not told to end the program
    // as well.
    EXPECT_EQ(host.endProgramCalls, 0);
}

// With keepLog at 0 the header, "Exiting Windows" and "End Log" lines all disappear, but the
// refusal is written regardless. It is therefore the only line in the log.
TEST_F(TaskRunnerTest, ARefusedSessionExitIsLoggedEvenWithLoggingOff) {
    desktop.setSessionExitRefused(true);
    state.settings.keepLog = 0;
    int row = addRecord(
        "Task", {{field::TaskFunction, "ExitWin"}, {field::TaskArgument, "Shut Down Windows"}});
    run(row);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Unable to Exit Windows"});
}

// Modes are matched with their case, so "exit zelvaret" is not "Exit Zelvaret". An unknown mode
// leaves the run at once: no "End Log" is written and the status line keeps its running text.
TEST_F(TaskRunnerTest, AnUnknownExitModeEndsTheRunAtOnce) {
    int row = addRecord("Task", {{field::Description, "Type notes"},
                                 {field::TaskFunction, "ExitWin"},
                                 {field::TaskArgument, "exit zelvaret"}});
    run(row);
    EXPECT_EQ(logLines(), std::vector<std::string>{header});
    EXPECT_EQ(host.statusLines.back(), "Currently running (Type notes)");
    EXPECT_TRUE(desktop.sessionExits().empty());
    EXPECT_EQ(host.endProgramCalls, 0);
}

// "sendkey" differs from "SendKey" in case and matches no function. Unlike an unknown exit mode,
// this run still reaches its normal end, with the log group closed and the status line blanked.
TEST_F(TaskRunnerTest, AnUnknownFunctionOnlyLogsItsGroup) {
    int row =
        addRecord("Task", {{field::Description, "Type notes"}, {field::TaskFunction, "sendkey"}});
    run(row);
    EXPECT_EQ(logLines(), (std::vector<std::string>{header, "End Log", ""}));
    EXPECT_EQ(host.statusLines.back(), "");
}

class ExitZelvaretTest : public TaskRunnerTest {
  protected:
    ExitZelvaretTest() {
        row = addRecord("Task", {{field::Description, "Type notes"},
                                 {field::TaskFunction, "ExitWin"},
                                 {field::TaskArgument, "Exit Zelvaret"}});
        state.dataFileDir = dir.dir();
        state.dataFileName = "Event.dat";
    }
    bool dataFileWritten() const { return std::filesystem::exists(dir.path("Event.dat")); }
    std::vector<std::string> exitLines() const {
        return {header, "Exiting Zelvaret", "End Log", ""};
    }
    int row = 0;
};

TEST_F(ExitZelvaretTest, WithoutChangesItEndsAtOnce) {
    run(row);
    EXPECT_EQ(logLines(), exitLines());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.endProgramCalls, 1);
    EXPECT_FALSE(dataFileWritten());
}

TEST_F(ExitZelvaretTest, UnsavedChangesAreOfferedForSaving) {
    struct AnswerCase {
        Answer answer;
        bool ends;
        bool written;
    };
    // Yes has to come last. The file it writes is not removed between cases, so a later case that
    // expects no file would find this one.
    const AnswerCase cases[] = {
        {Answer::Cancel, false, false}, {Answer::No, true, false}, {Answer::Yes, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Set again for each case, because a successful save may have cleared it and the question
        // is asked only about unsaved changes.
        state.dataChanged = true;
        host.threeWayAnswers.push_back(c.answer);
        host.endProgramCalls = 0;
        run(row);
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_EQ(host.questions[0].title, "Unsaved Data");
        EXPECT_EQ(host.questions[0].text,
                  "Your data file has changed since your last save!  Do you want Zelvaret to "
                  "save changes before exiting?");
        // Keeps the count at one question for the next run.
        host.questions.clear();
        EXPECT_EQ(host.endProgramCalls, c.ends ? 1 : 0);
        EXPECT_EQ(dataFileWritten(), c.written);
        // Cancel breaks off the run before the status line is blanked, as an unknown mode does.
        if (!c.ends) EXPECT_EQ(host.statusLines.back(), "Currently running (Type notes)");
    }
}

// Answering Yes is not enough to end the program: the save must also succeed. After the failure
// dataChanged stays set, so the changes still count as unsaved and the next exit would ask again.
TEST_F(ExitZelvaretTest, AFailedSaveKeepsTheProgramRunning) {
    state.dataChanged = true;
    state.dataFileUnreadable = true;  // the writer refuses to replace it
    host.threeWayAnswers.push_back(Answer::Yes);
    run(row);
    EXPECT_EQ(host.endProgramCalls, 0);
    EXPECT_FALSE(host.errorLines.empty());
    EXPECT_TRUE(state.dataChanged);
}

}  // namespace
}  // namespace zelvaret::testing
