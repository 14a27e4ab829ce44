#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace zelvaret::wayland {

// A window as sway's IPC describes it in its tree.
struct SwayView {
    // sway's container id: it counts up as windows appear.
    std::int64_t id = 0;
    std::string title;
    // The Wayland app id, or the X class of an XWayland window: what the
    // foreign-toplevel protocol gives as the app id.
    std::string appId;
    std::int64_t pid = 0;
    // The X window of an XWayland window, 0 for a Wayland one.
    std::uint64_t xWindow = 0;
};

// The views of a get_tree answer, in the order of the tree.
std::vector<SwayView> viewsOfTree(std::string_view json);

// Asks sway through its IPC socket ($SWAYSOCK when socketPath is empty) for
// its tree. Fails when there is no socket or sway does not answer.
Result<std::vector<SwayView>> readSwayTree(const std::string& socketPath = {});

}  // namespace zelvaret::wayland
