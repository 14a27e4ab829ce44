/*
 * Lists, inspects and changes windows, through EWMH messages where the running window manager
 * supports them and with plain X requests otherwise. Changes mostly follow one path: check that
 * the window exists, send the request under an ErrorTrap, then wait until the window shows the new
 * state, since a window manager acts on its own time. topLevelWindows() feeds the title searches,
 * the sibling relations and the check in setVisible(), while clientOf() and findClientBelow()
 * translate between frames, inner windows and clients. topLevelWindows() and activate() refresh
 * what is known about the window manager; the other methods go by what the connection last
 * learned.
 */
#include "platform/x11/X11Windows.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>

#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Properties.h"

namespace zelvaret::x11 {

namespace {

// Two separate sets of numbers: the first three are values of WM_STATE, the next three are actions
// in a _NET_WM_STATE message. Zero means withdrawn in one and remove in the other.
constexpr long kWithdrawnState = 0;
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
constexpr long kNetWmStateToggle = 2;
// The source indication of _NET_ACTIVE_WINDOW for pagers and tools like us:
// window managers do not refuse it as focus stealing.
constexpr long kSourcePager = 2;
// How deep a window manager nests a client inside its frame.
constexpr int kMaxFrameDepth = 4;

Error windowError(const std::string& what) {
    return Error{0, what};
}

}  // namespace

// --- Listing -----------------------------------------------------------

std::vector<Window> X11Windows::topLevelWindows() {
    if (x_.broken()) return {};
    // A window manager may have started, ended or been replaced since the last call, and the
    // choice of source below depends on it.
    x_.refreshWindowManager();
    std::vector<Window> bottomToTop;
    if (x_.capabilities().supports(x_.atoms().netClientListStacking)) {
        bottomToTop = stackFromClientList();
    } else {
        bottomToTop = stackFromTree();
    }
    // Both sources list the lowest window first, so A, B, C with C on top becomes C, B, A. Callers
    // rely on the topmost window being first.
    std::reverse(bottomToTop.begin(), bottomToTop.end());
    return bottomToTop;
}

std::vector<Window> X11Windows::stackFromClientList() {
    auto list = readLongs(x_.display(), x_.root(), x_.atoms().netClientListStacking, XA_WINDOW);
    // The property can be missing although its support was announced, for instance while the
    // window manager is going away; the window tree still gives an answer.
    if (!list) return stackFromTree();
    return {list->begin(), list->end()};
}

std::vector<Window> X11Windows::stackFromTree() {
    Window parent = 0;
    std::vector<Window> result;
    const bool managed = x_.capabilities().windowManager;
    for (Window child : childrenOf(x_.root(), &parent)) {
        // A trap for each child: one that was destroyed since the tree was queried is skipped
        // without spoiling the rest of the list.
        ErrorTrap trap(x_.display());
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x_.display(), child, &attributes) || trap.failedSoFar()) {
            continue;
        }
        // Menus, tooltips and the like bypass the window manager and do not count as top-level
        // windows here.
        if (attributes.override_redirect) continue;
        if (managed) {
            // The children of the root are frames: the client inside has WM_STATE.
            Window client = findClientBelow(child, kMaxFrameDepth);
            if (client) result.push_back(client);
            continue;
        }
        // Without a window manager: mapped windows, and windows we iconified.
        if (attributes.map_state != IsUnmapped || wmState(child) == kIconicState) {
            result.push_back(child);
        }
    }
    return result;
}

// Returns the children from bottom to top, as the server stacks them. The parent is set to 0 on
// failure and for the root itself, so callers must test it; the pointer itself must not be null.
std::vector<Window> X11Windows::childrenOf(Window window, Window* parent) {
    ErrorTrap trap(x_.display());
    Window root = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    *parent = 0;
    if (!XQueryTree(x_.display(), window, &root, parent, &children, &count) || trap.failedSoFar()) {
        return {};
    }
    std::vector<Window> result(children, children + count);
    if (children) XFree(children);
    return result;
}

