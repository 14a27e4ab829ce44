#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/EventRecord.h"
#include "log/DateTimeText.h"
#include "scheduler/RecordRunners.h"
#include "support/ScriptedHost.h"
#include "ui/MainWindow.h"
#include "ui/QtEventPump.h"

namespace zelvaret::testing {

// Runners that note which one ran and for which row.
class NotingRunners : public RecordRunners {
  public:
    explicit NotingRunners(const AppState& state) : state_(state) {}
    struct Run {
        std::string runner;
        int row;
        bool editInProgress;
    };
    std::vector<Run> runs;
    // Called inside each run, while the window is given over to it.
    std::function<void()> duringRun;
    void runEvent() override { note("event"); }
    void runTask() override { note("task"); }
    void runMulti() override { note("multi"); }

  private:
    void note(const char* runner) {
        runs.push_back({runner, state_.runRow, state_.editInProgress});
        if (duringRun) duringRun();
    }
    const AppState& state_;
};

// A record for the table: description, type, enabled, and the time of day.
inline EventRecord makeRecord(const std::string& description, const std::string& type,
                              bool on = true, int hour = 9) {
    EventRecord record{};
    record[field::Description] = description;
    record[field::Type] = type;
    record[field::Enabled] = on ? "On" : "Off";
    record[field::DayCode] = "7*-00000";
    record[field::Hour] = (hour < 10 ? "0" : "") + std::to_string(hour);
    record[field::Minute] = "00";
    record[field::Second] = "00";
    record[field::ScheduleMode] = "By Day";
    return record;
}

// The real main window over a scripted host, noting runners and the Qt event
// pump. Questions are answered from host.answers; nothing is written.
struct MainWindowHarness {
    enum class Editors { Missing, Noted };

    explicit MainWindowHarness(std::vector<EventRecord> records, MainWindowDialogs dialogs = {},
                               Editors editors = Editors::Missing) {
        state.table.replaceAll(records);
        state.dataFileName = "Event.dat";
        state.settings.eventSort = 3;  // table order
        MainWindowWiring wiring{
            state,
            host,
            pump,
            scheduleTextSource(formats),
            runners,
            ExitWriters{[this] { return note("data"); }, [this] { return note("passwords"); },
                        [this] { return note("settings"); }},
            std::move(dialogs),
            [this] {
                ++passwordWindows;
                return passwordAnswer;
            },
            [this] { return queueEntries; },
            [this] { ++queueWindows; },
            [this] { ++queueClears; },
        };
        if (editors == Editors::Noted) {
            // Each editor notes what it was opened for and the edit hold it saw.
            wiring.propertiesEditor = [this](RecordKind kind) {
                editorsOpened.push_back(std::string(typeWordOf(kind)) +
                                        (state.editInProgress ? " (held)" : ""));
            };
            wiring.timeEditor = [this](std::string_view caption) {
                editorsOpened.push_back(std::string(caption) +
                                        (state.editInProgress ? " (held)" : ""));
            };
        }
        window = std::make_unique<MainWindow>(std::move(wiring));
    }

    // Loads, shows and activates the window, as the program's start does.
    void start() {
        window->load();
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        window->presenter().activated();  // the restrictions may hide the window
        window->refreshControls();
        if (window->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }

    Status note(const char* file) {
        written.emplace_back(file);
        return Status::success();
    }

    AppState state;
    ScriptedHost host;
    QtEventPump pump;
    DateTimeText formats{"C"};
    NotingRunners runners{state};
    std::vector<std::string> written;
    int passwordWindows = 0;
    bool passwordAnswer = false;
    int queueEntries = 0;
    int queueWindows = 0;
    int queueClears = 0;
    std::vector<std::string> editorsOpened;
    std::unique_ptr<MainWindow> window;
};

}  // namespace zelvaret::testing
