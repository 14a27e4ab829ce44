#pragma once

#include <Qt>

namespace zelvaret {

// The frame of the keystroke help windows: a caption without a control menu,
// minimise, maximise or close button, and no task-bar entry (on X11 a tool
// window, and keepOffTaskBar() sets _NET_WM_STATE_SKIP_TASKBAR); the size
// is fixed by the window.
inline constexpr Qt::WindowFlags kHelpWindowFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace zelvaret