Window X11Windows::findClientBelow(Window window, int depth) {
    // Tests that WM_STATE is present, not its value, so a window with the withdrawn state 0 is
    // found as well.
    if (wmState(window)) return window;
    if (depth == 0) return 0;
    Window parent = 0;
    auto children = childrenOf(window, &parent);
    // Depth first from the topmost child, so of several clients in one frame the upper one is
    // found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Window client = findClientBelow(*it, depth - 1)) return client;
    }
    return 0;
}

// The type of WM_STATE is the WM_STATE atom itself. Its first value is the state; the icon window
// that follows is ignored.
std::optional<long> X11Windows::wmState(Window window) {
    auto state = readLong(x_.display(), window, x_.atoms().wmState, x_.atoms().wmState);
    if (!state) return std::nullopt;
    return static_cast<long>(*state);
}

// Used only while no window manager runs, since otherwise the property belongs to the manager.
// Xlib takes format 32 data as an array of long even where a long has 64 bits, hence the type of
// the array.
void X11Windows::setWmState(Window window, long state) {
    long data[2] = {state, None};
    XChangeProperty(x_.display(), window, x_.atoms().wmState, x_.atoms().wmState, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
}

// The comparison is exact and case-sensitive. When several windows share the title, the topmost
// one wins, because the list starts there.
Window X11Windows::findByTitle(std::string_view title) {
    for (Window window : topLevelWindows()) {
        auto text = this->title(window);
        if (text && *text == title) return window;
    }
    return 0;
}

Window X11Windows::findByTitlePart(std::string_view part) {
    for (Window window : topLevelWindows()) {
        auto text = title(window);
        // An empty part is found in any title, so it gives the topmost window whose title can be
        // read.
        if (text && text->find(part) != std::string::npos) return window;
    }
    return 0;
}

std::optional<std::string> X11Windows::title(Window window) {
    if (x_.broken() || window == 0) return std::nullopt;
    const Atoms& atoms = x_.atoms();
    // The UTF-8 name comes first, and it wins even when it is empty; WM_NAME is read only when the
    // other is missing or has another type.
    if (auto name = readBytes(x_.display(), window, atoms.netWmName, atoms.utf8String)) {
        return name;
    }
    if (auto name = readTextProperty(x_.display(), window, XA_WM_NAME)) return name;
    // No title at all: still a window, with an empty title.
    if (exists(window)) return std::string();
    return std::nullopt;
}

// True for windows at any depth, not just top-level ones. The answer can be out of date by the
// next request, which is why callers still trap errors after asking.
bool X11Windows::exists(Window window) {
    if (x_.broken() || window == 0) return false;
    ErrorTrap trap(x_.display());
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x_.display(), window, &attributes) && !trap.failedSoFar();
}

Window X11Windows::related(Window window, WindowRelation relation) {
    if (!exists(window)) return 0;
    if (relation == WindowRelation::Owner) {
        ErrorTrap trap(x_.display());
        Window owner = 0;
        // A hint that names the root stands for no particular window, so it does not count as an
        // owner.
        if (XGetTransientForHint(x_.display(), window, &owner) && !trap.failedSoFar() &&
            owner != x_.root() && exists(owner)) {
            return owner;
        }
        // A child window's "owner" is its parent, as long as that is not the
        // root or a window manager's frame.
        Window parent = 0;
        childrenOf(window, &parent);
        // clientOf() returns the window itself for a client, whose parent would be a frame. A
        // different result means the window lies inside a client, and then its parent does too or
        // is that client.
        if (parent && parent != x_.root() && clientOf(window) != window) return parent;
        return 0;
    }
    if (relation == WindowRelation::FirstChild) {
        Window parent = 0;
        auto children = childrenOf(window, &parent);
        // The children come bottom to top, so the last one is the topmost.
        return children.empty() ? 0 : children.back();
    }
    std::vector<Window> siblings = topLevelWindows();
    // A window that is not top-level is compared with the other children of its parent, turned
    // round to run from top to bottom like the top-level list.
    if (std::find(siblings.begin(), siblings.end(), window) == siblings.end()) {
        Window parent = 0;
        childrenOf(window, &parent);
        siblings = childrenOf(parent, &parent);
        std::reverse(siblings.begin(), siblings.end());
    }
    auto it = std::find(siblings.begin(), siblings.end(), window);
    if (siblings.empty() || it == siblings.end()) return 0;
    // With the siblings C, B, A from top to bottom, Next of B is A, the window below, and Previous
    // is C. There is no wrapping: past either end the result is 0.
    switch (relation) {
        case WindowRelation::First:
            return siblings.front();
        case WindowRelation::Last:
            return siblings.back();
        case WindowRelation::Next:
            return std::next(it) == siblings.end() ? 0 : *std::next(it);
        case WindowRelation::Previous:
            return it == siblings.begin() ? 0 : *std::prev(it);
        default:
            return 0;
    }
}

