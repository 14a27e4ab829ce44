#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../support/ScriptedHost.h"
#include "core/AppState.h"
#include "core/Host.h"
#include "core/WaitSeconds.h"
#include "platform/SimulatedTime.h"
#include "platform/sim/SimulatedDesktop.h"
#include "scheduler/DueCheck.h"
#include "scheduler/RecordRunners.h"
#include "scheduler/ScheduleIndex.h"
#include "scheduler/SchedulerTick.h"
#include "scheduler/TickDriver.h"

namespace zelvaret::test {

// What happened, in order, with the virtual time of each step.
struct Step {
    std::string what;  // "Event 3", "Alarm 1", "ask", "queue" ...
    LocalDateTime when;
};

// A host whose message boxes stay open for a while of virtual time (events
// keep being processed, as under a real modal box) and answer `answer`.
class ScriptedHost : public zelvaret::testing::ScriptedHost {
  public:
    ScriptedHost(SimulatedTime& time, std::vector<Step>& steps) : time_(time), steps_(steps) {}

    bool answer = true;
    double secondsOpen = 0;
    std::vector<std::string> texts;
    std::vector<std::string> titles;

    bool askYesNo(std::string_view title, std::string_view text, DefaultButton button) override {
        EXPECT_EQ(button, DefaultButton::No);
        titles.emplace_back(title);
        texts.emplace_back(text);
        steps_.push_back({"ask", time_.now()});
        waitSeconds(secondsOpen, time_, time_);
        return answer;
    }
    Answer askYesNoCancel(std::string_view, std::string_view) override {
        ADD_FAILURE() << "the scheduler asks no three-way question";
        return Answer::Cancel;
    }
    void showAlarm(int row) override {
        steps_.push_back({"Alarm " + std::to_string(row), time_.now()});
    }

  private:
    SimulatedTime& time_;
    std::vector<Step>& steps_;
};

// Runners that note the row and then take runSeconds of virtual time, waiting
// the way real runners do (events keep being processed).
class RecordingRunners : public RecordRunners {
  public:
    RecordingRunners(SimulatedTime& time, const AppState& state, std::vector<Step>& steps)
        : time_(time), state_(state), steps_(steps) {}

    double runSeconds = 0;

    void runEvent() override { run("Event"); }
    void runTask() override { run("Task"); }
    void runMulti() override { run("Multi"); }

  private:
    void run(const std::string& kind) {
        steps_.push_back({kind + " " + std::to_string(state_.runRow), time_.now()});
        waitSeconds(runSeconds, time_, time_);
    }
    SimulatedTime& time_;
    const AppState& state_;
    std::vector<Step>& steps_;
};

class CountingQueue : public QueueService {
  public:
    explicit CountingQueue(SimulatedTime& time) : time_(time) {}
    std::vector<LocalDateTime> passes;
    void serviceQueue() override { passes.push_back(time_.now()); }

  private:
    SimulatedTime& time_;
};

// The whole scheduler on the simulated clock and desktop.
struct SchedulerHarness {
    explicit SchedulerHarness(const LocalDateTime& start = {2026, 1, 5, 8, 59, 58, 0, 2})
        : time(start) {
        desktop.setPointerConfinement({0, 0, 1024, 768});
        desktop.setPointerPosition({500, 400});
    }

    // Runs the real tick driver for the given virtual milliseconds.
    void runFor(std::int64_t milliseconds) {
        if (!driver.running()) driver.start();
        time.runFor(milliseconds);
    }
    void load(std::vector<EventRecord> rows) { state.table.replaceAll(std::move(rows)); }
    std::vector<std::string> dispatches() const {
        std::vector<std::string> out;
        for (const Step& s : steps)
            if (s.what != "ask") out.push_back(s.what);
        return out;
    }

    SimulatedTime time;
    SimulatedDesktop desktop{time};
    AppState state;
    std::vector<Step> steps;
    ScriptedHost host{time, steps};
    RecordingRunners runners{time, state, steps};
    CountingQueue queue{time};
    ScheduleIndex index{state.table};
    DueCheck dueCheck{{state, time, time, desktop, host, runners, index}};
    SchedulerTick tick{state, time, time, desktop, dueCheck, queue, [this] { ++clockRefreshes; }};
    int clockRefreshes = 0;
    int ticks = 0;
    TickDriver driver{time, time, [this] { return state.settings.checkFreq; },
                      [this] {
                          ++ticks;
                          tick.tick();
                      }};
};

}  // namespace zelvaret::test
