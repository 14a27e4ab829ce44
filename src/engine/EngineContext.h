#pragma once

#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "log/ActivityLog.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Platform.h"

namespace zelvaret {

// What every runner works with: the shared state, the desktop, the clock and
// event pump that all waits go through, the user interface and the log. The
// program makes one and hands it to each engine part; tests make one over the
// simulated desktop and clock.
struct EngineContext {
    AppState& state;
    Platform& platform;
    const Clock& clock;
    EventPump& pump;
    Host& host;
    ActivityLog& log;

    // Waits while events keep being processed (waitSeconds).
    void wait(double seconds) const;
    void processEvents() const { pump.processPendingEvents(); }
    // The current time of day as "hh:mm:ss".
    std::string timeText() const;
    // Makes text the persistent error text and shows it on the error line.
    void showError(std::string_view text) const;
    // One log line (nothing while logging is off).
    void logLine(std::string_view line) const { log.append({line}); }
};

}  // namespace zelvaret
