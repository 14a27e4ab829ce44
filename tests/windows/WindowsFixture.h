#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "ui/windows/MessageBoxes.h"

// Readable Qt texts in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{ ";
    for (const QString& text : texts) *out << '"' << text.toStdString() << "\" ";
    *out << "}";
}
QT_END_NAMESPACE

namespace zelvaret::testing {

// Message boxes answered from a script; every box shown is recorded. A
// question the script does not expect fails the test.
class ScriptedMessageBoxes : public MessageBoxes {
  public:
    struct Shown {
        std::string title;
        std::string text;
        Icon icon = Icon::None;
        bool question = false;
    };

    std::deque<bool> answers;
    std::vector<Shown> shown;

    bool askYesNo(QWidget*, std::string_view title, std::string_view text) override {
        shown.push_back({std::string(title), std::string(text), Icon::Question, true});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question \"" << title << "\": " << text;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void notify(QWidget*, std::string_view title, std::string_view text, Icon icon) override {
        shown.push_back({std::string(title), std::string(text), icon, false});
    }
};

// The engine's fixture (simulated desktop and clock, logging into a temporary
// program directory) with scripted message boxes for the windows.
class WindowsFixture : public EngineFixture {
  protected:
    ScriptedMessageBoxes boxes;
};

}  // namespace zelvaret::testing
