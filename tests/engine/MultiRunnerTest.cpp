/*
 * Checks multi-events: records whose Keystrokes field lists the rows of other records to run one
 * after another. The tests go from the parts to the whole, first the reading of the list text,
 * then the conditions that decide whether a run starts or is cancelled, then complete runs. A code
 * in the record picks the kind of condition, in Style for starting and in TaskArgument for
 * cancelling, and other fields of the same record supply its values. Complete runs use a fake
 * desktop and clock and are judged mainly by their exact log lines, so the time stamps also show
 * how long each item took.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "engine/MultiCondition.h"
#include "engine/MultiList.h"
#include "engine/MultiRunner.h"

namespace zelvaret::testing {
namespace {

// Builds a list text with a separator after every item, the last one too, because the parser drops
// a row that has no separator behind it.
std::string listOf(std::initializer_list<const char*> items) {
    std::string text(kMultiListPrefix);
    for (const char* item : items) text += std::string(item) + std::string(kMultiListSeparator);
    return text;
}

TEST(MultiList, ReadsTheRowsBeforeEachSeparator) {
    const std::string sep(kMultiListSeparator);
    // A text without the exact prefix is no list and gives nullopt, while the prefix alone is a
    // list with no rows. Empty places between separators are passed over, so two separators
    // followed by 5 give just {5}. In the third row the 0 is lost because nothing closes it.
    const std::pair<std::string, std::optional<std::vector<int>>> cases[] = {
        {"<ML>3" + sep + "0" + sep + "7" + sep, std::vector<int>{3, 0, 7}},
        {"<ML>", std::vector<int>{}},
        {"<ML>3" + sep + "0", std::vector<int>{3}},
        {"<ML>" + sep + sep + "5" + sep, std::vector<int>{5}},
        {"<ML>3\xA4", std::vector<int>{}},  // a lone Windows-1252 byte is no separator
        {"ML>3" + sep, std::nullopt},
        {"<ml>3" + sep, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(parseMultiList(text), rows) << text;
}

// Sets up one file, one window and fixed amounts of memory and disk space, which the expected
// texts below quote.
class MultiConditionTest : public EngineFixture {
  protected:
    MultiConditionTest() {
        dir.write("Notes.txt", "first line\r\nthe backup is done\r\n");
        WindowSpec spec;
        spec.title = "Inbox - Mail";
        desktop.addWindow(spec);
        // The amounts are in bytes, and the results divide them by a million: 12,500,000 is shown
        // as 12.50 MB, and 10,737,418,240 as 10737Meg.
        desktop.setFreePhysicalMemory(12'500'000);
        desktop.setFreeVirtualMemory(2'147'483'648);
        desktop.setFreeDiskSpace("", 10'737'418'240);
    }

    // Builds a record from the given fields, leaving the others as they were initialised, and
    // evaluates it at once against the desktop and state of that moment.
    RunIfResult runIf(std::initializer_list<std::pair<int, std::string>> fields) {
        EventRecord multi{};
        for (const auto& [number, value] : fields) multi[static_cast<std::size_t>(number)] = value;
        return evaluateRunIf(multi, {desktop, state});
    }
    // Does the same for the cancel condition, which gives a reason when it holds and nullopt when
    // it does not.
    std::optional<std::string> cancelIf(std::initializer_list<std::pair<int, std::string>> fields) {
        EventRecord multi{};
        for (const auto& [number, value] : fields) multi[static_cast<std::size_t>(number)] = value;
        return evaluateCancelIf(multi, {desktop, state});
    }
};

TEST_F(MultiConditionTest, RunIfGivesItsResultText) {
    const std::string d = dir.dir();
    struct Case {
        RunIfResult result;
        bool holds;
        const char* text;
    };
    // A window matches when its title contains the given text in the same case, so "Mail" is found
    // and "mail" is not. File names match in any case, but text inside a file must match exactly.
    // An empty search text is found in any file that exists. AlarmText "1" turns the comparison
    // from >= to <=, which is why 12.50 MB fails against "<= 8". The trailing spaces differ from
    // row to row and are part of what is checked.
    const Case cases[] = {
        {runIf({{field::Style, "0"}, {field::CloseWindowTitle, "Mail"}}), true,
         "window (Mail) found, running "},
        {runIf({{field::Style, "0"}, {field::CloseWindowTitle, "Inbox - Mail"}}), true,
         "window (Inbox - Mail) found, running "},
        {runIf({{field::Style, "0"}, {field::CloseWindowTitle, "mail"}}), false,
         "window (mail) not found, exiting "},
        {runIf({{field::Style, "0"}, {field::CloseWindowTitle, "\\"}}), false,
         "window unspecified, exiting "},
        {runIf({{field::Style, "1"}, {field::ReloadFile, "NOTES.TXT"}, {field::ReloadDir, d}}),
         true, "file (NOTES.TXT) found, running"},
        {runIf({{field::Style, "1"}, {field::ReloadFile, "Other.txt"}, {field::ReloadDir, d}}),
         false, "file (Other.txt) not found, exiting "},
        {runIf({{field::Style, "1"}, {field::ReloadDir, "/"}}), false,
         "file unspecified, exiting "},
        {runIf({{field::Style, "2"},
                {field::ReloadFile, "notes.txt"},
                {field::ReloadDir, d},
                {field::ProgramDir, "backup is"}}),
         true, "text (backup is) found in file (notes.txt), running"},
        {runIf({{field::Style, "2"},
                {field::ReloadFile, "notes.txt"},
                {field::ReloadDir, d},
                {field::ProgramDir, "Backup"}}),
         false, "text (Backup) not found in file (notes.txt), exiting"},
        {runIf({{field::Style, "2"}, {field::ReloadFile, "notes.txt"}, {field::ReloadDir, d}}),
         true, "text () found in file (notes.txt), running"},
        {runIf({{field::Style, "2"}, {field::ReloadFile, "gone.txt"}, {field::ReloadDir, d}}),
         false, "file (gone.txt) not found, exiting "},
        {runIf({{field::Style, "3"}, {field::KeyDelay, "8"}, {field::AlarmText, "0"}}), true,
         "physical memory >= 8 MB True (12.50 MB), running "},
        {runIf({{field::Style, "3"}, {field::KeyDelay, "8"}, {field::AlarmText, "1"}}), false,
         "physical memory <= 8 MB False (12.50 MB), exiting "},
        {runIf({{field::Style, "4"}, {field::KeyDelay, "100"}, {field::AlarmText, "1"}}), false,
         "Virual memory <= 100 MB False (2147.48MB), exiting "},
        {runIf({{field::Style, "5"}, {field::KeyDelay, "5"}}), true,
         "disk free space >= 5Meg True (10737Meg), running "},
    };
    // The results were already computed while the array was built; the loop only compares them.
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.holds, c.holds) << c.text;
        EXPECT_EQ(c.result.text, std::optional<std::string>(c.text));
    }
    // An unknown code does not hold and has no text at all, which the runner needs to tell apart
    // from a condition with a message.
    RunIfResult outside = runIf({{field::Style, "7"}});
    EXPECT_FALSE(outside.holds);
    EXPECT_FALSE(outside.text.has_value());
}

TEST_F(MultiConditionTest, AFailedDiskQueryCountsAsNoSpace) {
    // A failed query counts as 0, so "<= 5" holds and the run would start; for the cancel
    // condition 0 is below 1, so it holds as well.
    desktop.setFreeDiskSpace("", std::nullopt);
    EXPECT_EQ(runIf({{field::Style, "5"}, {field::KeyDelay, "5"}, {field::AlarmText, "1"}}).text,
              "disk free space <= 5Meg True (0Meg), running ");
    EXPECT_EQ(cancelIf({{field::TaskArgument, "6"}, {field::ReloadDelay, "1"}}),
              "(Disk space < 1Meg)");
}

TEST_F(MultiConditionTest, CancelIfGivesItsReason) {
    const std::string d = dir.dir();
    // The stored error begins with a space and is quoted unchanged, hence the two spaces after the
    // colon in the result.
    state.persistentError = " Error in x loading, out of memory.";
    EXPECT_EQ(cancelIf({{field::TaskArgument, "0"}}),
              "(Event Error:  Error in x loading, out of memory.)");
    // The same record no longer cancels once the error is cleared, so the condition looks at the
    // state on each call.
    state.persistentError.clear();
    EXPECT_EQ(cancelIf({{field::TaskArgument, "0"}}), std::nullopt);
    EXPECT_EQ(cancelIf({{field::TaskArgument, "1"}, {field::TargetWindow, "Inbox"}}),
              "(Window: Inbox)");
    EXPECT_EQ(cancelIf({{field::TaskArgument, "1"}, {field::TargetWindow, "Outbox"}}),
              std::nullopt);
    // No title means no condition. Were the empty text searched for, it would be part of every
    // title and would cancel each run.
    EXPECT_EQ(cancelIf({{field::TaskArgument, "1"}}), std::nullopt);
    EXPECT_EQ(
        cancelIf({{field::TaskArgument, "2"}, {field::WaveFile, "notes.TXT"}, {field::WaveDir, d}}),
        "(File: notes.TXT)");
    EXPECT_EQ(cancelIf({{field::TaskArgument, "2"}, {field::WaveFile, "x"}, {field::WaveDir, d}}),
              std::nullopt);
    EXPECT_EQ(cancelIf({{field::TaskArgument, "3"},
                        {field::WaveFile, "Notes.txt"},
                        {field::WaveDir, d},
                        {field::ProgramFile, "done"}}),
              "text (done) found in file (Notes.txt)");
    // The text in the file is "done"; as for the start condition, the search minds the case
    // although the file name does not.
    EXPECT_EQ(cancelIf({{field::TaskArgument, "3"},
                        {field::WaveFile, "Notes.txt"},
                        {field::WaveDir, d},
                        {field::ProgramFile, "DONE"}}),
              std::nullopt);
    // With 12.50 MB free, "below 20" holds and "below 12" does not. ExitKeystrokes "1" reverses
    // the comparison, so "above 12" holds.
    EXPECT_EQ(cancelIf({{field::TaskArgument, "4"}, {field::ReloadDelay, "20"}}),
              "(physical memory < 20 MB)");
    EXPECT_EQ(
        cancelIf(
            {{field::TaskArgument, "4"}, {field::ReloadDelay, "12"}, {field::ExitKeystrokes, "1"}}),
        "(physical memory > 12 MB)");
    EXPECT_EQ(cancelIf({{field::TaskArgument, "4"}, {field::ReloadDelay, "12"}}), std::nullopt);
    EXPECT_EQ(cancelIf({{field::TaskArgument, "5"},
                        {field::ReloadDelay, "100"},
                        {field::ExitKeystrokes, "1"}}),
              "(virtual memory > 100 MB)");
    EXPECT_EQ(cancelIf({{field::TaskArgument, "6"}, {field::ReloadDelay, "20000"}}),
              "(Disk space < 20000Meg)");
    // A code past the known ones never cancels, whereas for the start condition an unknown code
    // stops the run.
    EXPECT_EQ(cancelIf({{field::TaskArgument, "7"}}), std::nullopt);
}

TEST_F(MultiConditionTest, AFileIsSearchedToItsEndWhateverItsSize) {
    // A log that has grown past 64 MB still has its last lines searched.
    {
        // Binary mode keeps each "\r\n" at two bytes on any platform, which the size worked out
        // below depends on.
        std::ofstream big(dir.path("big.log"), std::ios::binary);
        std::string block;
        // Each line is 98 dots and two line-end bytes, so a block is 1,000,000 bytes. Seventy
        // blocks make 70,000,000, above the 67,108,864 bytes of 64 MB.
        for (int i = 0; i < 10'000; ++i) block += std::string(98, '.') + "\r\n";
        for (int i = 0; i < 70; ++i) big << block;
        big << "backup done\r\n";
    }
    // Makes sure the file is really past the size in question; a smaller one would let the test
    // pass without proving anything.
    ASSERT_GT(std::filesystem::file_size(dir.path("big.log")), std::uintmax_t{64} << 20);
    EXPECT_TRUE(fileContains(dir.dir(), "big.log", "backup done"));
    EXPECT_FALSE(fileContains(dir.dir(), "big.log", "backup failed"));
}

// Runs a multi-event through new runners, which share the context and the queue of the fixture,
// and counts how often the clock display is asked to refresh.
class MultiRunnerTest : public EngineFixture {
  protected:
    void run(int row) {
        // The runner takes its record from the state and not from an argument, so the row must be
        // set before run() is called.
        state.runRow = row;
        EventRunner events(context, queue);
        TaskRunner tasks(context);
        MultiRunner(context, events, tasks, queue, [this] { ++clockRefreshes; }).run();
    }

    // Adds a task whose function is "None", used here for the log group it leaves, and returns its
    // row.
    int taskRecord(const std::string& name) {
        return addRecord("Task", {{field::Description, name}, {field::TaskFunction, "None"}});
    }
    // The three lines that such a task writes: its start with time and name, the end line and a
    // blank one.
    std::vector<std::string> taskGroup(const std::string& at, const std::string& name) const {
        return {stamp(at) + " (" + name + ")", "End Log", ""};
    }
    // Puts groups and single lines together into one flat list, in the order in which the log must
    // show them.
    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    int clockRefreshes = 0;
};

TEST_F(MultiRunnerTest, AListOfOneTaskRunsBetweenTheMultiLines) {
    int task = taskRecord("Tidy");
    int multi =
        addRecord("Multi", {{field::Description, "Morning"}, {field::Keystrokes, listOf({"0"})}});
    // The list names its row as the literal "0", so the task has to be the first record added.
    ASSERT_EQ(task, 0);
    run(multi);
    EXPECT_EQ(logLines(), join({{"===> Multi-event <===" + stamp("09:00:00") + " (Morning)"},
                                taskGroup("09:00:00", "Tidy"),
                                {""}}));
    // The run leaves the row of the last item in the state, not that of the multi-event it began
    // with.
    EXPECT_EQ(state.runRow, task);
    EXPECT_EQ(host.statusLines.front(), "Currently running (Morning)");
    // The status text is cleared at the end, so no "Currently running" stays behind.
    EXPECT_EQ(host.statusLines.back(), "");
    // One item takes one second on the clock; the later tests count on this step in their time
    // stamps.
    EXPECT_EQ(time.elapsedMilliseconds(), 1000);
}

TEST_F(MultiRunnerTest, ARunIfThatFailsLogsItsConditionAndStops) {
    taskRecord("Tidy");
    // With no Description the log falls back to the row number, "Event #1", as the task holds row
    // 0. The condition's text ends in a space and the name starts with another, hence the two
    // spaces before the bracket.
    int multi = addRecord("Multi", {{field::Keystrokes, listOf({"0"})},
                                    {field::PlayWave, "T"},
                                    {field::Style, "0"},
                                    {field::CloseWindowTitle, "Mail"}});
    run(multi);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "===> Multi-event <===" + stamp("09:00:00") + " (Event #1)",
                              "Condition window (Mail) not found, exiting  (Event #1)", ""}));
}

TEST_F(MultiRunnerTest, ARunIfCodeOutsideTheTableStopsWithoutALine) {
    taskRecord("Tidy");
    int multi = addRecord("Multi", {{field::Description, "Morning"},
                                    {field::Keystrokes, listOf({"0"})},
                                    {field::PlayWave, "T"},
                                    {field::Style, "7"}});
    run(multi);
    // An unknown code gives no text, so only the opening line and the closing blank line remain,
    // and the listed task does not run.
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "===> Multi-event <===" + stamp("09:00:00") + " (Morning)", ""}));
}

TEST_F(MultiRunnerTest, AnEmptyOrUnreadableListHasNoEvents) {
    // The first text is a list with no rows and the second is no list at all; both must lead to
    // the same log.
    for (const std::string& list : {std::string("<ML>"), std::string("3,4")}) {
        records.clear();
        int multi =
            addRecord("Multi", {{field::Description, "Morning"}, {field::Keystrokes, list}});
        // Removes the log of the pass before, so that each comparison sees the lines of one run
        // only.
        std::filesystem::remove(log.path());
        run(multi);
        // The second pass still starts at 09:00:00, so a run without events does not move the
        // clock on by a second.
        EXPECT_EQ(logLines(), (std::vector<std::string>{
                                  "===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
                                  "No events in list!", "", ""}))
            << list;
    }
}

TEST_F(MultiRunnerTest, MultisAndMissingRowsAreSkipped) {
    int task = taskRecord("Tidy");
    int other = addRecord("Multi", {{field::Keystrokes, listOf({"0"})}});
    // The list points in turn to another multi-event, to a row that does not exist and to the
    // task. In the messages "Event #9" is the row, while "list item 2" is the place in the list
    // counted from 1.
    int multi = addRecord(
        "Multi", {{field::Description, "Morning"}, {field::Keystrokes, listOf({"1", "9", "0"})}});
    ASSERT_EQ(task, 0);
    ASSERT_EQ(other, 1);
    run(multi);
    EXPECT_EQ(
        logLines(),
        join({{"===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
               "Cannot run a \"mult-event\" from another \"multi-event\", list item 1 will be "
               "skipped",
               "", "Event #9 is not in the list, list item 2 will be skipped", ""},
              taskGroup("09:00:02", "Tidy"),
              {""}}));
}

TEST_F(MultiRunnerTest, TheCancelConditionDropsTheRestOfTheList) {
    taskRecord("Tidy");
    taskRecord("Sweep");
    int multi = addRecord("Multi", {{field::Description, "Morning"},
                                    {field::Keystrokes, listOf({"0", "1"})},
                                    {field::TaskFunction, "ExitWin"},
                                    {field::TaskArgument, "1"},
                                    {field::TargetWindow, "Alert"}});
    // The window appears during the second that follows the first task, so the condition is first
    // met before the second item. "Alert" matches as part of "Red Alert".
    time.scheduleBackground(500, [this] {
        WindowSpec spec;
        spec.title = "Red Alert";
        desktop.addWindow(spec);
    });
    run(multi);
    // The first task stays in the log complete, and "Sweep" leaves no line at all.
    EXPECT_EQ(logLines(),
              join({{"===> Multi-event <===" + stamp("09:00:00") + " (Morning)"},
                    taskGroup("09:00:00", "Tidy"),
                    {"Cancellation condition (Window: Alert) detected, Multi-event execution "
                     "cancelled.",
                     "", ""}}));
}

TEST_F(MultiRunnerTest, AnEarlierErrorCancelsBeforeTheFirstItem) {
    taskRecord("Tidy");
    // The error is in place before the run starts. As the condition is also looked at ahead of the
    // first item, the task never begins.
    state.persistentError = "Nothing specified to run";
    int multi = addRecord("Multi", {{field::Description, "Morning"},
                                    {field::Keystrokes, listOf({"0"})},
                                    {field::TaskFunction, "ExitWin"},
                                    {field::TaskArgument, "0"}});
    run(multi);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
                              "Cancellation condition (Event Error: Nothing specified to run) "
                              "detected, Multi-event execution cancelled.",
                              "", ""}));
}

TEST_F(MultiRunnerTest, AnAlarmItemIsShownWithoutWaiting) {
    int alarm = addRecord("Alarm", {{field::Description, "Stand up"}});
    int multi =
        addRecord("Multi", {{field::Description, "Morning"}, {field::Keystrokes, listOf({"0"})}});
    run(multi);
    EXPECT_EQ(host.alarmsShown, std::vector<int>{alarm});
    EXPECT_EQ(state.alarmRow, alarm);
    // Only the usual second per item passes, so the run does not wait for the alarm to be
    // answered.
    EXPECT_EQ(time.elapsedMilliseconds(), 1000);
}

TEST_F(MultiRunnerTest, AQueuedEventItemIsWaitedForUntilTheQueueClosesIt) {
    // The scripted program opens a window and does not end by itself here, so only the time limit
    // of the event can finish it.
    desktop.scriptProgram("/opt/app/editor", ProgramScript{.windowTitle = "Editor"});
    int event = addRecord("Event", {{field::Description, "Edit"},
                                    {field::ProgramDir, "/opt/app"},
                                    {field::ProgramFile, "editor"},
                                    {field::MaxRunMinutes, "2"}});
    taskRecord("Tidy");
    int multi = addRecord(
        "Multi", {{field::Description, "Morning"}, {field::Keystrokes, listOf({"0", "1"})}});
    ASSERT_EQ(event, 0);
    run(multi);
    // Two minutes are logged as 120 seconds. The queue closes the program at 09:02:00, and the
    // next item follows one second later, at 09:02:01.
    EXPECT_EQ(logLines(), join({{"===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
                                 stamp("09:00:00") + " (Edit)", "Opened: /opt/app/editor",
                                 "Event timer set (120 seconds) at 09:00:00", "",
                                 stamp("09:02:00") + " (Edit)", "Closed /opt/app/editor", ""},
                                taskGroup("09:02:01", "Tidy"),
                                {""}}));
    // The wait lasts 120 seconds, and the display must keep being refreshed during it; the bound
    // is left loose so that the exact rhythm does not matter.
    EXPECT_GT(clockRefreshes, 100);
    // After the run the closed event has left the queue, and the handle to its program has been
    // given back.
    EXPECT_EQ(queue.countInUse(), 0);
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

}  // namespace
}  // namespace zelvaret::testing