// --- Process -----------------------------------------------------------

long X11Windows::processOf(Window window) {
    // XRes answers for any id in a client's range, window or not.
    if (!exists(window)) return 0;
    // The client writes this property itself, so it may be absent or 0; in both cases the server
    // is asked instead.
    if (auto pid = readLong(x_.display(), window, x_.atoms().netWmPid, XA_CARDINAL)) {
        if (*pid > 0) return static_cast<long>(*pid);
    }
    if (!x_.capabilities().xres) return 0;
    // The server knows the process of every local client, even one that
    // does not say so itself.
    ErrorTrap trap(x_.display());
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    long pid = 0;
    if (XResQueryClientIds(x_.display(), 1, &spec, &count, &values) == Success &&
        !trap.failedSoFar()) {
        // An answer that carries no process id gives a negative number, so the loop goes on until
        // a positive one turns up.
        for (long i = 0; i < count && pid <= 0; ++i) pid = XResGetClientPid(&values[i]);
        XResClientIdsDestroy(count, values);
    }
    return pid > 0 ? pid : 0;
}

// Follows the process's exe link in /proc. The result is empty when the process is unknown or the
// link cannot be read, which is usual for processes of other users.
std::string X11Windows::programPathOf(Window window) {
    long pid = processOf(window);
    if (pid <= 0) return {};
    char path[PATH_MAX];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    if (length <= 0) return {};
    // readlink() adds no terminating zero, so the returned length sets the end.
    return std::string(path, static_cast<std::size_t>(length));
}

// --- Kind --------------------------------------------------------------

bool X11Windows::isApplicationWindow(Window window) {
    if (x_.broken() || window == 0) return false;
    XWindowAttributes attributes{};
    {
        ErrorTrap trap(x_.display());
        if (!XGetWindowAttributes(x_.display(), window, &attributes) || trap.failedSoFar()) {
            return false;
        }
    }
    if (attributes.override_redirect) return false;
    // A window manager keeps WM_STATE on its clients; without one only the
    // windows we iconified have it, and the rest are shown while mapped.
    if (auto state = wmState(window)) {
        // Withdrawn windows can keep the property with the value 0, so its presence alone is not
        // enough.
        if (*state != kNormalState && *state != kIconicState) return false;
    } else if (attributes.map_state == IsUnmapped) {
        return false;
    }
    return hasApplicationType(window);
}

// Clients list their types in order of preference, so the first one known here decides and unknown
// ones are passed over: an unknown type followed by dialog counts as an application window. No
// list, or no known type in it, counts as one too.
bool X11Windows::hasApplicationType(Window window) {
    const Atoms& atoms = x_.atoms();
    auto types = readLongs(x_.display(), window, atoms.netWmWindowType, XA_ATOM);
    if (!types) return true;
    for (unsigned long type : *types) {
        if (type == atoms.netWmWindowTypeNormal || type == atoms.netWmWindowTypeDialog) return true;
        const auto& other = atoms.netWmWindowTypesOther;
        if (std::find(other.begin(), other.end(), type) != other.end()) return false;
    }
    return true;
}

