#include "platform/x11/LaunchTracker.h"

#include <algorithm>

#include "platform/Platform.h"

namespace zelvaret::x11 {

namespace {

constexpr std::chrono::milliseconds kShowTimeout{1000};
// How long a window manager may take to show a window it has taken on (it
// is usually at once; a busy desktop takes seconds).
constexpr std::chrono::milliseconds kShownByManagerTimeout{5000};
constexpr int kMaximizeAttempts = 3;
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
    const bool first = pending_.empty();
    if (first) {
        // Windows that exist now are not the new program's ...
        known_.clear();
        changed_ = false;
    }
    Window foreground = windows_.foreground();
    for (Window window : current) {
        long pid = windows_.processOf(window);
        if (pid > 0 && matches(launch, pid)) {
            // ... unless the program was quicker to show one than we were to
            // get here (on a busy machine it can be): its own windows are
            // new, and one of them that has the focus already is not the
            // window to give it back to.
            known_.erase(window);
            changed_ = true;
            if (window == foreground) foreground = 0;
        } else if (first) {
            known_[window] = pid;
        }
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
    std::map<Window, long> listed;
    std::vector<std::pair<Entry, Window>> found;
    for (Window window : windows_.topLevelWindows()) {
        long pid = windows_.processOf(window);
        listed[window] = pid;
        // A listed id whose process changed is a new window with an old id.
        auto known = known_.find(window);
        if (pid <= 0 || (known != known_.end() && known->second == pid)) continue;
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Entry& e) { return matches(e.launch, pid); });
        if (it == pending_.end()) continue;
        found.emplace_back(*it, window);
        pending_.erase(it);
    }
    known_ = std::move(listed);
    for (const auto& [entry, window] : found) apply(entry, window);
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
            maximizeConfirmed(window);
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

void LaunchTracker::maximizeConfirmed(Window window) {
    // The window manager says in the window's state when it has maximised
    // it: ask again (a few times) while the answer to a round trip shows the
    // request was not taken up.
    for (int attempt = 0; attempt < kMaximizeAttempts; ++attempt) {
        if (!windows_.maximize(window) || !x_.capabilities().windowManager) return;
        if (!windows_.syncWithWindowManager(kShowTimeout)) return;
        if (windows_.isMaximized(window)) return;
    }
}

}  // namespace zelvaret::x11
