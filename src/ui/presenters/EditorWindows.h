#pragma once

#include <string_view>

namespace zelvaret {

// Which field of the edit buffer the Window List writes its choice to.
enum class WindowListTarget {
    CloseFirst,     // field 10: the window an Event closes first (also a Multi condition)
    SendKeystrokes  // field 28: the window a Task types into (also a Multi condition)
};

// The windows a record editor opens over itself, and the main window's help
// line it explains its fields on. Each window is modal and returns when it has
// closed; all of them work on AppState::editBuffer, which the editor shows
// again afterwards. The file picker is the Host's (Host::pickFile). The Qt
// layer implements this; presenter tests use a scripted double.
class EditorWindows {
  public:
    virtual ~EditorWindows() = default;

    // The Window List: on OK the chosen title goes to the target field of the
    // edit buffer; every selection updates AppState::windowListProgram, also
    // when the list is cancelled afterwards.
    virtual void openWindowList(WindowListTarget target) = 0;
    // The keystroke editor over field 4 of the edit buffer.
    virtual void openKeystrokeEditor() = 0;
    // The keystroke reference (with its examples).
    virtual void openKeystrokeReference() = 0;
    // The main window's help line; an empty text clears it.
    virtual void showHelp(std::string_view text) = 0;
};

}  // namespace zelvaret
