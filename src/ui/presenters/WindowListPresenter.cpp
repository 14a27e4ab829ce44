/*
 * Turns the desktop's top-level windows into a list of distinct titles with their program files,
 * and puts the chosen title into a field of the edit buffer. The constructor walks the windows
 * before it preselects, because preselection searches the finished entries. The selection is an
 * index into entries_, which does not change after the walk, so the index stays valid for ok() and
 * programPathText(). An entry's program path dates from the walk, while programPathText() looks
 * the window up again by its title.
 */
#include "ui/presenters/WindowListPresenter.h"

#include <algorithm>
#include <climits>
#include <set>

#include "core/EventRecord.h"
#include "core/TextCodec.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {

namespace {

// The captions of our own dialogs that open the Window List over themselves,
// in upper case (they are compared without regard to case).
constexpr std::string_view kOwnCaptions[] = {"WINDOW LIST", "EVENT PROPERTIES",
                                             "MULTI-LIST PROPERTIES"};

std::string wholeTitle(Platform& platform, WindowId window) {
    return platform.windowTitle(window, INT_MAX);
}

// The last window reached by climbing owners from window. A chain that comes
// back to a window already climbed stops there.
WindowId outermostOwner(Platform& platform, WindowId window) {
    // Starting with the window itself in the set ends a self-owned window at once. If A is owned
    // by B and B by A, the climb inserts B, fails to insert A again and returns B.
    std::set<WindowId> climbed{window};
    for (;;) {
        const WindowId owner = platform.relatedWindow(window, WindowRelation::Owner);
        if (owner == kNoWindow || !climbed.insert(owner).second) return window;
        window = owner;
    }
}

bool isOwnWindowTitle(std::string_view title) {
    const std::string upper = upperCaseForCompare(title);
    // A prefix is enough here, so the product name followed by more text also counts as ours. The
    // captions below must match as a whole.
    if (upper.starts_with(upperCaseForCompare(kProgramTitle))) return true;
    return std::find(std::begin(kOwnCaptions), std::end(kOwnCaptions), upper) !=
           std::end(kOwnCaptions);
}

}  // namespace

WindowListPresenter::WindowListPresenter(AppState& state, Platform& platform,
                                         WindowListTarget target)
    : state_(state), platform_(platform), target_(target) {
    walkWindows();
    preselect(state_.editBuffer[static_cast<std::size_t>(fieldOf(target_))]);
}

int WindowListPresenter::fieldOf(WindowListTarget target) {
    return target == WindowListTarget::CloseFirst ? field::CloseWindowTitle
                                                  : field::TargetWindow;
}

void WindowListPresenter::walkWindows() {
    for (WindowId window : platform_.listTopLevelWindows()) {
        if (!platform_.isApplicationWindow(window)) continue;
        // Title and program come from the outermost owner, so several windows owned by one main
        // window lead to the same title and a single entry.
        const WindowId outermost = outermostOwner(platform_, window);
        std::string title = wholeTitle(platform_, outermost);
        if (title.empty() || isOwnWindowTitle(title)) continue;
        const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                        [&](const WindowListEntry& e) { return e.title == title; });
        // The first window with a title wins: a later one with the same title is dropped along
        // with its program path.
        if (listed) continue;
        entries_.push_back({std::move(title), platform_.windowProgramPath(outermost)});
    }
}

void WindowListPresenter::preselect(const std::string& current) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Titles in the list are distinct, so at most one entry matches and the loop needs no
        // early exit. Going through select() also sets the program path in the state.
        if (entries_[i].title == current) select(i);
    }
}

void WindowListPresenter::select(std::size_t position) {
    // A position past the end, such as 0 in an empty list, leaves the earlier selection and
    // program path as they were.
    if (position >= entries_.size()) return;
    selection_ = position;
    state_.windowListProgram = entries_[position].programPath;
}

void WindowListPresenter::ok() {
    // The title is copied out of the entry, and the move below takes just the copy, so entries_
    // keeps its text for programPathText().
    std::string chosen = selection_ ? entries_[*selection_].title : std::string();
    state_.editBuffer[static_cast<std::size_t>(fieldOf(target_))] = std::move(chosen);
}

std::string WindowListPresenter::programPathText() const {
    std::string path;
    if (selection_) {
        const WindowId window = platform_.findWindowByTitle(entries_[*selection_].title);
        if (window != kNoWindow) path = platform_.windowProgramPath(window);
    }
    return path.empty() ? std::string("Can't retreive file name.") : path;
}

std::string_view WindowListPresenter::listHelp() {
    return "List of the window titles of currently active programs.  Similar to Windows' Task "
           "List.  Double click to select a window title.";
}

std::string_view WindowListPresenter::okHelp() {
    return "Accept selected window title and return to editor.";
}

std::string_view WindowListPresenter::cancelHelp() {
    return "Cancel selection and return to editor.";
}

}  // namespace zelvaret
