/*
 * Carries out the context's longer helpers by passing its own clock, pump, state and host to the
 * shared functions.
 */
#include "engine/EngineContext.h"

#include "core/WaitSeconds.h"
#include "log/DateTimeText.h"

namespace zelvaret {

void EngineContext::wait(double seconds) const {
    waitSeconds(seconds, clock, pump);
}

std::string EngineContext::timeText() const {
    return DateTimeText::hhmmss(clock.now());
}

void EngineContext::showError(std::string_view text) const {
    // The state keeps its own copy of the text.
    state.persistentError = std::string(text);
    host.showErrorLine(text);
}

}  // namespace zelvaret
