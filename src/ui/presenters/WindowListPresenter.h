#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "platform/Platform.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret {

// One line of the Window List: the title of an application's outermost window
// and the program file of that window's process (empty when unknown).
struct WindowListEntry {
    std::string title;
    std::string programPath;
    friend bool operator==(const WindowListEntry&, const WindowListEntry&) = default;
};

// The Window List: the titles of the application windows open on the desktop
// now, for a record editor to take one instead of having it typed. The list
// is walked once, when the presenter is made; it is a snapshot.
//
// Each top-level application window (Platform::isApplicationWindow) in Z
// order gives the title of its outermost owner, unless that title is empty,
// already listed, or one of our own windows' (it begins with the product
// name, or it is the Window List's or a record editor's that opens it,
// compared without regard to case).
//
// Every selection, the preselection included, sets AppState::windowListProgram
// to the entry's program file; that value is never cleared, so it outlives
// the opening and also a Cancel. OK writes the chosen title to the target
// field of the edit buffer; Cancel writes nothing (the view just closes).
class WindowListPresenter {
  public:
    static constexpr std::string_view kCaption = "Window List";

    // Walks the windows and preselects the entry whose title equals the
    // target field's text exactly (letter case included).
    WindowListPresenter(AppState& state, Platform& platform, WindowListTarget target);

    const std::vector<WindowListEntry>& entries() const { return entries_; }
    // The entry selected last; nothing until one has been.
    std::optional<std::size_t> selection() const { return selection_; }

    // An entry became selected (a click, the arrow keys).
    void select(std::size_t position);
    // OK (also a double-click on an entry): the chosen title, empty when no
    // entry was selected in this opening, goes to the target field.
    void ok();

    // What the right button shows for the selected entry: the program file of
    // the window that has its title now, or "Can't retreive file name." when
    // there is none (no selection, the window has gone, its process has ended
    // or is unknown).
    std::string programPathText() const;

    static std::string_view listHelp();
    static std::string_view okHelp();
    static std::string_view cancelHelp();

    // The edit buffer field the target names: 10 or 28.
    static int fieldOf(WindowListTarget target);

  private:
    void walkWindows();
    void preselect(const std::string& current);

    AppState& state_;
    Platform& platform_;
    WindowListTarget target_;
    std::vector<WindowListEntry> entries_;
    std::optional<std::size_t> selection_;
};

}  // namespace zelvaret
