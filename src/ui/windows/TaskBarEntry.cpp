/*
 * On X11 builds, adds one state atom to the window's property through Qt's own connection, and
 * quietly does nothing when a step on the way yields nothing usable.
 */
#include "ui/windows/TaskBarEntry.h"

#include <QWidget>
#include <algorithm>

#if ZELVARET_UI_WITH_XCB
#include "ui/windows/XcbProperties.h"
#endif

namespace zelvaret {

void keepOffTaskBar(QWidget& window) {
#if ZELVARET_UI_WITH_XCB
    xcb_connection_t* connection = xcb::qtConnection();
    if (connection == nullptr) return;
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = xcb::internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = xcb::internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE) return;
    // Replacing the property overwrites the whole list, so the states already set are read first
    // and written back.
    std::vector<std::uint32_t> states = xcb::cardinals(connection, id, state, XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), skipTaskBar) != states.end()) return;
    states.push_back(skipTaskBar);
    xcb::replaceProperty(connection, id, state, XCB_ATOM_ATOM, states);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

}  // namespace zelvaret
