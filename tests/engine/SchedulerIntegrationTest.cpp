// The engine under the real scheduler: the tick that runs a due record keeps
// arriving during the run and services the termination queue on time.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Engine.h"
#include "scheduler/Scheduler.h"

namespace zelvaret::testing {
namespace {

// Builds a record that is switched on and due daily at nine o'clock and the given second, with its
// repetition off.
EventRecord everyDayAt(const std::string& second,
                       std::initializer_list<std::pair<int, std::string>> fields) {
    EventRecord r{};
    r[field::Type] = "Event";
    r[field::DayCode] = "7*-01001";
    r[field::Hour] = "09";
    r[field::Minute] = "00";
    r[field::Second] = second;
    r[field::Enabled] = "On";
    r[field::ScheduleMode] = "By Day";
    r[field::DateCode] = "03-30-1967*-01001";
    // The given fields go in last, so they win over the defaults above.
    for (const auto& [number, value] : fields) r[static_cast<std::size_t>(number)] = value;
    return r;
}

TEST_F(EngineFixture, TheSchedulersTickClosesAQueuedProgramWhileAnotherRunTypes) {
    // The two runs overlap: Short starts at 09:00:01 and may run 0.05 minutes, which is 3 seconds,
    // so its end falls at 09:00:04. Typist starts at 09:00:03 and is then still between its two
    // pieces, a and b.
    desktop.scriptProgram("/opt/app/short", ProgramScript{.windowTitle = "Short"});
    desktop.scriptProgram("/opt/app/typist", ProgramScript{.windowTitle = "Typist"});
    state.table.replaceAll({
        everyDayAt("01", {{field::Description, "Short"},
                          {field::ProgramDir, "/opt/app"},
                          {field::ProgramFile, "short"},
                          {field::MaxRunMinutes, "0.05"}}),
        everyDayAt("03", {{field::Description, "Typist"},
                          {field::ProgramDir, "/opt/app"},
                          {field::ProgramFile, "typist"},
                          {field::Keystrokes, "a,b;"},
                          {field::MaxRunMinutes, "00"}}),
    });
    // Declared ahead of the engine because the engine's callback captures it by reference. It is
    // null until the assignment below, so refreshClock() must not be called before that; the
    // scheduler in turn needs the engine's runners and queue.
    std::unique_ptr<Scheduler> scheduler;
    Engine engine(state, desktop, time, time, host, log, [&] { scheduler->refreshClock(); });
    scheduler = std::make_unique<Scheduler>(SchedulerParts{state, time, time, time, desktop, host,
                                                           engine.runners(), engine.queue(),
                                                           formats, [](const std::string&) {}});
    scheduler->start();
    time.runFor(20000);
    scheduler->stop();

    auto lines = logLines();
    // Finds the first place of a line in the log. The iterators point into one vector, so
    // comparing them compares the order of logging.
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
    auto closed = at("Closed /opt/app/short");
    // Has to end the test when the line is missing, because the next check reads the line before
    // it.
    ASSERT_NE(closed, lines.end());
    EXPECT_EQ(*(closed - 1), stamp("09:00:04") + " (Short)");
    EXPECT_LT(at("Sending keystrokes"), closed);
    EXPECT_LT(closed, at("Send: b to Typist"));
    EXPECT_NE(at(stamp("09:00:03") + " (Typist)"), lines.end());
    EXPECT_EQ(engine.queue().countInUse(), 0);
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

}  // namespace
}  // namespace zelvaret::testing
