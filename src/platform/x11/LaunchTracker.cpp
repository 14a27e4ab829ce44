#include "platform/x11/LaunchTracker.h"

#include <algorithm>

#include "platform/Platform.h"

namespace zelvaret::x11 {

namespace {

constexpr std::chrono::milliseconds kShowTimeout{1000};
// How long a window manager may take to show a window it has taken on (it
// is usually at once; a busy desktop takes seconds).
constexpr std::chrono::milliseconds kShownByManagerTimeout{5000};
// ShowWindow codes that show a window without activating it.
constexpr int kShowNoActivate = 4;
constexpr int kShowNa = 8;

}  // namespace

LaunchTracker::LaunchTracker(X11Connection& connection, X11Windows& windows, LineageReader lineage)
    : x_(connection), windows_(windows), lineage_(std::move(lineage)) {
    handler_ = x_.addEventHandler([this](const XEvent& event) {
        if (event.type == MapNotify || event.type == ReparentNotify ||
            (event.type == PropertyNotify &&
             (event.xproperty.atom == x_.atoms().netClientList ||
              event.xproperty.atom == x_.atoms().netClientListStacking))) {
            changed_ = true;
        }
    });
}

LaunchTracker::~LaunchTracker() {
    x_.removeEventHandler(handler_);
}

void LaunchTracker::add(const PendingLaunch& launch) {
    auto current = windows_.topLevelWindows();
    if (pending_.empty()) {
        // Windows that exist now are not the new program's ...
        known_ = std::set<Window>(current.begin(), current.end());
        changed_ = false;
    }
    Window foreground = windows_.foreground();
    // ... unless the program was quicker to show one than we were to get
    // here (on a busy machine it can be): its own windows are new, and one
    // of them that has the focus already is not the window to give it back to.
    for (Window window : current) {
        long pid = windows_.processOf(window);
        if (pid <= 0 || !matches(launch, pid)) continue;
        if (known_.erase(window)) changed_ = true;
        if (window == foreground) foreground = 0;
    }
    pending_.push_back({launch, std::chrono::steady_clock::now(), foreground});
}

bool LaunchTracker::matches(const PendingLaunch& launch, long pid) {
    if (pid == launch.pid) return true;
    auto lineage = lineage_(pid);
    if (!lineage) return false;
    return (launch.processGroup > 0 && lineage->processGroup == launch.processGroup) ||
           (launch.session > 0 && lineage->session == launch.session);
}

void LaunchTracker::service() {
    if (pending_.empty()) return;
    auto now = std::chrono::steady_clock::now();
    std::erase_if(pending_, [now](const Entry& e) { return now - e.added > kForgetAfter; });
    if (!changed_ || pending_.empty()) return;
    changed_ = false;
    for (Window window : windows_.topLevelWindows()) {
        if (!known_.insert(window).second) continue;
        long pid = windows_.processOf(window);
        if (pid <= 0) continue;
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Entry& e) { return matches(e.launch, pid); });
        if (it == pending_.end()) continue;
        Entry entry = *it;
        pending_.erase(it);
        apply(entry, window);
        if (pending_.empty()) break;
    }
}

void LaunchTracker::apply(const Entry& entry, Window window) {
    // A window manager lists a window when it takes it on and shows it a
    // moment later; openbox loses a maximise or minimise asked for in
    // between. Act once the window is shown (or minimised from the start).
    if (x_.capabilities().windowManager) {
        (void)x_.waitFor([&] { return windows_.isViewable(window) || windows_.isIconic(window); },
                         kShownByManagerTimeout);
    }
    // The window managers' own focus rules may already have acted on the
    // window; every branch sets the state it needs explicitly.
    switch (entry.launch.showCode) {
        case static_cast<int>(ShowState::Hidden):
            (void)windows_.setVisible(window, false, kShowTimeout);
            break;
        case static_cast<int>(ShowState::Minimized):
        case static_cast<int>(ShowState::MinimizedNoActivate):
            (void)windows_.iconify(window, kShowTimeout);
            if (entry.launch.showCode == static_cast<int>(ShowState::MinimizedNoActivate) &&
                entry.previousForeground && windows_.foreground() != entry.previousForeground) {
                (void)windows_.activate(entry.previousForeground, kShowTimeout);
            }
            break;
        case static_cast<int>(ShowState::Maximized):
            (void)windows_.maximize(window);
            (void)windows_.activate(window, kShowTimeout);
            break;
        case kShowNoActivate:
        case kShowNa:
            if (entry.previousForeground && windows_.foreground() == window) {
                (void)windows_.activate(entry.previousForeground, kShowTimeout);
            }
            break;
        default:
            (void)windows_.activate(window, kShowTimeout);
            break;
    }
}

}  // namespace zelvaret::x11
