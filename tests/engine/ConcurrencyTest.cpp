// Ticks keep arriving during every wait of a run: the termination queue is
// serviced on time while another record is busy.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/EventRunner.h"
#include "engine/TaskRunner.h"

namespace zelvaret::testing {
namespace {

// Sets up one event whose program is to be closed after three seconds and one that spends longer
// than that sending keys, so the first falls due in the middle of the second.
class ConcurrencyTest : public EngineFixture {
  protected:
    ConcurrencyTest() {
        desktop.scriptProgram("/opt/app/short", ProgramScript{.windowTitle = "Short"});
        desktop.scriptProgram("/opt/app/typist", ProgramScript{.windowTitle = "Typist"});
        shortRow = addRecord("Event", {{field::Description, "Short"},
                                       {field::ProgramDir, "/opt/app"},
                                       {field::ProgramFile, "short"},
                                       {field::MaxRunMinutes, "0.05"}});  // 3 seconds
        // The limit "00" leaves no queue entry behind, so the queue can be empty again once Short
        // is closed.
        typistRow = addRecord("Event", {{field::Description, "Typist"},
                                        {field::ProgramDir, "/opt/app"},
                                        {field::ProgramFile, "typist"},
                                        {field::Keystrokes, "a,b;"},
                                        {field::MaxRunMinutes, "00"}});
        startTick();
    }

    // The runner takes its record from state.runRow, so that is set first. run() returns only
    // after the event's own waits, but the program it started may still be waiting in the queue to
    // be closed.
    void runEvent(int row) {
        state.runRow = row;
        EventRunner(context, queue).run();
    }

    int shortRow = 0;
    int typistRow = 0;
};

TEST_F(ConcurrencyTest, AQueueEntryIsClosedOnTimeWhileAnotherEventSendsItsKeys) {
    runEvent(shortRow);
    ASSERT_EQ(queue.countInUse(), 1);
    // Taken while the window is open, since the title no longer leads to the process once it has
    // closed.
    const ProcessId shortPid = desktop.windowProcess(desktop.findWindowByTitle("Short"));
    runEvent(typistRow);  // pieces after 1 and 11 seconds

    auto lines = logLines();
    auto closed = std::find(lines.begin(), lines.end(), "Closed /opt/app/short");
    ASSERT_NE(closed, lines.end());
    // The time stamp is the line just before the "Closed" line. 0.05 minutes are 3 seconds, which
    // falls between the key pieces at 1 and 11 seconds.
    EXPECT_EQ(*(closed - 1), stamp("09:00:03") + " (Short)");
    // The close happened inside the Typist run: between its first and second piece.
    auto firstPiece = std::find(lines.begin(), lines.end(), "Send: a to Typist");
    auto secondPiece = std::find(lines.begin(), lines.end(), "Send: b to Typist");
    EXPECT_LT(firstPiece, closed);
    EXPECT_LT(closed, secondPiece);
    EXPECT_FALSE(desktop.isProcessRunning(shortPid));
    EXPECT_EQ(queue.countInUse(), 0);
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

// The same overlap with a task as the busy record: the three second limit runs out inside the key
// delay of 5, so the close must be logged before the key is sent. TaskRunner is handed only the
// context, not the queue as EventRunner is.
TEST_F(ConcurrencyTest, TheQueueIsServicedDuringATasksKeyDelay) {
    runEvent(shortRow);
    WindowSpec notepad;
    notepad.title = "Notepad";
    desktop.addWindow(notepad);
    int task = addRecord("Task", {{field::TaskFunction, "SendKey"},
                                  {field::TargetWindow, "Notepad"},
                                  {field::Keystrokes, "x"},
                                  {field::KeyDelay, "5"}});
    // addRecord reloads the table; the queue keeps its row numbers.
    state.runRow = task;
    TaskRunner(context).run();
    auto lines = logLines();
    auto closed = std::find(lines.begin(), lines.end(), "Closed /opt/app/short");
    auto sent = std::find(lines.begin(), lines.end(), "Send: x to Notepad");
    ASSERT_NE(closed, lines.end());
    EXPECT_LT(closed, sent);
    EXPECT_EQ(*(closed - 1), stamp("09:00:03") + " (Short)");
}

}  // namespace
}  // namespace zelvaret::testing
