/*
 * Runs TerminationQueue on a simulated clock and checks when queued programs are closed, what is
 * logged, and which reload files are started afterwards. A test starts programs, queues them with
 * a number of seconds, and then either lets startTick() drive the passes while time runs or calls
 * serviceQueue() itself for a single pass. A pass can wait while it closes a window or delays a
 * reload, and the tick goes on during that wait, so passes can nest. An accepted entry takes over
 * the process handle, and each test ends by checking that no handle is left open or misused.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/TerminationQueue.h"

namespace zelvaret::testing {
namespace {

class TerminationQueueTest : public EngineFixture {
  protected:
    struct Program {
        ProcessId pid = 0;
        ProcessHandle handle = kNoProcess;
        WindowId window = kNoWindow;
    };

    // A running program with one window, as the Event runner hands it over.
    Program runProgram(const std::string& title, CloseReaction onClose = {}) {
        Program p;
        p.pid = desktop.addProcess("/usr/bin/" + title);
        WindowSpec spec;
        spec.title = title;
        spec.process = p.pid;
        spec.onClose = onClose;
        p.window = desktop.addWindow(spec);
        // This handle must end up with the queue or be released by the test, or the check at the
        // end finds it still open.
        p.handle = desktop.openProcess(p.pid);
        return p;
    }

    // Returns the entry number, counted from 1, or 0 when the queue is full and the handle stays
    // with the caller. The text in brackets is what follows the time stamp in the log.
    int queueProgram(int row, int seconds, const Program& p, const std::string& text) {
        return queue.add(row, seconds, p.handle, p.window, text, " (" + text + ")");
    }

    // The count catches a handle that was never released; the error list catches one used wrongly,
    // such as a second release.
    void expectEveryHandleReleasedOnce() {
        EXPECT_EQ(desktop.openHandleCount(), 0);
        for (const auto& e : desktop.handleErrors()) ADD_FAILURE() << e.what << " " << e.handle;
    }
};

TEST_F(TerminationQueueTest, AProgramStillRunningAtItsEndIsClosedAndItsReloadStarted) {
    int row = addRecord("Event", {{field::ReloadFile, "reload.sh"},
                                  {field::ReloadDir, "/opt/tools"},
                                  {field::ReloadDelay, "3"}});
    Program p = runProgram("editor");
    ASSERT_EQ(queueProgram(row, 60, p, "editor"), 1);
    EXPECT_TRUE(state.queueActive);
    startTick();
    // One second short of the 60 the program was given. The next 5 seconds cover the close at
    // 09:01:00 and the 3 seconds of ReloadDelay, so the reload starts at 09:01:03.
    time.runFor(59000);
    EXPECT_TRUE(desktop.isProcessRunning(p.pid));
    time.runFor(5000);

    EXPECT_FALSE(desktop.isProcessRunning(p.pid));
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              stamp("09:01:00") + " (editor)", "Closed editor", "",
                              stamp("09:01:03") + " (editor)", "Opened : reload.sh", ""}));
    ASSERT_EQ(desktop.startCalls().size(), 1u);
    EXPECT_EQ(desktop.startCalls()[0].commandLine, "/opt/tools/reload.sh");
    EXPECT_EQ(desktop.startCalls()[0].showCode, 1);
    // The missing slash is added to the directory in the record itself, not just in the command
    // line.
    EXPECT_EQ(state.table.field(row, field::ReloadDir), "/opt/tools/");
    EXPECT_FALSE(state.queueActive);
    EXPECT_EQ(host.statusLines.back(), "");
    expectEveryHandleReleasedOnce();
}

TEST_F(TerminationQueueTest, AProgramThatEndsEarlyIsNoticedAndAFailedReloadLogged) {
    int row = addRecord("Event", {{field::ReloadFile, "missing.sh"}});
    // With no ReloadDir the file is started as "/missing.sh", so the failure has to be scripted
    // under that name.
    desktop.scriptProgram("/missing.sh", ProgramScript{.failWith = 53});
    Program p = runProgram("viewer");
    queueProgram(row, 600, p, "viewer");
    desktop.exitProcess(p.pid, 0);
    // A single pass without the tick: the clock stands still and no ReloadDelay is set, so both
    // log entries carry 09:00:00. A program that ended by itself still gets its reload.
    queue.serviceQueue();
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  stamp("09:00:00") + " (viewer)", "viewer closed before timer expired.", "",
                  stamp("09:00:00") + " (viewer)", "Unable to open : missing.sh", ""}));
    EXPECT_EQ(queue.countInUse(), 0);
    expectEveryHandleReleasedOnce();
}

// An entry freed during a pass is still in that pass's count. The pass that notices the end of
// "one" therefore reports 2, and only the next reports one.
TEST_F(TerminationQueueTest, TheStatusLineCountsEntriesFreedInThePass) {
    Program first = runProgram("one");
    Program second = runProgram("two");
    queueProgram(0, 600, first, "one");
    queueProgram(0, 600, second, "two");
    queue.serviceQueue();
    EXPECT_EQ(host.statusLines.back(), "There are 2 events cued for termination.");
    desktop.exitProcess(first.pid, 0);
    queue.serviceQueue();
    EXPECT_EQ(host.statusLines.back(), "There are 2 events cued for termination.");
    queue.serviceQueue();
    EXPECT_EQ(host.statusLines.back(), "There is one event cued for termination.");
    EXPECT_TRUE(state.queueActive);
    queue.clearAll();
    // Clearing is followed by one more pass, which finds nothing in use, blanks the status line
    // and leaves queueActive off.
    queue.serviceQueue();
    EXPECT_EQ(host.statusLines.back(), "");
    EXPECT_FALSE(state.queueActive);
    expectEveryHandleReleasedOnce();
}

// Fills every place, with entry numbers from 1 to kCapacity, and then offers one program more.
// That one gets 0 and is never closed, even after the end time of the others has passed.
TEST_F(TerminationQueueTest, TheFiftyFirstProgramIsNotTracked) {
    std::vector<Program> programs;
    for (int i = 0; i < TerminationQueue::kCapacity; ++i) {
        programs.push_back(runProgram("p" + std::to_string(i)));
        EXPECT_EQ(queueProgram(0, 60, programs.back(), "p"), i + 1);
    }
    Program extra = runProgram("extra");
    EXPECT_EQ(queueProgram(0, 60, extra, "extra"), 0);
    EXPECT_EQ(queue.countInUse(), TerminationQueue::kCapacity);
    desktop.releaseProcess(extra.handle);  // still the caller's
    startTick();
    time.runFor(62000);
    EXPECT_TRUE(desktop.isProcessRunning(extra.pid));
    EXPECT_FALSE(desktop.isProcessRunning(programs.back().pid));
    expectEveryHandleReleasedOnce();
}

TEST_F(TerminationQueueTest, AnEndTimePastMidnightStillComes) {
    // Starting at 23:59:00, 120 seconds end at 00:01:00 on the next day. After 90 seconds it is
    // 00:00:30, already past midnight, and the program must still be running. The log stamp must
    // show the new date.
    time.setNow({2026, 1, 5, 23, 59, 0, 0, 2});
    Program p = runProgram("night");
    queueProgram(0, 120, p, "night");
    startTick();
    time.runFor(90000);
    EXPECT_TRUE(desktop.isProcessRunning(p.pid));
    time.runFor(31000);
    EXPECT_FALSE(desktop.isProcessRunning(p.pid));
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{formats.shortDate(2026, 1, 6) + " at 00:01:00 (night)",
                                        "Closed night", ""}));
    expectEveryHandleReleasedOnce();
}

TEST_F(TerminationQueueTest, APassInsideAPassLeavesTheEntryItIsClosingAlone) {
    // The window takes no close request and belongs to no process the queue
    // holds, so the pass waits its twenty checks while the tick keeps coming.
    WindowSpec spec;
    spec.title = "stubborn";
    spec.onClose.kind = CloseReaction::Kind::RequestFails;
    WindowId window = desktop.addWindow(spec);
    ProcessId pid = desktop.addProcess("/usr/bin/stubborn");
    // Due after 1 second, so its closing is still waiting when clearAll() comes at 1700 ms. The
    // second entry is due at 2 seconds and is dropped before that.
    queue.add(0, 1, desktop.openProcess(pid), window, "stubborn", " (stubborn)");
    Program later = runProgram("later");
    queueProgram(0, 2, later, "later");
    // The user clears the queue while the first entry is being closed.
    time.scheduleBackground(1700, [this] { queue.clearAll(); });
    startTick();
    time.runFor(6000);

    // Proves that the tick kept coming during the wait; without it no inner pass would have been
    // tried.
    EXPECT_GT(ticks, 10);
    // The inner passes and clearAll() must not handle the closing entry again: one termination,
    // one log group and one release of its handle.
    EXPECT_EQ(desktop.terminations().size(), 1u);
    auto lines = logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Closed stubborn");
    // The second entry was dropped by the user: its program keeps running.
    EXPECT_TRUE(desktop.isProcessRunning(later.pid));
    EXPECT_EQ(queue.countInUse(), 0);
    expectEveryHandleReleasedOnce();
}

// The first program closes at second 1 and its reload waits until second 11. The second is due at
// 5, inside that wait, and must be closed on time by the tick's inner pass. Had it waited for the
// outer pass, its stamp would not be 09:00:05 and its lines would follow the reload.
TEST_F(TerminationQueueTest, AnEntryDueDuringAReloadWaitIsClosedByTheInnerPass) {
    int row = addRecord("Event", {{field::ReloadFile, "again.sh"}, {field::ReloadDelay, "10"}});
    int plain = addRecord("Event", {});
    Program first = runProgram("first");
    Program second = runProgram("second");
    queueProgram(row, 1, first, "first");
    queueProgram(plain, 5, second, "second");
    startTick();
    time.runFor(15000);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{stamp("09:00:01") + " (first)", "Closed first", "",
                                        stamp("09:00:05") + " (second)", "Closed second", "",
                                        stamp("09:00:11") + " (first)", "Opened : again.sh", ""}));
    expectEveryHandleReleasedOnce();
}

TEST_F(TerminationQueueTest, ClearDropsAnEntryAndEndNowClosesItAtOnce) {
    // Both entries share this row, so a reload started for the cleared one would show up as a
    // second start call.
    int row = addRecord("Event", {{field::ReloadFile, "reload.sh"}});
    Program kept = runProgram("kept");
    Program ended = runProgram("ended");
    int keptEntry = queueProgram(row, 600, kept, "kept");
    int endedEntry = queueProgram(row, 600, ended, "ended");
    startTick();
    time.runFor(10000);
    EXPECT_TRUE(queue.clearEntry(keptEntry));
    // The entry is already free, so clearing it again reports false and must not release the
    // handle twice.
    EXPECT_FALSE(queue.clearEntry(keptEntry));
    EXPECT_TRUE(queue.endNow(endedEntry));
    time.runFor(1500);
    EXPECT_TRUE(desktop.isProcessRunning(kept.pid));
    EXPECT_FALSE(desktop.isProcessRunning(ended.pid));
    // The stamps show 09:00:10, the time of the actual close, not the end planned for 600 seconds.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{stamp("09:00:10") + " (ended)", "Closed ended", "",
                                        stamp("09:00:10") + " (ended)", "Opened : reload.sh", ""}));
    EXPECT_EQ(desktop.startCalls().size(), 1u);
    expectEveryHandleReleasedOnce();
}

// Turning the log off silences the lines only; the program is closed on time all the same.
TEST_F(TerminationQueueTest, NothingIsLoggedWhileLoggingIsOff) {
    state.settings.keepLog = 0;
    Program p = runProgram("quiet");
    queueProgram(0, 1, p, "quiet");
    startTick();
    time.runFor(3000);
    EXPECT_FALSE(desktop.isProcessRunning(p.pid));
    EXPECT_TRUE(logLines().empty());
    expectEveryHandleReleasedOnce();
}

}  // namespace
}  // namespace zelvaret::testing
