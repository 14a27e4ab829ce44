/*
 * Runs an event, a task and a list through one Engine on the simulated desktop, then services that
 * engine's queue by hand once the run limit is over. The outcome is read from the queue count, the
 * log and the open handles.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Engine.h"

namespace zelvaret::testing {
namespace {

// The wiring: the runners dispatch by kind over the one queue the tick services.
TEST_F(EngineFixture, TheEngineRunsRecordsOverItsOwnQueue) {
    desktop.scriptProgram("/opt/app/editor", ProgramScript{.windowTitle = "Editor"});
    int event = addRecord("Event", {{field::Description, "Edit"},
                                    {field::ProgramDir, "/opt/app"},
                                    {field::ProgramFile, "editor"},
                                    {field::MaxRunMinutes, "1"}});
    int task = addRecord("Task", {{field::Description, "Tidy"}, {field::TaskFunction, "None"}});
    int multi =
        addRecord("Multi", {{field::Description, "All"}, {field::Keystrokes, "<ML>1\xC2\xA4"}});
    int refreshes = 0;
    Engine engine(state, desktop, time, time, host, log, [&] { ++refreshes; });

    state.runRow = event;
    engine.runners().runEvent();
    EXPECT_EQ(engine.queue().countInUse(), 1);
    state.runRow = task;
    engine.runners().runTask();
    state.runRow = multi;
    engine.runners().runMulti();
    // The list's item names row 1, the task, and the run leaves runRow there instead of going back
    // to the list's own row 2.
    EXPECT_EQ(state.runRow, task);

    QueueService& service = engine.queue();
    // 61 seconds is just past the event's one-minute limit, so the single service call below
    // closes the editor.
    time.runFor(61000);
    service.serviceQueue();
    EXPECT_EQ(engine.queue().countInUse(), 0);
    auto lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Closed /opt/app/editor"), 1);
    // Once on its own, once as the list's item.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), stamp("09:00:00") + " (Tidy)"), 2);
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

}  // namespace
}  // namespace zelvaret::testing
