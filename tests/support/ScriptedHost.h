#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"

namespace zelvaret::testing {

// A Host that answers questions and file pickers from a script and records
// everything it is asked to show. A question or picker that the script does
// not expect fails the test.
class ScriptedHost : public Host {
  public:
    struct Question {
        std::string title;
        std::string text;
        std::optional<DefaultButton> defaultButton;  // none for a Yes, No, Cancel question
    };

    // Answers for askYesNo, in order (true is Yes).
    std::deque<bool> answers;
    // Answers for askYesNoCancel, in order.
    std::deque<Answer> threeWayAnswers;
    // Results for pickFile, in order (nullopt is Cancel).
    std::deque<std::optional<PickedFile>> picks;

    // Runs while a question is open, standing for the timer ticks and other
    // events that a real message box keeps processing.
    std::function<void()> whileAsking;

    std::vector<Question> questions;
    std::vector<FilePickRequest> pickRequests;
    std::vector<std::string> errorLines;
    std::vector<std::string> statusLines;
    std::vector<int> alarmsShown;
    std::vector<bool> busyChanges;
    int endProgramCalls = 0;

    bool askYesNo(std::string_view title, std::string_view text,
                  DefaultButton defaultButton) override {
        questions.push_back({std::string(title), std::string(text), defaultButton});
        if (whileAsking) whileAsking();
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question \"" << title << "\": " << text;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Answer askYesNoCancel(std::string_view title, std::string_view text) override {
        questions.push_back({std::string(title), std::string(text), std::nullopt});
        if (threeWayAnswers.empty()) {
            ADD_FAILURE() << "unexpected question \"" << title << "\": " << text;
            return Answer::Cancel;
        }
        const Answer answer = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return answer;
    }
    void setStatusLine(std::string_view text) override { statusLines.emplace_back(text); }
    void showErrorLine(std::string_view text) override { errorLines.emplace_back(text); }
    std::optional<PickedFile> pickFile(const FilePickRequest& request) override {
        pickRequests.push_back(request);
        if (picks.empty()) {
            ADD_FAILURE() << "unexpected file picker";
            return std::nullopt;
        }
        std::optional<PickedFile> pick = picks.front();
        picks.pop_front();
        return pick;
    }
    void showAlarm(int row) override { alarmsShown.push_back(row); }
    void endProgram() override { ++endProgramCalls; }
    void setBusy(bool busy) override { busyChanges.push_back(busy); }

    // True when every scripted answer and pick has been used.
    bool scriptUsedUp() const {
        return answers.empty() && threeWayAnswers.empty() && picks.empty();
    }
};

}  // namespace zelvaret::testing
