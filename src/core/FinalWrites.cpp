/*
 * Saves the program's state as it ends, either by a direct call to runFinalWrites or from an
 * atexit handler, which finds its work through one pointer that an armed FinalWritesAtExit aims at
 * its own member.
 */
#include "core/FinalWrites.h"

#include <cstdlib>

#include "core/AppState.h"

namespace zelvaret {

namespace {

// The writes an exit() is to run; set while a FinalWritesAtExit is armed.
std::function<void()>* pendingAtExit = nullptr;

void runPendingAtExit() {
    if (pendingAtExit == nullptr || !*pendingAtExit) return;
    // Taking the work out and emptying the slot before the call keeps a later pass through here
    // from running the writes again.
    std::function<void()> writes = std::move(*pendingAtExit);
    *pendingAtExit = nullptr;
    writes();
}

}  // namespace

bool runFinalWrites(AppState& state, const FinalWriteSteps& steps) {
    auto attempt = [&](const std::function<Status()>& write) {
        const Status written = write();
        if (!written) steps.tell(state.persistentError);
        return written.ok();
    };
    const bool settingsWritten = attempt(steps.writeSettings);
    const bool dataWritten = attempt(steps.writeDataFile);
    const bool passwordsWritten = attempt(steps.writePasswordFile);
    if (settingsWritten && !(dataWritten && passwordsWritten)) attempt(steps.writeSettings);
    return settingsWritten && dataWritten && passwordsWritten;
}

FinalWritesAtExit::FinalWritesAtExit(std::function<void()> writes) : writes_(std::move(writes)) {
    // The static registers the handler once, however many objects are constructed.
    static const bool registered = std::atexit(runPendingAtExit) == 0;
    (void)registered;
    pendingAtExit = &writes_;
}

FinalWritesAtExit::~FinalWritesAtExit() {
    if (pendingAtExit == &writes_) pendingAtExit = nullptr;
}

void FinalWritesAtExit::disarm() {
    writes_ = nullptr;
}

}  // namespace zelvaret
