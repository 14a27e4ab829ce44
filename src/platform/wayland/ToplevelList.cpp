/*
 * Keeps a map of the open windows in step with the compositor's events. onToplevel makes an entry
 * and registers the handle's listener; the ToplevelEvents callbacks then find the entry by its
 * handle, fill it in and remove it when the window closes. Since the details come in separate
 * events, windows(), find() and active() pass over an entry until its first "done". The callbacks
 * get the list's address as their data, so the list has to stay in place while events are
 * dispatched.
 */
#include "platform/wayland/ToplevelList.h"

#include <wayland-client.h>

#include <algorithm>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace zelvaret::wayland {

// The handle events: each finds its window through the list given as data.
struct ToplevelEvents {
    static Toplevel* of(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
        return static_cast<ToplevelList*>(data)->byHandle(handle);
    }
    static void title(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title) {
        if (Toplevel* t = of(data, handle)) t->title = title ? title : "";
    }
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId) {
        if (Toplevel* t = of(data, handle)) t->appId = appId ? appId : "";
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    // The event carries the whole set of states, so both flags are cleared first: a state missing
    // from the array is off.
    static void state(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
        Toplevel* t = of(data, handle);
        if (!t) return;
        t->minimized = false;
        t->activated = false;
        const auto* state = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) t->minimized = true;
            if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) t->activated = true;
        }
    }
    // The first "done" takes updates from 0 to 1, which makes the window visible to the queries.
    static void done(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
        if (Toplevel* t = of(data, handle)) ++t->updates;
        ++static_cast<ToplevelList*>(data)->changes_;
    }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
        auto* list = static_cast<ToplevelList*>(data);
        ++list->changes_;
        // The entry goes before its handle is destroyed, so that none is left with a dead handle.
        // The loop must stop after the erase, which makes the iterator invalid.
        for (auto it = list->toplevels_.begin(); it != list->toplevels_.end(); ++it) {
            if (it->second.handle != handle) continue;
            list->toplevels_.erase(it);
            break;
        }
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
    static void parent(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                       zwlr_foreign_toplevel_handle_v1* parent) {
        // The parent's handle serves only for comparison in ownerOf.
        if (Toplevel* t = of(data, handle)) t->parent = parent;
    }

    // The callbacks are matched by position, so their order must be that of the protocol's events.
    static constexpr zwlr_foreign_toplevel_handle_v1_listener listener{
        title, appId, outputEnter, outputLeave, state, done, closed, parent,
    };
};


// The listener is static because libwayland keeps the pointer to it and makes no copy.
ToplevelList::ToplevelList(zwlr_foreign_toplevel_manager_v1* manager) : manager_(manager) {
    static const zwlr_foreign_toplevel_manager_v1_listener listener{&ToplevelList::onToplevel,
                                                                    &ToplevelList::onFinished};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
}

ToplevelList::~ToplevelList() {
    for (auto& [id, toplevel] : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    // Null once onFinished has run, which has destroyed the manager already.
    if (manager_) {
        zwlr_foreign_toplevel_manager_v1_stop(manager_);
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    }
}

// The id doubles as the sequence number, so a higher id means a later window. The listener goes on
// at once, before the handle's own events are dispatched.
void ToplevelList::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                              zwlr_foreign_toplevel_handle_v1* handle) {
    auto* list = static_cast<ToplevelList*>(data);
    const WindowId id = list->nextId_++;
    Toplevel toplevel;
    toplevel.handle = handle;
    toplevel.sequence = id;
    toplevel.live = list->initialListDone_;
    list->toplevels_[id] = toplevel;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &ToplevelEvents::listener, list);
}

// No new windows are announced after this, but those already listed keep their entries and
// handles.
void ToplevelList::onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto* list = static_cast<ToplevelList*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    list->manager_ = nullptr;
}

Toplevel* ToplevelList::byHandle(zwlr_foreign_toplevel_handle_v1* handle) {
    for (auto& [id, toplevel] : toplevels_)
        if (toplevel.handle == handle) return &toplevel;
    return nullptr;
}

std::vector<WindowId> ToplevelList::windows() const {
    std::vector<WindowId> out;
    // The map is sorted by id, so walking it backwards gives the newest first. The stable
    // partition then moves the active window forward and keeps the rest in order: ids 1, 2, 3 with
    // 2 active give 2, 3, 1.
    for (auto it = toplevels_.rbegin(); it != toplevels_.rend(); ++it) {
        // Not yet described: the first "done" has not come.
        if (it->second.updates == 0) continue;
        out.push_back(it->first);
    }
    std::stable_partition(out.begin(), out.end(),
                          [this](WindowId id) { return toplevels_.at(id).activated; });
    return out;
}

// The owner itself need not have had its first "done", so find() may still give null for the id
// returned here.
WindowId ToplevelList::ownerOf(WindowId window) const {
    const Toplevel* toplevel = find(window);
    if (!toplevel || !toplevel->parent) return kNoWindow;
    for (const auto& [id, other] : toplevels_)
        if (other.handle == toplevel->parent) return id;
    return kNoWindow;
}

// A map leaves its entries in place as others come and go, so the pointer holds until this window
// closes.
const Toplevel* ToplevelList::find(WindowId window) const {
    auto it = toplevels_.find(window);
    return it == toplevels_.end() || it->second.updates == 0 ? nullptr : &it->second;
}

// Should several windows be activated, the lowest id wins.
WindowId ToplevelList::active() const {
    for (const auto& [id, toplevel] : toplevels_)
        if (toplevel.activated && toplevel.updates > 0) return id;
    return kNoWindow;
}

}  // namespace zelvaret::wayland
