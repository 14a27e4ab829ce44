#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace zelvaret::wayland {

// One window as the foreign-toplevel protocol tells of it.
struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string title;
    std::string appId;
    // The window this one is a dialog of (the protocol's version 3), or null.
    zwlr_foreign_toplevel_handle_v1* parent = nullptr;
    bool minimized = false;
    bool activated = false;
    bool closed = false;
    // Counts up with each window the compositor announces: which of two
    // windows appeared later (a window's number is its WindowId).
    std::uint64_t sequence = 0;
    // Announced as it appeared, not in the list of windows open already when
    // we connected (which the compositor gives in an order of its own).
    bool live = false;
    // How many times "done" arrived: the compositor's changes are complete.
    std::uint64_t updates = 0;
};

// The windows the compositor lists, kept up to date by the protocol's events
// (they arrive while the connection dispatches). A window keeps its id until
// it closes; ids are never reused.
class ToplevelList {
  public:
    explicit ToplevelList(zwlr_foreign_toplevel_manager_v1* manager);
    ~ToplevelList();
    ToplevelList(const ToplevelList&) = delete;
    ToplevelList& operator=(const ToplevelList&) = delete;

    // The open windows: the active one first, then the others newest first.
    // The protocol knows no stacking order: this is the nearest it gives.
    std::vector<WindowId> windows() const;
    const Toplevel* find(WindowId window) const;
    WindowId active() const;
    // The window this one belongs to (a dialog's main window), kNoWindow when
    // none or when the compositor does not say.
    WindowId ownerOf(WindowId window) const;
    // From now on windows are announced as they appear.
    void markInitialListDone() { initialListDone_ = true; }
    // Counts the compositor's events about windows: what was read about them
    // elsewhere holds while it stays the same.
    std::uint64_t changes() const { return changes_; }
    // The sequence number the next window will get.
    std::uint64_t nextSequence() const { return nextId_; }

  private:
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
    Toplevel* byHandle(zwlr_foreign_toplevel_handle_v1* handle);
    friend struct ToplevelEvents;

    zwlr_foreign_toplevel_manager_v1* manager_;
    std::map<WindowId, Toplevel> toplevels_;
    WindowId nextId_ = 1;
    bool initialListDone_ = false;
    std::uint64_t changes_ = 0;
};

}  // namespace zelvaret::wayland
