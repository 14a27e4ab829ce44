#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Windows.h"

namespace zelvaret::x11 {

// Who a process is, as far as matching a window to the program we started
// goes (same fields as the POSIX backend reads from /proc).
struct ProcessLineage {
    long pid = 0;
    long processGroup = 0;
    long session = 0;
};

// A program we started, whose first window still has to appear.
struct PendingLaunch {
    long pid = 0;
    long processGroup = 0;
    long session = 0;
    int showCode = 1;
};

// Watches for the first window of each program we start and shows it in the
// state the start asked for: normal (and focused, which without a window
// manager nothing else does), minimised, maximised, shown without activation
// or hidden. A window belongs to a launch when its process is the program, or
// is in the program's process group or session (a launcher that hands over
// to a helper and exits).
class LaunchTracker {
  public:
    using LineageReader = std::function<std::optional<ProcessLineage>(long pid)>;

    LaunchTracker(X11Connection& connection, X11Windows& windows, LineageReader lineage);
    ~LaunchTracker();
    LaunchTracker(const LaunchTracker&) = delete;
    LaunchTracker& operator=(const LaunchTracker&) = delete;

    void add(const PendingLaunch& launch);
    // Looks at windows that appeared since the last call (cheap when
    // nothing was mapped) and applies the show states.
    void service();
    std::size_t pendingCount() const { return pending_.size(); }

    // How long a launch waits for its window before it is forgotten.
    static constexpr std::chrono::seconds kForgetAfter{60};

  private:
    struct Entry {
        PendingLaunch launch;
        std::chrono::steady_clock::time_point added;
        Window previousForeground = 0;
    };
    bool matches(const PendingLaunch& launch, long pid);
    void apply(const Entry& entry, Window window);
    void maximizeConfirmed(Window window);

    X11Connection& x_;
    X11Windows& windows_;
    LineageReader lineage_;
    int handler_ = 0;
    bool changed_ = false;
    std::vector<Entry> pending_;
    // The listed windows we have looked at, with the process each belonged
    // to: the server hands the id of a window that is gone to the next
    // client's window, and the window manager may still list the old one.
    std::map<Window, long> known_;
};

}  // namespace zelvaret::x11
