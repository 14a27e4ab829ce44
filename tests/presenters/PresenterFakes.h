#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "platform/EventPump.h"
#include "scheduler/RecordRunners.h"
#include "support/ScriptedHost.h"
#include "ui/presenters/ListCommands.h"
#include "ui/presenters/ProtectionController.h"

namespace zelvaret::testing {

// The scripted host; the three-button question is not part of any presenter.
class PresenterHost : public ScriptedHost {
  public:
    Answer askYesNoCancel(std::string_view title, std::string_view) override {
        ADD_FAILURE() << "unexpected three-button question " << title;
        return Answer::Cancel;
    }
};

// A pump that only counts how often pending events were processed.
class CountingPump : public EventPump {
  public:
    int processed = 0;
    void processPendingEvents() override { ++processed; }
    void waitForEvents(int) override { ++processed; }
};

// Runners that note which one ran, with the row and the hold they saw.
class RecordingRunners : public RecordRunners {
  public:
    struct Run {
        std::string runner;
        int runRow;
        bool editInProgress;
    };
    explicit RecordingRunners(const AppState& state) : state_(state) {}
    std::vector<Run> runs;
    void runEvent() override { note("event"); }
    void runTask() override { note("task"); }
    void runMulti() override { note("multi"); }

  private:
    void note(const char* runner) {
        runs.push_back({runner, state_.runRow, state_.editInProgress});
    }
    const AppState& state_;
};

// The editors and the main window's enabled state, as the list commands see them.
class RecordingWindows : public ListCommandWindows {
  public:
    explicit RecordingWindows(const AppState& state) : state_(state) {}
    std::vector<RecordKind> editorsOpened;
    std::vector<std::string> timeEditorCaptions;
    std::vector<bool> mainWindowEnabled;
    bool editInProgressSeen = false;
    // What the editor does before it closes (an OK writing the record).
    std::function<void()> editorAction;

    void openPropertiesEditor(RecordKind kind) override {
        editorsOpened.push_back(kind);
        editInProgressSeen = state_.editInProgress;
        if (editorAction) editorAction();
    }
    void openTimeEditor(std::string_view caption) override {
        timeEditorCaptions.emplace_back(caption);
        editInProgressSeen = state_.editInProgress;
        if (editorAction) editorAction();
    }
    void setMainWindowEnabled(bool enabled) override { mainWindowEnabled.push_back(enabled); }

  private:
    const AppState& state_;
};

// The main window under protection: records what was applied and answers the
// password window from a script.
class RecordingProtectedWindow : public ProtectedWindow {
  public:
    std::vector<ControlStates> applied;
    std::vector<bool> hiddenChanges;
    int minimised = 0;
    int restored = 0;
    int passwordWindowsOpened = 0;
    std::vector<bool> passwordAnswers;  // true: the right password was typed

    void applyControlStates(const ControlStates& states) override { applied.push_back(states); }
    void setWindowHidden(bool hidden) override { hiddenChanges.push_back(hidden); }
    void minimiseWindow() override { ++minimised; }
    void restoreWindow() override { ++restored; }
    bool runPasswordWindow() override {
        ++passwordWindowsOpened;
        if (passwordAnswers.empty()) {
            ADD_FAILURE() << "unexpected password window";
            return false;
        }
        const bool answer = passwordAnswers.front();
        passwordAnswers.erase(passwordAnswers.begin());
        return answer;
    }
};

// A record with the fields the list shows.
inline EventRecord listRecord(std::string description, std::string type = "Event",
                              std::string enabled = "Off", std::string dayCode = "9") {
    EventRecord record{};
    record[field::Description] = std::move(description);
    record[field::Type] = std::move(type);
    record[field::Enabled] = std::move(enabled);
    record[field::DayCode] = std::move(dayCode);
    return record;
}

// Password settings with every restriction allowing and a password.
inline PasswordSettings allowingPasswordSettings() {
    return {"True",    "secret1", "AlwFile", "AlwEdit", "AlwRun",
            "ShoData", "AlwSize", "ShoIcon", "AlwExit", "8"};
}

}  // namespace zelvaret::testing