// --- State -------------------------------------------------------------

std::vector<Atom> X11Windows::netWmState(Window window) {
    // A missing property means that no state is set, so callers get an empty list and need no
    // special case.
    auto list = readLongs(x_.display(), window, x_.atoms().netWmState, XA_ATOM);
    if (!list) return {};
    return {list->begin(), list->end()};
}

bool X11Windows::isIconic(Window window) {
    if (!exists(window)) return false;
    // WM_STATE alone settles it when it says iconic; a window without the property compares
    // unequal and falls through to the hidden state.
    if (wmState(window) == kIconicState) return true;
    auto states = netWmState(window);
    return std::find(states.begin(), states.end(), x_.atoms().netWmStateHidden) != states.end();
}

// Viewable means that the window and all its ancestors are mapped, so a mapped client inside an
// unmapped frame does not pass.
bool X11Windows::isViewable(Window window) {
    ErrorTrap trap(x_.display());
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x_.display(), window, &attributes) && !trap.failedSoFar() &&
           attributes.map_state == IsViewable;
}

Status X11Windows::noSuchWindow(Window window) {
    return windowError("There is no window " + std::to_string(window));
}

Status X11Windows::iconify(Window window, std::chrono::milliseconds timeout) {
    if (!exists(window)) return noSuchWindow(window);
    if (isIconic(window)) return {};
    ErrorTrap trap(x_.display());
    if (x_.capabilities().windowManager) {
        // This only sends a message to the root; the window manager acts on it later, hence the
        // wait below.
        XIconifyWindow(x_.display(), window, x_.screen());
    } else {
        // Without this state the unmapped window would drop out of stackFromTree(), and isIconic()
        // would not recognise it.
        setWmState(window, kIconicState);
        XUnmapWindow(x_.display(), window);
    }
    if (trap.failed()) return windowError("Cannot minimise the window: " + trap.description());
    if (!x_.waitFor([&] { return isIconic(window); }, timeout)) {
        return windowError("The window did not minimise");
    }
    return {};
}

Status X11Windows::restore(Window window, std::chrono::milliseconds timeout) {
    if (!exists(window)) return noSuchWindow(window);
    if (!isIconic(window)) return {};
    ErrorTrap trap(x_.display());
    if (x_.capabilities().supports(x_.atoms().netActiveWindow)) {
        // Window managers map and raise an iconic window they are asked to activate.
        sendToRoot(window, x_.atoms().netActiveWindow, kSourcePager, CurrentTime, 0, 0);
    }
    // Nobody else would reset the state that iconify() wrote, and the wait below would then see
    // the window as iconic until the time ran out.
    if (!x_.capabilities().windowManager) setWmState(window, kNormalState);
    XMapRaised(x_.display(), window);
    if (trap.failed()) return windowError("Cannot restore the window: " + trap.description());
    // Both conditions are needed, since the state may change before the window is actually on the
    // screen.
    if (!x_.waitFor([&] { return !isIconic(window) && isViewable(window); }, timeout)) {
        return windowError("The window was not restored");
    }
    return {};
}

