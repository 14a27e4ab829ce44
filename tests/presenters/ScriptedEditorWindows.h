#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret::testing {

// The editors' sub-windows as a script: each opening is noted, and an optional
// action stands in for what the user does there (writing the edit buffer,
// say). The help line keeps every text it was given.
class ScriptedEditorWindows : public EditorWindows {
  public:
    std::vector<std::string> opened;  // "window list 10", "window list 28", "keystrokes", "reference"
    std::vector<std::string> helpLine;
    std::function<void(WindowListTarget)> windowListAction;
    std::function<void()> keystrokeEditorAction;

    void openWindowList(WindowListTarget target) override {
        opened.push_back(target == WindowListTarget::CloseFirst ? "window list 10"
                                                                : "window list 28");
        if (windowListAction) windowListAction(target);
    }
    void openKeystrokeEditor() override {
        opened.push_back("keystrokes");
        if (keystrokeEditorAction) keystrokeEditorAction();
    }
    void openKeystrokeReference() override { opened.push_back("reference"); }
    void showHelp(std::string_view text) override { helpLine.emplace_back(text); }

    std::string lastHelp() const { return helpLine.empty() ? std::string() : helpLine.back(); }
};

}  // namespace zelvaret::testing
