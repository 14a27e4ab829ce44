/*
 * Runs single Event records through EventRunner and compares what they leave behind: log lines,
 * error lines, start calls, typed keys and termination queue entries. A test scripts the desktop
 * first, adds a record, then runs its row, because the runner finds its record through
 * state.runRow. Time is simulated, so waits inside a run cost nothing real but show up in the
 * log's times and in the queue's end times. The last test builds a separate engine for each case,
 * so that windows left by one case cannot be in front in the next.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RenumberedPids.h"
#include "engine/EventRunner.h"

namespace zelvaret::testing {
namespace {

class EventRunnerTest : public EngineFixture {
  protected:
    // A program that opens its window "Editor" at once.
    void scriptEditor(ProgramScript script = {}) {
        // Only a script without a title gets the default, so a test can pass its own title and
        // still use this helper.
        if (!script.windowTitle) script.windowTitle = "Editor";
        desktop.scriptProgram("/opt/app/editor", script);
    }

    // The extra fields are set after the row is added, so they override the defaults: a
    // MaxRunMinutes of "2" replaces the "00" that means no limit. They reach only the table, not
    // the records vector, and the next addRecord reloads the table from that vector. Run a row
    // before adding another one, or its extra fields are lost.
    int editorRecord(std::initializer_list<std::pair<int, std::string>> extra = {}) {
        int row = addRecord("Event", {{field::Description, "Nightly backup"},
                                      {field::ProgramDir, "/opt/app"},
                                      {field::ProgramFile, "editor"},
                                      {field::CommandLine, "--new"},
                                      {field::MaxRunMinutes, "00"}});
        for (const auto& [number, value] : extra) state.table.setField(row, number, value);
        return row;
    }

    void run(int row) {
        state.runRow = row;
        EventRunner(context, queue).run();
    }

    // A queue entry keeps one handle open until it is cleared or closed, so after a run the open
    // handles must equal the entries in use. One more is a leak, one fewer a handle released too
    // early. Errors the desktop noted about handles fail the test too.
    void expectEveryHandleReleasedOrQueued() {
        EXPECT_EQ(desktop.openHandleCount(), queue.countInUse());
        for (const auto& e : desktop.handleErrors()) ADD_FAILURE() << e.what;
    }

    // The first log line of a run that starts at 09:00:00. Tests that run later in the simulated
    // day build it again from the clock.
    std::string header = stamp("09:00:00") + " (Nightly backup)";
};

// The full path of a run: start, activate, send the keys, set the timer. The timer line reads
// 09:00:02 because it is written after the keys, and the two pieces ending in a comma take two
// seconds together; a lone "x" in later tests takes none.
TEST_F(EventRunnerTest, ARunWithKeystrokesAndATimeLimitIsQueued) {
    scriptEditor();
    int row = editorRecord({{field::Keystrokes, "abc,{ENTER},"}, {field::MaxRunMinutes, "2"}});
    run(row);

    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Opened: /opt/app/editor --new", "Activate: Editor",
                                        "Sending keystrokes", "Send: abc to Editor",
                                        "Send: {ENTER} to Editor",
                                        "Event timer set (120 seconds) at 09:00:02", ""}));
    ASSERT_EQ(desktop.startCalls().size(), 1u);
    EXPECT_EQ(desktop.startCalls()[0].commandLine, "/opt/app/editor --new");
    EXPECT_EQ(desktop.startCalls()[0].showCode, 1);
    // The record was added with "/opt/app"; the run writes the directory back to the table with
    // its closing slash.
    EXPECT_EQ(state.table.field(row, field::ProgramDir), "/opt/app/");
    WindowId editor = desktop.findWindowByTitle("Editor");
    EXPECT_EQ(desktop.keysTypedInto(editor),
              (std::vector<KeySequence>{keysOf("abc"), keysOf("{ENTER}")}));
    // Entries are numbered from 1. The end time is in seconds since midnight and counts from the
    // moment the timer is set, not from the program's start: 32400 + 2 + 120 = 32522.
    ASSERT_EQ(queue.countInUse(), 1);
    EXPECT_EQ(queue.entry(1).row, row);
    EXPECT_EQ(queue.entry(1).window, editor);
    EXPECT_EQ(queue.entry(1).programText, "/opt/app/editor --new");
    EXPECT_EQ(queue.entry(1).nameTag, " (Nightly backup)");
    EXPECT_EQ(queue.entry(1).endTime, 9 * 3600 + 2 + 120);
    EXPECT_TRUE(state.queueActive);
    EXPECT_EQ(host.statusLines.front(), "Currently running (Nightly backup)");
    EXPECT_EQ(host.statusLines.back(), "");
    EXPECT_TRUE(host.errorLines.empty());
    expectEveryHandleReleasedOrQueued();
}

TEST_F(EventRunnerTest, TheTimeLimitDefaultsToAMinuteAndZeroMeansNone) {
    scriptEditor();
    int row = editorRecord({{field::MaxRunMinutes, ""}});
    run(row);
    EXPECT_EQ(logLines().at(2), "Event timer set (60 seconds) at 09:00:00");
    // Without this the first run's entry would still be in the queue, and the count of 0 expected
    // after the second run would fail.
    queue.clearAll();

    state.table.setField(row, field::MaxRunMinutes, "00");
    run(row);
    EXPECT_EQ(logLines().at(6), "End Event");
    EXPECT_EQ(queue.countInUse(), 0);
    expectEveryHandleReleasedOrQueued();
}

// A window that can't be found is no reason to skip the program. The same message goes to the log,
// the host's error line and state.persistentError, and the start follows in the same run.
TEST_F(EventRunnerTest, AMissingWindowToCloseIsReportedAndTheProgramStillStarts) {
    scriptEditor();
    int row = editorRecord({{field::CloseWindowTitle, "Old report"}});
    run(row);
    const std::string message = "Error in Nightly backup.  Window \"Old report\" not found.";
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              header, message, "Opened: /opt/app/editor --new", "End Event", ""}));
    EXPECT_EQ(host.errorLines, std::vector<std::string>{message});
    EXPECT_EQ(state.persistentError, message);
    EXPECT_EQ(desktop.startCalls().size(), 1u);
}

// With an empty description the messages fall back to the row number, here 0 for the first record.
// The record names no program or document either, so the run also reports that there is nothing to
// run.
TEST_F(EventRunnerTest, AWindowWithoutDescriptionIsNamedByItsRow) {
    int row = addRecord("Event", {{field::CloseWindowTitle, "Gone"}, {field::MaxRunMinutes, "00"}});
    run(row);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{stamp("09:00:00") + " (Event #0)",
                                        "Error in Event #0.  Window \"Gone\" not found.",
                                        "Nothing specified to run", "End Event", ""}));
}

// One way a window may react to the request to close. exitKeysSent tells whether any key was typed
// during the run, and line is the one log line that reports the result.
struct CloseCase {
    const char* name;
    CloseReaction reaction;
    const char* exitKeys;
    bool exitKeysSent;
    const char* line;
};

TEST_F(EventRunnerTest, TheNamedWindowIsAskedToCloseAndItsQuestionAnswered) {
    CloseReaction asks{CloseReaction::Kind::AskFirst};
    // The window asks a question and closes on the key n. The exit keystrokes "n" and "n," must
    // both answer it, the second being the comma-separated form.
    asks.answerKeys = keysOf("n");
    const CloseCase cases[] = {
        {"closes at once", {CloseReaction::Kind::CloseAtOnce}, "n", false, "closed: Report"},
        {"asks, answered whole", asks, "n", true, "closed: Report"},
        {"asks, answered in pieces", asks, "n,", true, "closed: Report"},
        {"refuses", {CloseReaction::Kind::Refuse}, "n", true, "Can't close: Report"},
        {"request fails", {CloseReaction::Kind::RequestFails}, "x", true, "Can't close: Report"},
    };
    // A window that closes at once gets no exit keys. In the other cases they are sent, even when
    // the request itself fails, and whether the window is then gone decides between "closed" and
    // "Can't close".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSpec spec;
        spec.title = "Report";
        // The window starts minimized, and both the request and the answer must still reach it.
        spec.minimized = true;
        spec.onClose = c.reaction;
        WindowId report = desktop.addWindow(spec);
        std::size_t typedBefore = desktop.typedKeys().size();
        // Emptying the records makes the new one row 0 again, and removing the log leaves only
        // this case's lines to compare. The header is rebuilt because the clock is shared by the
        // cases and may have moved on.
        records.clear();
        int row = addRecord("Event", {{field::Description, "Nightly backup"},
                                      {field::CloseWindowTitle, "Report"},
                                      {field::ExitKeystrokes, c.exitKeys},
                                      {field::MaxRunMinutes, "00"}});
        std::filesystem::remove(log.path());
        header = stamp(DateTimeText::hhmmss(time.now())) + " (Nightly backup)";
        run(row);
        EXPECT_EQ(logLines(), (std::vector<std::string>{header, c.line, "Nothing specified to run",
                                                        "End Event", ""}));
        EXPECT_EQ(desktop.typedKeys().size() > typedBefore, c.exitKeysSent);
        // A window that refused is still open. It has the same title as the next case's window, so
        // it must go before that one is looked up by title.
        if (desktop.windowExists(report)) desktop.closeWindow(report);
    }
}

// The delay is kept in seconds as text. The elapsed time of the whole run equals the delay, since
// starting the editor and typing a lone "x" take no simulated time.
TEST_F(EventRunnerTest, TheKeyDelayWaitsWhileTheWindowExists) {
    struct DelayCase {
        const char* delay;
        std::int64_t windowClosesAfterMs;  // 0: stays
        std::int64_t elapsedMs;
    };
    // "01" and an empty delay wait not at all, while "02" waits its full two seconds. With "5" the
    // program ends after 1500 ms; the wait notices this at 2000 ms and stops there instead of
    // running to 5000.
    const DelayCase cases[] = {{"01", 0, 0}, {"02", 0, 2000}, {"5", 1500, 2000}, {"", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        ProgramScript script;
        script.windowTitle = "Editor";
        // The scripted program ends at this time and its window goes with it, which is what cuts
        // the delay short.
        if (c.windowClosesAfterMs != 0) script.exitAfterMilliseconds = c.windowClosesAfterMs;
        desktop.scriptProgram("/opt/app/editor", script);
        records.clear();
        int row = editorRecord({{field::Keystrokes, "x"}, {field::KeyDelay, c.delay}});
        std::int64_t start = time.elapsedMilliseconds();
        run(row);
        EXPECT_EQ(time.elapsedMilliseconds() - start, c.elapsedMs);
    }
}

// The program ends at 1.5 seconds, inside the three-second key delay, and the run finds this at
// 09:00:02. No keys are sent and no timer is set, although the record allows five minutes: there
// is nothing left for the queue to close.
TEST_F(EventRunnerTest, AProgramThatEndsBeforeItsKeysIsNotQueued) {
    ProgramScript script;
    script.windowTitle = "Editor";
    script.exitAfterMilliseconds = 1500;
    scriptEditor(script);
    int row = editorRecord(
        {{field::Keystrokes, "x"}, {field::KeyDelay, "3"}, {field::MaxRunMinutes, "5"}});
    run(row);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Opened: /opt/app/editor --new", "Activate: Editor",
                                        "Program: /opt/app/editor --new ended at 09:00:02",
                                        "End Event", ""}));
    EXPECT_EQ(queue.countInUse(), 0);
    expectEveryHandleReleasedOrQueued();
}

TEST_F(EventRunnerTest, AWindowThatVanishesWhileItsProgramRunsIsStillQueued) {
    // The program closes its first window and opens another one, as a
    // splash screen does; the queue gets the window in front then.
    ProgramScript script;
    script.windowTitle = "Splash";
    // Closing the splash window must not end the program, otherwise this would be the case of a
    // program that ended and nothing would be queued.
    script.exitWhenWindowCloses = false;
    desktop.scriptProgram("/opt/app/editor", script);
    int row = editorRecord({{field::Keystrokes, "a,b,"}, {field::MaxRunMinutes, "1"}});
    // At 1.5 seconds the run is still busy with the two key pieces, so the windows change in the
    // middle of sending. The process is read before the splash window closes, because the new
    // window has to belong to the same program.
    time.scheduleBackground(1500, [this] {
        WindowId splash = desktop.findWindowByTitle("Splash");
        ProcessId pid = desktop.windowProcess(splash);
        desktop.closeWindow(splash);
        WindowSpec main;
        main.title = "Editor";
        main.process = pid;
        desktop.addWindow(main);
    });
    run(row);
    auto lines = logLines();
    // Counted from the end, since the log closes with an empty line: the last three are the key
    // failure, the timer and that empty line. The size check keeps the subtraction from wrapping
    // below zero.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Can't send keys.  Window no longer exists.");
    EXPECT_EQ(lines[lines.size() - 2], "Event timer set (60 seconds) at 09:00:02");
    ASSERT_EQ(queue.countInUse(), 1);
    EXPECT_EQ(queue.entry(1).window, desktop.findWindowByTitle("Editor"));
    expectEveryHandleReleasedOrQueued();
}

// With no program there is neither a window title nor a program text, so the log shows "Activate:
// " with nothing after it and "Program:  ended" with two spaces. The keystrokes are dropped
// instead of going to whatever window is in front.
TEST_F(EventRunnerTest, NothingToRunIsReportedAndTheKeysFindNoWindow) {
    int row = addRecord("Event", {{field::Description, "Nightly backup"},
                                  {field::Keystrokes, "abc"},
                                  {field::MaxRunMinutes, "00"}});
    run(row);
    EXPECT_EQ(logLines(), (std::vector<std::string>{header, "Nothing specified to run",
                                                    "Activate: ", "Program:  ended at 09:00:00",
                                                    "End Event", ""}));
    EXPECT_EQ(state.persistentError, "Nothing specified to run");
    EXPECT_TRUE(desktop.typedKeys().empty());
}

// Two failures are tried, a record with nothing to run and a document that can't be opened. With
// keepLog at 0 neither reaches the log, the host's error line or state.persistentError.
TEST_F(EventRunnerTest, NothingIsWrittenOrReportedWhileLoggingIsOff) {
    state.settings.keepLog = 0;
    int row = addRecord("Event", {{field::Keystrokes, "abc"}});
    run(row);
    desktop.scriptDocument("missing.txt", 2);
    int document = addRecord("Event", {{field::CommandLine, "missing.txt"}});
    run(document);
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(host.errorLines.empty());
    EXPECT_EQ(state.persistentError, "");
}

// A document opener's result of 32 or below is a failure code, and 32 itself is tested as the
// upper edge. The record also asks for keystrokes and a five-minute limit, to show that a failed
// start skips both.
TEST_F(EventRunnerTest, AFailedDocumentStartGivesItsReason) {
    struct DocumentCase {
        int code;
        const char* reason;
    };
    const DocumentCase cases[] = {
        {0, "Unknown or Invalid Executable."},
        {11, "Unknown or Invalid Executable."},
        {14, "Unknown or Invalid Executable."},
        {2, "File/Path not found."},
        {3, "File/Path not found."},
        {5, "Sharing or network error."},
        {8, "Insufficient memory."},
        {10, "Program designed for different OS or Windows version."},
        {12, "Program designed for different OS or Windows version."},
        {13, "Program designed for different OS or Windows version."},
        {15, "Program designed for different OS or Windows version."},
        {21, "Program designed for different OS or Windows version."},
        {31, "Hideous unknown error!"},
        {32, "Hideous unknown error!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        desktop.scriptDocument("/home/me/report.odt", c.code);
        records.clear();
        int row = addRecord("Event", {{field::Description, "Nightly backup"},
                                      {field::CommandLine, "/home/me/report.odt"},
                                      {field::Keystrokes, "abc"},
                                      {field::MaxRunMinutes, "5"}});
        std::filesystem::remove(log.path());
        header = stamp(DateTimeText::hhmmss(time.now())) + " (Nightly backup)";
        run(row);
        // The reason is put in brackets after the document: code 5 gives "Could not open
        // /home/me/report.odt (Sharing or network error.)".
        const std::string message =
            "Could not open /home/me/report.odt (" + std::string(c.reason) + ")";
        EXPECT_EQ(logLines(), (std::vector<std::string>{header, message, "End Event", ""}));
        EXPECT_EQ(state.persistentError, message);
    }
    EXPECT_TRUE(desktop.typedKeys().empty());
    EXPECT_EQ(queue.countInUse(), 0);
}

TEST_F(EventRunnerTest, ADocumentIsOpenedInItsWorkingDirectory) {
    ProgramScript viewer;
    viewer.windowTitle = "report.odt - Viewer";
    // 42 is above 32, so the opener counts as successful, yet the number can't be used as a
    // process id. That is why the queue entry below has a window limit but kNoProcess.
    desktop.scriptDocument("/home/me/report.odt", 42, viewer);
    int row = addRecord("Event", {{field::Description, "Nightly backup"},
                                  {field::CommandLine, "/home/me/report.odt"},
                                  {field::WorkingDir, "/home/me/"},
                                  {field::Style, "3"},
                                  {field::MaxRunMinutes, "1"}});
    run(row);
    ASSERT_EQ(desktop.documentCalls().size(), 1u);
    // The directory reaches the opener with its closing slash, unlike a program start, where the
    // slash is taken off.
    EXPECT_EQ(desktop.documentCalls()[0].workingDirectory, "/home/me/");
    EXPECT_EQ(desktop.documentCalls()[0].showCode, 3);
    // The opener's result is no process id: the wait for the window runs its 2 seconds.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Opened: /home/me/report.odt",
                                        "Event timer set (60 seconds) at 09:00:02", ""}));
    ASSERT_EQ(queue.countInUse(), 1);
    EXPECT_EQ(queue.entry(1).process, kNoProcess);
}

// A failed program start gives two error lines: first the text for the failure number, then the
// general "Could not open" line. Number 13 has no text of its own and comes out in the form with
// the number, the message and the routine's name.
TEST_F(EventRunnerTest, AFailedProgramStartShowsTheFailureTableText) {
    struct StartCase {
        int number;
        const char* text;
    };
    const StartCase cases[] = {
        {7, " Error in Nightly backup loading, out of memory."},
        {53, " Error in Nightly backup loading, specified program not found."},
        {75, " Error in Nightly backup loading, path/file access error."},
        {76, " Error in Nightly backup loading, invalid program path."},
        {13, " Error #13 Simulated start failure In Sub DoEvent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        desktop.scriptProgram("/opt/app/editor", ProgramScript{.failWith = c.number});
        records.clear();
        int row = editorRecord({{field::Keystrokes, "abc"}, {field::MaxRunMinutes, "5"}});
        // The error lines pile up over the cases, and the comparison below is for the whole list,
        // so they are emptied before each run.
        host.errorLines.clear();
        std::filesystem::remove(log.path());
        run(row);
        // The brackets stay empty because the reasons belong to a document opener's codes. Only
        // this line goes into the log, directly after the header, and "End Event" follows it
        // without keys or a timer.
        const std::string couldNot = "Could not open /opt/app/editor --new ()";
        EXPECT_EQ(host.errorLines, (std::vector<std::string>{c.text, couldNot}));
        EXPECT_EQ(logLines().at(1), couldNot);
        EXPECT_EQ(logLines().at(2), "End Event");
    }
    EXPECT_TRUE(desktop.typedKeys().empty());
}

// A piece the desktop rejects does not stop the sending: "a" before it and "b" after it are both
// typed. The Send line is written for the rejected piece as well, so that line alone does not
// prove the keys arrived.
TEST_F(EventRunnerTest, RejectedKeystrokesGoToTheErrorLineOnly) {
    scriptEditor();
    int row = editorRecord({{field::Keystrokes, "a,{NOSUCHKEY},b,"}});
    run(row);
    EXPECT_EQ(host.errorLines,
              std::vector<std::string>{
                  " Error in Nightly backup keystrokes, possibly illegal character usage."});
    auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Send: {NOSUCHKEY} to Editor"), 1);
    EXPECT_EQ(desktop.keysTypedInto(desktop.findWindowByTitle("Editor")),
              (std::vector<KeySequence>{keysOf("a"), keysOf("b")}));
}

TEST_F(EventRunnerTest, AProgramStartsInItsWorkingDirectory) {
    scriptEditor();
    std::filesystem::create_directory(dir.path("work"));
    int row = editorRecord({{field::WorkingDir, dir.path("work") + "/"}});
    run(row);
    // A working directory that doesn't exist is passed on as an empty one, and the program is
    // started all the same. The existing directory above is passed without its closing slash.
    int missing = editorRecord({{field::WorkingDir, dir.path("nowhere") + "/"}});
    run(missing);
    ASSERT_EQ(desktop.startCalls().size(), 2u);
    EXPECT_EQ(desktop.startCalls()[0].workingDirectory, dir.path("work"));
    EXPECT_EQ(desktop.startCalls()[1].workingDirectory, "");
}

TEST_F(EventRunnerTest, AProgramWithASmallProcessIdIsStarted) {
    // Inside a container or sandbox the programs started get ids like 12;
    // only a document opener's codes of 32 and below are failures.
    scriptEditor();
    // The runner and its queue must both see the renumbered ids, so they get a context and a queue
    // of their own instead of the fixture's.
    RenumberedPids smallIds(desktop, 990);
    EngineContext sandboxed{state, smallIds, time, time, host, log};
    TerminationQueue sandboxQueue(sandboxed);
    int row = editorRecord({{field::Keystrokes, "x"}, {field::MaxRunMinutes, "1"}});
    state.runRow = row;
    EventRunner(sandboxed, sandboxQueue).run();

    ASSERT_EQ(desktop.startCalls().size(), 1u);
    // Makes sure the test really covers its case: the id has to be 32 or below, the range that
    // means failure for a document opener.
    ASSERT_LT(smallIds.windowProcess(desktop.findWindowByTitle("Editor")), 33);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{header, "Opened: /opt/app/editor --new", "Activate: Editor",
                                        "Sending keystrokes", "Send: x to Editor",
                                        "Event timer set (60 seconds) at 09:00:00", ""}));
    EXPECT_TRUE(host.errorLines.empty());
    EXPECT_EQ(sandboxQueue.countInUse(), 1);
    // The entry belongs to the local queue, so the fixture's handle check would compare with the
    // wrong count. Clearing this queue must release the last handle.
    sandboxQueue.clearAll();
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

TEST_F(EventRunnerTest, AProgramWindowWithALongTitleIsFoundAndQueued) {
    // Browser and editor titles often pass 127 characters; the window in
    // front is still the program's window, keys go to it and it is queued.
    const std::string title = std::string(140, 'x') + " - Editor";
    scriptEditor(ProgramScript{.windowTitle = title});
    int row = editorRecord({{field::Keystrokes, "a,"}, {field::MaxRunMinutes, "1"}});
    run(row);
    // The title has 149 characters, 140 plus the 9 of " - Editor". The desktop knows it in full,
    // while a title cut at 127 is nothing but x, so comparing the cut text with the full one would
    // miss the window.
    WindowId editor = desktop.findWindowByTitle(title);
    ASSERT_NE(editor, kNoWindow);
    EXPECT_EQ(desktop.keysTypedInto(editor), std::vector<KeySequence>{keysOf("a")});
    ASSERT_EQ(queue.countInUse(), 1);
    EXPECT_EQ(queue.entry(1).window, editor);
    // The log lines show the title as far as a title is read (127 characters).
    EXPECT_EQ(logLines().at(2), "Activate: " + title.substr(0, 127));
    expectEveryHandleReleasedOrQueued();
}

// A whole engine of its own on a fresh desktop, for one row of a table.
struct Scene {
    Scene() {
        state.appDir = dir.dir();
        state.settings.keepLog = 1;
    }
    // Replaces the whole table with this one record, so its row is 0.
    int addRecord(std::initializer_list<std::pair<int, std::string>> fields) {
        EventRecord record{};
        record[field::Type] = "Event";
        for (const auto& [number, value] : fields) record[static_cast<std::size_t>(number)] = value;
        state.table.replaceAll({record});
        return 0;
    }
    void run(int row) {
        state.runRow = row;
        EventRunner(context, queue).run();
    }

    // The order of these members matters: they are built from top to bottom, and the desktop, the
    // log, the context and the queue each take references to members above them.
    TempDir dir;
    SimulatedTime time{LocalDateTime{2026, 1, 5, 9, 0, 0, 0, 2}};
    SimulatedDesktop desktop{time};
    AppState state;
    ScriptedHost host;
    DateTimeText formats{"C"};
    ActivityLog log{state, time, formats};
    EngineContext context{state, desktop, time, time, host, log};
    TerminationQueue queue{context};
};

// After the wait for the program to come forward, the window in front is
// taken only when it belongs to the started program: never our own window,
// never the user's terminal, a helper in the program's session yes.
TEST_F(EventRunnerTest, TheWindowInFrontIsTakenOnlyWhenItBelongsToTheStartedProgram) {
    // Which window is in front when the wait ends. The last value puts our own window into the
    // program's session, to show that being our own outweighs the session.
    enum class InFront { OwnWindow, Terminal, HelperOfTheProgram, OwnWindowInTheProgramsSession };
    struct Case {
        const char* name;
        InFront inFront;
        bool programEnds;  // at once, as /bin/true
        bool taken;
    };
    const Case cases[] = {
        {"our main window, the program ends at once", InFront::OwnWindow, true, false},
        {"our main window, the program's window is slow", InFront::OwnWindow, false, false},
        {"the user's terminal, the program ends at once", InFront::Terminal, true, false},
        {"the user's terminal, the program's window is slow", InFront::Terminal, false, false},
        {"a helper the program started", InFront::HelperOfTheProgram, false, true},
        {"a helper, but the program itself has ended", InFront::HelperOfTheProgram, true, false},
        {"our window, even in the program's session", InFront::OwnWindowInTheProgramsSession, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        SimulatedTime& caseTime = scene.time;
        SimulatedDesktop& caseDesktop = scene.desktop;
        WindowSpec own{"Zelvaret"};
        own.process = caseDesktop.addProcess("/usr/bin/zelvaret");
        // Tells the desktop which process is ours. Our window is opened first and stays in front
        // unless the terminal is activated or a helper opens later.
        caseDesktop.setOwnProcess(own.process);
        WindowId ownWindow = caseDesktop.addWindow(own);
        WindowSpec terminal{"ann@desk: ~"};
        terminal.process = caseDesktop.addProcess("/usr/bin/xterm");
        terminal.activate = c.inFront == InFront::Terminal;
        WindowId terminalWindow = caseDesktop.addWindow(terminal);

        ProgramScript script;
        script.windowTitle = "Slow";
        // Ten seconds is longer than the runner waits, so the program's own window never comes in
        // time and the choice falls on whatever is in front.
        script.windowDelayMilliseconds = 10000;
        if (c.programEnds) script.exitAfterMilliseconds = 0;
        caseDesktop.scriptProgram("/opt/app/tool", script);
        WindowId helperWindow = kNoWindow;
        // Fires 100 ms into the run, while the runner is waiting. By then the program has been
        // started, so its start call and process id can be read.
        caseTime.scheduleBackground(100, [&] {
            const ProcessId program = caseDesktop.startCalls().at(0).pid;
            if (c.inFront == InFront::HelperOfTheProgram) {
                WindowSpec helper{"Tool main window"};
                helper.process = caseDesktop.addProcess("/opt/app/tool-helper");
                // Sharing the program's session is what makes the helper's window count as the
                // program's, although its process is a different one. If the program has already
                // ended, the same helper is not taken.
                caseDesktop.joinSession(helper.process, program);
                helperWindow = caseDesktop.addWindow(helper);
            } else if (c.inFront == InFront::OwnWindowInTheProgramsSession) {
                caseDesktop.joinSession(own.process, program);
            }
        });

        Scene& harness = scene;
        const int row = harness.addRecord({{field::Description, "Tool"},
                                           {field::ProgramDir, "/opt/app"},
                                           {field::ProgramFile, "tool"},
                                           {field::Keystrokes, "secret{ENTER}"},
                                           {field::MaxRunMinutes, "1"}});
        harness.run(row);
        // A refused window leaves the queue empty despite the one-minute limit, so a window that
        // isn't the program's is never closed when the time is up.
        EXPECT_EQ(harness.queue.countInUse(), c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(harness.queue.entry(1).window, helperWindow);
            EXPECT_EQ(caseDesktop.keysTypedInto(helperWindow).size(), 1u);
        }
        // Checked in each case, taken or not: the keystrokes must not land in our own window or in
        // the user's terminal, where the {ENTER} would run them as a command.
        EXPECT_TRUE(caseDesktop.keysTypedInto(ownWindow).empty());
        EXPECT_TRUE(caseDesktop.keysTypedInto(terminalWindow).empty());
        EXPECT_EQ(caseDesktop.openHandleCount(), harness.queue.countInUse());
    }
}

}  // namespace
}  // namespace zelvaret::testing
