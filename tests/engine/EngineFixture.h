#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/EventRecord.h"
#include "engine/EngineContext.h"
#include "engine/TerminationQueue.h"
#include "log/ActivityLog.h"
#include "log/DateTimeText.h"
#include "platform/SimulatedTime.h"
#include "platform/sim/SimulatedDesktop.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace zelvaret::testing {

// The engine over the simulated desktop and clock, with logging on into a
// temporary program directory. The day starts at 09:00:00 on 5 January 2026.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() {
        state.appDir = dir.dir();
        state.settings.keepLog = 1;
    }

    // A record of the given type in a new row at the end; returns the row.
    // Set-up only: it reloads the whole table.
    int addRecord(const std::string& type,
                  std::initializer_list<std::pair<int, std::string>> fields) {
        EventRecord record{};
        record[field::Type] = type;
        for (const auto& [number, value] : fields) record[static_cast<std::size_t>(number)] = value;
        records.push_back(record);
        state.table.replaceAll(records);
        return static_cast<int>(records.size()) - 1;
    }

    // The log's lines, without their CR LF line ends.
    std::vector<std::string> logLines() const {
        std::string text = TempDir::readFile(log.path());
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        EXPECT_EQ(start, text.size()) << "the log ends without a line end";
        return lines;
    }

    // The header stamp at a time of the first day.
    std::string stamp(const std::string& hhmmss) const {
        return formats.shortDate(2026, 1, 5) + " at " + hhmmss;
    }

    // A main timer like the program's: every 250 ms, re-armed first, it
    // services the queue while the queue may hold entries.
    void startTick() {
        tickTimer = time.startTimer(250, [this] { tick(); });
    }
    void tick() {
        tickTimer = time.startTimer(250, [this] { tick(); });
        ++ticks;
        if (state.queueActive) queue.serviceQueue();
    }

    std::vector<EventRecord> records;
    TempDir dir;
    SimulatedTime time{LocalDateTime{2026, 1, 5, 9, 0, 0, 0, 2}};
    SimulatedDesktop desktop{time};
    AppState state;
    ScriptedHost host;
    DateTimeText formats{"C"};
    ActivityLog log{state, time, formats};
    EngineContext context{state, desktop, time, time, host, log};
    TerminationQueue queue{context};
    TimerId tickTimer = 0;
    int ticks = 0;
};

// Keys as the notation reads them, for comparing what was typed.
KeySequence keysOf(std::string_view notation);

}  // namespace zelvaret::testing
