#pragma once

class QWidget;

namespace zelvaret {

// Keeps a top-level window off the task bar. Call it while the window is not
// mapped yet (from its showEvent): on X11 its _NET_WM_STATE gets
// _NET_WM_STATE_SKIP_TASKBAR, which Qt keeps when it adds its own states on
// mapping and which the window manager then honours. Elsewhere it does
// nothing.
void keepOffTaskBar(QWidget& window);

}  // namespace zelvaret