// Success means that the window has the focus, not merely that the request was sent. The timeout
// bounds each stage rather than the whole call: restoring, becoming visible and settling each
// start with the full time.
Status X11Windows::activate(Window window, std::chrono::milliseconds timeout) {
    if (!exists(window)) return noSuchWindow(window);
    x_.refreshWindowManager();
    if (isIconic(window)) {
        if (Status restored = restore(window, timeout); !restored) return restored;
    }
    ErrorTrap trap(x_.display());
    if (x_.capabilities().supports(x_.atoms().netActiveWindow)) {
        // The message carries the source, a timestamp and the window that is active at present, in
        // that order.
        sendToRoot(window, x_.atoms().netActiveWindow, kSourcePager, CurrentTime,
                   static_cast<long>(foreground()), 0);
    } else {
        XMapRaised(x_.display(), window);
        // The server refuses to focus a window that is not viewable, with a BadMatch error, so the
        // map must have taken effect first.
        if (!x_.waitFor([&] { return isViewable(window); }, timeout)) {
            return windowError("The window did not become visible");
        }
        XSetInputFocus(x_.display(), window, RevertToParent, CurrentTime);
    }
    if (trap.failed()) return windowError("Cannot activate the window: " + trap.description());
    // A window manager is done once it also names the window active: until
    // then it may still move the focus for an earlier request.
    const bool managed = x_.capabilities().supports(x_.atoms().netActiveWindow);
    // With a window manager two things must agree: the keyboard focus, as foreground() sees it,
    // and the window named by _NET_ACTIVE_WINDOW.
    auto settled = [&] {
        if (foreground() != window) return false;
        if (!managed) return true;
        auto active = readLong(x_.display(), x_.root(), x_.atoms().netActiveWindow, XA_WINDOW);
        return active && *active == window;
    };
    // The focus may still move for an earlier request the window manager
    // has not handled yet: settled counts once it holds after a round trip.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
    };
    while (x_.waitFor(settled, left())) {
        // Without such a manager, or when the round trip gets no answer, the first settled state
        // is accepted. Otherwise it must still hold after the round trip; if the focus has moved
        // meanwhile, the loop waits again with the time that is left.
        if (!managed || !syncWithWindowManager(left()) || settled()) return {};
    }
    // Once the time is up the focus alone decides, so a manager that is late to name the window
    // active does not turn this into a failure.
    if (foreground() != window) return windowError("The window did not come to the foreground");
    return {};
}

Window X11Windows::foreground() {
    if (x_.broken()) return 0;
    // The keyboard focus is where keys go: its client is the foreground
    // window. The window manager's _NET_ACTIVE_WINDOW is the answer while
    // the focus is on none of the clients (on a frame, or on the root).
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display(), &focus, &revert);
    // None and PointerRoot are special values, not window ids, and must not be looked up in the
    // tree.
    if (focus != None && focus != PointerRoot) {
        if (Window client = clientOf(focus)) return client;
    }
    if (x_.capabilities().supports(x_.atoms().netActiveWindow)) {
        auto active = readLong(x_.display(), x_.root(), x_.atoms().netActiveWindow, XA_WINDOW);
        // The property may still name a window that is gone.
        if (active && *active != 0 && exists(*active)) return *active;
    }
    return 0;
}

// Climbs from a window to the client that contains it. With a window manager that is the nearest
// window upwards, itself included, that has WM_STATE, so a text field leads to its program's
// window. Without one it is the ancestor directly below the root. The result is 0 for the root and
// for a window that is gone.
Window X11Windows::clientOf(Window window) {
    const bool managed = x_.capabilities().windowManager;
    Window current = window;
    // The limit ends the climb even if windows are moved to other parents meanwhile.
    for (int guard = 0; guard < 64 && current && current != x_.root(); ++guard) {
        if (managed && wmState(current)) return current;
        Window parent = 0;
        childrenOf(current, &parent);
        if (parent == 0) return 0;
        if (parent == x_.root()) {
            // No WM_STATE was met on the way up, so the start was the frame or a part of it, and
            // the client is searched for downwards.
            return managed ? findClientBelow(current, kMaxFrameDepth) : current;
        }
        current = parent;
    }
    return 0;
}

// --- Requests ----------------------------------------------------------

bool X11Windows::hasProtocol(Window window, Atom protocol) {
    ErrorTrap trap(x_.display());
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(x_.display(), window, &protocols, &count) && !trap.failedSoFar()) {
        found = std::find(protocols, protocols + count, protocol) != protocols + count;
    }
    if (protocols) XFree(protocols);
    return found;
}

