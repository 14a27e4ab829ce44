#include "platform/x11/X11Atoms.h"

#include <array>
#include <utility>

namespace zelvaret::x11 {

bool Atoms::intern(Display* display) {
    std::array<std::pair<const char*, Atom*>, 22> names{{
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
    }};
    std::array<char*, names.size()> text{};
    std::array<Atom, names.size()> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) text[i] = const_cast<char*>(names[i].first);
    if (!XInternAtoms(display, text.data(), static_cast<int>(text.size()), False, atoms.data())) {
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) *names[i].second = atoms[i];
    return true;
}

}  // namespace zelvaret::x11
