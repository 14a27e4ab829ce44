/*
 * Cuts keystroke text at its separators and, for each piece, waits out its pause, makes the checks
 * of the chosen form, then parses the piece and types it. Text without a separator is typed whole,
 * without a pause. The two forms with a target read the caller's switches on every pass, so a
 * marker among the pieces changes the passes after it. A failure to parse or type goes to the
 * handler and does not show in the outcome, which tells only how the checks ended.
 */
#include "engine/KeystrokeSender.h"

#include "engine/KeyNotation.h"
#include "engine/KeystrokePieces.h"

namespace zelvaret {

namespace {

constexpr std::string_view kWindowGoneLine = "Can't send keys.  Window no longer exists.";

}  // namespace

void KeystrokeSender::sendPiece(std::string_view piece) {
    auto keys = parseKeyNotation(piece);
    if (!keys) {
        onFailure_(keys.error());
        return;
    }
    // An empty sequence is no failure: nothing is typed and the handler is not called.
    if (keys.value().empty()) return;
    if (auto status = context_.platform.typeKeys(keys.value()); !status) onFailure_(status.error());
}

// A live process counts even without its window, and an existing window counts even when the
// process has ended or was never known. That is why sendToProgram tests the window separately
// afterwards.
bool KeystrokeSender::programStillRunning(const ProgramTarget& target) const {
    Platform& platform = context_.platform;
    return (target.process != kNoProcess &&
            platform.processExitCode(target.process) == kStillActive) ||
           platform.windowExists(target.window);
}

bool KeystrokeSender::targetInFront(WindowId target) const {
    Platform& platform = context_.platform;
    WindowId front = platform.foregroundWindow();
    if (front == target) return true;
    for (int relation = 0; relation <= 5; ++relation) {
        WindowId related = platform.relatedWindow(front, static_cast<WindowRelation>(relation));
        // Without the kNoWindow test, a relation that has no window would match a target that is
        // itself kNoWindow.
        if (related != kNoWindow && related == target) return true;
    }
    return false;
}

std::string KeystrokeSender::foregroundTitle() const {
    return context_.platform.windowTitle(context_.platform.foregroundWindow());
}

void KeystrokeSender::switchWindowCheckingOff(CheckingSwitches& checks) const {
    if (!checks.window) return;
    checks.window = false;
    context_.logLine("!!WINDOW CHECKING OFF!!");
}

void KeystrokeSender::sendExitKeys(std::string_view text) {
    if (!KeystrokePieces::hasSeparators(text)) {
        sendPiece(text);
        return;
    }
    KeystrokePieces pieces(text);
    for (;;) {
        auto piece = pieces.next();
        // The wait also runs when no separator is left: "y;" waits 10 seconds, types y, then waits
        // 1 second more before returning.
        context_.wait(piece.pauseSeconds);
        if (!piece.found) return;
        sendPiece(piece.text);
    }
}

SendOutcome KeystrokeSender::sendToProgram(std::string_view text, const ProgramTarget& target,
                                           CheckingSwitches& checks) {
    Platform& platform = context_.platform;
    if (!KeystrokePieces::hasSeparators(text)) {
        if (!programStillRunning(target)) {
            context_.logLine(target.programText + " ended at " + context_.timeText());
            return SendOutcome::Stop;
        }
        platform.activateWindow(target.window);
        // Read after the activation but before typing, since the keys themselves may close the
        // window or bring another to the front.
        std::string title = foregroundTitle();
        sendPiece(text);
        context_.logLine("Send: " + std::string(text) + " to " + title);
        return SendOutcome::GoOn;
    }
    KeystrokePieces pieces(text);
    bool found = true;
    // The length of the rest decides on a last pass: "a,b" ends after a, because one character is
    // left, while "a,bc" gets another pass that waits 1 second and makes the checks but types
    // nothing.
    while (found && pieces.moreThanOneCharacterLeft()) {
        auto piece = pieces.next();
        found = piece.found;
        context_.wait(piece.pauseSeconds);
        if (checks.program && !programStillRunning(target)) {
            context_.logLine("Can't send keys.  " + target.programText + " ended at " +
                             context_.timeText());
            return SendOutcome::Stop;
        }
        if (checks.program && !platform.windowExists(target.window)) {
            context_.logLine(kWindowGoneLine);
            return SendOutcome::WindowGone;
        }
        if (checks.window && !targetInFront(target.window)) {
            if (platform.isWindowMinimized(target.window)) platform.restoreWindow(target.window);
            platform.activateWindow(target.window);
        }
        if (!piece.found) break;
        // The checks above have already run for this piece, so a marker first takes effect on the
        // next one.
        if (piece.text == kNoVerifyWindow) {
            switchWindowCheckingOff(checks);
        } else if (piece.text == kNoVerifyProgram) {
            if (checks.program) {
                checks.program = false;
                context_.logLine("!!PROGRAM CHECKING OFF!!");
            }
        } else if (!piece.text.empty()) {
            context_.logLine("Send: " + std::string(piece.text) + " to " + foregroundTitle());
            sendPiece(piece.text);
        }
        context_.processEvents();
    }
    return SendOutcome::GoOn;
}

SendOutcome KeystrokeSender::sendToWindow(std::string_view text, WindowId target,
                                          CheckingSwitches& checks) {
    Platform& platform = context_.platform;
    if (!KeystrokePieces::hasSeparators(text)) {
        std::string title = foregroundTitle();
        sendPiece(text);
        context_.logLine("Send: " + std::string(text) + " to " + title);
        return SendOutcome::GoOn;
    }
    KeystrokePieces pieces(text);
    for (;;) {
        auto piece = pieces.next();
        context_.wait(piece.pauseSeconds);
        if (checks.window && !platform.windowExists(target)) {
            context_.logLine(kWindowGoneLine);
            return SendOutcome::Stop;
        }
        context_.processEvents();
        if (checks.window && !targetInFront(target)) {
            platform.activateWindow(target);
            context_.processEvents();
        }
        // Tested only after the wait and the checks, so a window that vanishes after the last
        // piece still gives Stop.
        if (!piece.found) return SendOutcome::GoOn;
        if (piece.text == kNoVerifyWindow) {
            switchWindowCheckingOff(checks);
        } else if (!piece.text.empty()) {
            context_.logLine("Send: " + std::string(piece.text) + " to & " + foregroundTitle());
            sendPiece(piece.text);
        }
        context_.processEvents();
    }
}

}  // namespace zelvaret
