/*
 * Looks up the numeric ids that an X server gives to the atom names used here and stores them in
 * the fields of Atoms. One table pairs each name with the field that receives its id; the names go
 * out in a single request and the ids come back in the same order.
 */
#include "platform/x11/X11Atoms.h"

#include <array>
#include <utility>

namespace zelvaret::x11 {

// Atom ids belong to one server, so the fields mean something only after this has succeeded, and
// only for that display.
bool Atoms::intern(Display* display) {
    // A new name needs a row and a higher count: surplus rows do not compile, while too high a
    // count leaves null names at the end.
    std::array<std::pair<const char*, Atom*>, 37> names{{
        {"UTF8_STRING", &utf8String},
        {"WM_STATE", &wmState},
        {"WM_PROTOCOLS", &wmProtocols},
        {"WM_DELETE_WINDOW", &wmDeleteWindow},
        {"WM_CHANGE_STATE", &wmChangeState},
        {"_NET_SUPPORTED", &netSupported},
        {"_NET_SUPPORTING_WM_CHECK", &netSupportingWmCheck},
        {"_NET_CLIENT_LIST", &netClientList},
        {"_NET_CLIENT_LIST_STACKING", &netClientListStacking},
        {"_NET_ACTIVE_WINDOW", &netActiveWindow},
        {"_NET_WM_NAME", &netWmName},
        {"_NET_WM_PID", &netWmPid},
        {"_NET_WM_PING", &netWmPing},
        {"_NET_WM_STATE", &netWmState},
        {"_NET_WM_STATE_HIDDEN", &netWmStateHidden},
        {"_NET_WM_STATE_ABOVE", &netWmStateAbove},
        {"_NET_WM_STATE_DEMANDS_ATTENTION", &netWmStateDemandsAttention},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &netWmStateMaximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &netWmStateMaximizedHorz},
        {"_NET_WM_USER_TIME", &netWmUserTime},
        {"_NET_FRAME_EXTENTS", &netFrameExtents},
        {"_NET_REQUEST_FRAME_EXTENTS", &netRequestFrameExtents},
        {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &netWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &netWmWindowTypeDialog},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", &netWmWindowTypesOther[0]},
        {"_NET_WM_WINDOW_TYPE_DOCK", &netWmWindowTypesOther[1]},
        {"_NET_WM_WINDOW_TYPE_TOOLBAR", &netWmWindowTypesOther[2]},
        {"_NET_WM_WINDOW_TYPE_MENU", &netWmWindowTypesOther[3]},
        {"_NET_WM_WINDOW_TYPE_UTILITY", &netWmWindowTypesOther[4]},
        {"_NET_WM_WINDOW_TYPE_SPLASH", &netWmWindowTypesOther[5]},
        {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", &netWmWindowTypesOther[6]},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &netWmWindowTypesOther[7]},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", &netWmWindowTypesOther[8]},
        {"_NET_WM_WINDOW_TYPE_NOTIFICATION", &netWmWindowTypesOther[9]},
        {"_NET_WM_WINDOW_TYPE_COMBO", &netWmWindowTypesOther[10]},
        {"_NET_WM_WINDOW_TYPE_DND", &netWmWindowTypesOther[11]},
    }};
    std::array<char*, names.size()> text{};
    std::array<Atom, names.size()> atoms{};
    // The cast only satisfies Xlib's signature, which lacks const.
    for (std::size_t i = 0; i < names.size(); ++i) text[i] = const_cast<char*>(names[i].first);
    // False asks the server to create names it does not know yet, so an atom gets an id even if no
    // window manager has used it.
    if (!XInternAtoms(display, text.data(), static_cast<int>(text.size()), False, atoms.data())) {
        return false;
    }
    // Copying only after success leaves the fields unchanged on failure.
    for (std::size_t i = 0; i < names.size(); ++i) *names[i].second = atoms[i];
    return true;
}

}  // namespace zelvaret::x11
