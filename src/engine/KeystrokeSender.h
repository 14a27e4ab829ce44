#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/EngineContext.h"
#include "platform/Error.h"
#include "platform/Platform.h"

namespace zelvaret {

// How a run goes on after sending.
enum class SendOutcome {
    GoOn,        // normal end
    Stop,        // the runner ends
    WindowGone,  // program form: the program window vanished (the run goes on
                 // to its time limit, keeping the vanished window)
};

// The run's two checking switches, both on at the start of a run; the
// markers switch them off for the rest of it.
struct CheckingSwitches {
    bool window = true;
    bool program = true;
};

// Sends keystroke text in the three forms the runners use. A piece that cannot
// be read or typed goes to the failure handler (the runner's error line) and
// sending goes on with the next piece.
class KeystrokeSender {
  public:
    using FailureHandler = std::function<void(const Error&)>;

    KeystrokeSender(const EngineContext& context, FailureHandler onFailure)
        : context_(context), onFailure_(std::move(onFailure)) {}

    // The keys answering a closing program's question: no target, no checks,
    // no log lines.
    void sendExitKeys(std::string_view text);

    struct ProgramTarget {
        WindowId window = kNoWindow;
        ProcessHandle process = kNoProcess;
        std::string programText;
    };
    // An Event's keystrokes to the program it started.
    SendOutcome sendToProgram(std::string_view text, const ProgramTarget& target,
                              CheckingSwitches& checks);

    // A Task's keystrokes to the window it found.
    SendOutcome sendToWindow(std::string_view text, WindowId target, CheckingSwitches& checks);

    // Reads the notation and types it; failures go to the failure handler.
    void sendPiece(std::string_view piece);

  private:
    bool programStillRunning(const ProgramTarget& target) const;
    bool targetInFront(WindowId target) const;
    std::string foregroundTitle() const;
    void switchWindowCheckingOff(CheckingSwitches& checks) const;

    const EngineContext& context_;
    FailureHandler onFailure_;
};

}  // namespace zelvaret