// Success means only that the request was sent. The program may ask the user first or stay open,
// so a caller that needs the window gone has to watch for it.
Status X11Windows::requestClose(Window window) {
    if (!exists(window)) return noSuchWindow(window);
    // _NET_CLOSE_WINDOW would make some window managers kill a program that
    // does not take WM_DELETE_WINDOW: such a window is not asked at all.
    if (!hasProtocol(window, x_.atoms().wmDeleteWindow)) {
        return windowError("The window does not accept close requests");
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x_.atoms().wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(x_.atoms().wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    ErrorTrap trap(x_.display());
    // With no event mask the event goes to the client that created the window, whatever events it
    // has selected.
    XSendEvent(x_.display(), window, False, NoEventMask, &event);
    if (trap.failed()) return windowError("Cannot ask the window to close: " + trap.description());
    return {};
}

Status X11Windows::setVisible(Window window, bool visible, std::chrono::milliseconds timeout) {
    if (!exists(window)) return noSuchWindow(window);
    ErrorTrap trap(x_.display());
    if (visible) {
        if (!x_.capabilities().windowManager) setWmState(window, kNormalState);
        XMapRaised(x_.display(), window);
    } else {
        // The withdrawn state takes the place of an iconic one, which would keep the unmapped
        // window in the list from stackFromTree() and make the wait below fail.
        if (!x_.capabilities().windowManager) setWmState(window, kWithdrawnState);
        // Besides unmapping, this sends the root an UnmapNotify, so that a window manager also
        // lets go of an iconic window, which is unmapped already.
        XWithdrawWindow(x_.display(), window, x_.screen());
    }
    if (trap.failed()) return windowError("Cannot show or hide the window: " + trap.description());
    // Done once the window manager, if any, has taken it on or let it go.
    auto settled = [&] {
        auto list = topLevelWindows();
        bool listed = std::find(list.begin(), list.end(), window) != list.end();
        // Being mapped and being listed change at different moments, so both must have reached the
        // wanted side.
        return visible ? isViewable(window) && listed : !isViewable(window) && !listed;
    };
    if (!x_.waitFor(settled, timeout)) {
        return windowError(visible ? "The window did not show" : "The window did not hide");
    }
    return {};
}

// Sends a request about a window to the window manager. The event goes to the root, and the two
// masks select the clients that manage the root's children; the window field names the window that
// is meant. The fifth data value stays 0.
void X11Windows::sendToRoot(Window window, Atom type, long d0, long d1, long d2, long d3) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = d0;
    event.xclient.data.l[1] = d1;
    event.xclient.data.l[2] = d2;
    event.xclient.data.l[3] = d3;
    XSendEvent(x_.display(), x_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

// The way depends on the situation. A viewable window under a manager that supports _NET_WM_STATE
// is changed by request alone. Without such a manager only the property is written. A window not
// yet viewable under one gets the property and, for adding and removing, the request as well.
Status X11Windows::changeNetWmState(Window window, long action, Atom first, Atom second) {
    if (!exists(window)) return noSuchWindow(window);
    ErrorTrap trap(x_.display());
    const bool managerChangesState = x_.capabilities().supports(x_.atoms().netWmState);
    const bool viewable = isViewable(window);
    if (!managerChangesState || !viewable) {
        // Nobody manages the window (or it is not shown yet): keep the
        // property ourselves, which is what a window manager reads when it
        // takes the window on.
        auto states = netWmState(window);
        for (Atom atom : {first, second}) {
            if (atom == None) continue;
            auto it = std::find(states.begin(), states.end(), atom);
            bool present = it != states.end();
            // A toggle is settled by what the property holds now: an absent atom is added, a
            // present one is removed. Adding a present atom or removing an absent one changes
            // nothing.
            bool wanted = action == kNetWmStateAdd || (action == kNetWmStateToggle && !present);
            if (present && !wanted) states.erase(it);
            if (!present && wanted) states.push_back(atom);
        }
        std::vector<long> data(states.begin(), states.end());
        // The whole list is replaced, but it was built from the current one, so states other than
        // the given atoms are kept.
        XChangeProperty(x_.display(), window, x_.atoms().netWmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    }
    // A window the manager has taken on but not shown yet changes only on
    // request too (it ignores the property from then on); adding or removing
    // twice is harmless, toggling twice is not. Source indication 2 again: a
    // request on the user's behalf.
    if (managerChangesState && (viewable || action != kNetWmStateToggle)) {
        sendToRoot(window, x_.atoms().netWmState, action, static_cast<long>(first),
                   static_cast<long>(second), kSourcePager);
    }
    if (trap.failed()) return windowError("Cannot change the window state: " + trap.description());
    return {};
}

Status X11Windows::setTopmost(Window window, bool topmost) {
    Status status = changeNetWmState(window, topmost ? kNetWmStateAdd : kNetWmStateRemove,
                                     x_.atoms().netWmStateAbove, None);
    // Without a window manager nothing keeps the window above: raise it now.
    if (status && topmost && !x_.capabilities().windowManager) {
        XRaiseWindow(x_.display(), window);
        // Raising has no reply to wait for, so the request could otherwise sit in Xlib's output
        // buffer.
        XFlush(x_.display());
    }
    return status;
}

// Goes by the state atom, not by the actual stacking order.
bool X11Windows::isTopmost(Window window) {
    auto states = netWmState(window);
    return std::find(states.begin(), states.end(), x_.atoms().netWmStateAbove) != states.end();
}

Status X11Windows::maximize(Window window) {
    if (x_.capabilities().windowManager) {
        // Both directions travel in one message, so the window manager can maximise in a single
        // step.
        return changeNetWmState(window, kNetWmStateAdd, x_.atoms().netWmStateMaximizedVert,
                                x_.atoms().netWmStateMaximizedHorz);
    }
    if (!exists(window)) return noSuchWindow(window);
    ErrorTrap trap(x_.display());
    Rect screen = screenRect();
    // The rectangle starts at 0, 0, so its right and bottom edges equal the width and height.
    XMoveResizeWindow(x_.display(), window, 0, 0, static_cast<unsigned>(screen.right),
                      static_cast<unsigned>(screen.bottom));
    if (trap.failed()) return windowError("Cannot maximise the window: " + trap.description());
    return {};
}

bool X11Windows::isMaximized(Window window) {
    auto states = netWmState(window);
    auto has = [&](Atom atom) {
        return std::find(states.begin(), states.end(), atom) != states.end();
    };
    // A window maximised in one direction only does not count.
    return has(x_.atoms().netWmStateMaximizedVert) && has(x_.atoms().netWmStateMaximizedHorz);
}

Status X11Windows::toggleAttention(Window window) {
    if (x_.capabilities().supports(x_.atoms().netWmStateDemandsAttention)) {
        return changeNetWmState(window, kNetWmStateToggle, x_.atoms().netWmStateDemandsAttention,
                                None);
    }
    // Without EWMH the urgency hint of WM_HINTS is the same request.
    if (!exists(window)) return noSuchWindow(window);
    ErrorTrap trap(x_.display());
    XWMHints* hints = XGetWMHints(x_.display(), window);
    XWMHints fresh{};
    // A window without WM_HINTS gets a zeroed set, in which the urgency flag becomes the only one.
    XWMHints* target = hints ? hints : &fresh;
    // Only the urgency bit flips, so the program's other hints survive and a second call restores
    // the first state.
    target->flags ^= XUrgencyHint;
    XSetWMHints(x_.display(), window, target);
    if (hints) XFree(hints);
    if (trap.failed()) return windowError("Cannot flash the window: " + trap.description());
    return {};
}

bool X11Windows::demandsAttention(Window window) {
    auto states = netWmState(window);
    // toggleAttention() may have used either the state atom or the urgency hint, and programs set
    // them too, so both are looked at.
    if (std::find(states.begin(), states.end(), x_.atoms().netWmStateDemandsAttention) !=
        states.end()) {
        return true;
    }
    ErrorTrap trap(x_.display());
    XWMHints* hints = XGetWMHints(x_.display(), window);
    bool urgent = hints && (hints->flags & XUrgencyHint);
    if (hints) XFree(hints);
    return urgent;
}

// The probe window exists only after syncWithWindowManager() has needed it. On a broken connection
// no request can be sent any more.
X11Windows::~X11Windows() {
    if (probe_ && !x_.broken()) {
        ErrorTrap trap(x_.display());
        XDestroyWindow(x_.display(), probe_);
        XFlush(x_.display());
    }
}

// Makes a round trip to the window manager by asking for the frame extents of a private window. A
// manager that handles its messages in order has dealt with the earlier ones by the time it
// answers. False means that it does not support this or did not answer in time.
bool X11Windows::syncWithWindowManager(std::chrono::milliseconds timeout) {
    const Atoms& atoms = x_.atoms();
    if (x_.broken() || !x_.capabilities().supports(atoms.netRequestFrameExtents)) return false;
    if (!probe_) {
        // Never mapped: the window manager only writes its frame extents.
        probe_ = XCreateSimpleWindow(x_.display(), x_.root(), -10, -10, 1, 1, 0, 0, 0);
        // Without this selection the server would not report the property change that serves as
        // the answer. Writing the same value again is reported too, so one probe serves all calls.
        XSelectInput(x_.display(), probe_, PropertyChangeMask);
    }
    bool answered = false;
    // Installed before the request is sent, so that a quick answer is not missed. It refers to
    // local variables and therefore has to be removed before the method returns.
    int handler = x_.addEventHandler([&](const XEvent& event) {
        if (event.type == PropertyNotify && event.xproperty.window == probe_ &&
            event.xproperty.atom == atoms.netFrameExtents) {
            answered = true;
        }
    });
    sendToRoot(probe_, atoms.netRequestFrameExtents, 0, 0, 0, 0);
    bool done = x_.waitFor([&] { return answered; }, timeout);
    x_.removeEventHandler(handler);
    return done;
}

// --- Pointer -----------------------------------------------------------

Rect X11Windows::screenRect() {
    if (x_.broken()) return {};
    // Right and bottom lie one past the last pixel: a width of 1920 gives right = 1920, with 1919
    // as the last column. Xlib holds the size itself, so this costs no round trip.
    return {0, 0, DisplayWidth(x_.display(), x_.screen()),
            DisplayHeight(x_.display(), x_.screen())};
}

Point X11Windows::pointerPosition() {
    if (x_.broken()) return {};
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    ErrorTrap trap(x_.display());
    // This fails when the pointer is on another screen of the display; the result is then an empty
    // point.
    if (!XQueryPointer(x_.display(), x_.root(), &root, &child, &rootX, &rootY, &x, &y, &mask)) {
        return {};
    }
    return {rootX, rootY};
}

void X11Windows::warpPointer(Point to) {
    if (x_.broken()) return;
    Rect screen = screenRect();
    // On a screen 1920 wide, x = 5000 becomes 1919 and x = -5 becomes 0.
    int x = std::clamp(to.x, screen.left, screen.right - 1);
    int y = std::clamp(to.y, screen.top, screen.bottom - 1);
    ErrorTrap trap(x_.display());
    // With None as the source window the move is unconditional, and the coordinates count from the
    // root's corner.
    XWarpPointer(x_.display(), None, x_.root(), 0, 0, 0, 0, x, y);
    // Waits until the server has handled the move, so that it is in effect on return and an error
    // arrives while the trap is still set.
    XSync(x_.display(), False);
}

}  // namespace zelvaret::x11
