#pragma once

#include <functional>
#include <string_view>

#include "core/AppState.h"
#include "platform/Platform.h"
#include "ui/presenters/EditorWindows.h"

class QWidget;

namespace zelvaret {

// The windows a record editor opens over itself, as Qt dialogs: the Window
// List over the real desktop, the keystroke editor, and the keystroke
// reference. Each opens modally over the dialog that is open at that moment
// (the editor), and the editors' help texts go to the main window's help line.
class QtEditorWindows final : public EditorWindows {
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    QtEditorWindows(AppState& state, Platform& platform, HelpLine helpLine);

    void openWindowList(WindowListTarget target) override;
    void openKeystrokeEditor() override;
    void openKeystrokeReference() override;
    void showHelp(std::string_view text) override;

  private:
    AppState& state_;
    Platform& platform_;
    HelpLine helpLine_;
};

// The window a sub-window of an editor opens over: the modal dialog that is
// open now, else the active window.
QWidget* currentDialog();

}  // namespace zelvaret
