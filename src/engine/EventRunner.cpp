/*
 * Carries out one Event record from start to end. A Run object travels through the steps and
 * collects what they learn: the start's result, the process handle, the program's window and
 * whether the queue took over. The order matters: the named window is closed before the start, the
 * program's window is looked for before keys are sent, and the queue comes last because it needs
 * both the handle and the window. Whichever way a valid record's run ends, finish logs the end and
 * settles who owns the handle.
 */
#include "engine/EventRunner.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "core/NumberText.h"
#include "core/PathText.h"
#include "engine/KeystrokePieces.h"
#include "engine/NameTag.h"
#include "engine/RunnerFailure.h"

namespace zelvaret {

namespace {

// Together with the pause below this gives a polling loop about two seconds before it gives up.
constexpr int kLookUps = 20;
constexpr double kLookUpSeconds = 0.1;
constexpr int kWholeTitle = std::numeric_limits<int>::max();
// A document opener's result below this is a failure code.
constexpr std::int64_t kFirstGoodStartResult = 33;

// A whole number from a field, or the default when the field is empty.
int fieldNumber(const std::string& text, int whenEmpty, double factor = 1) {
    // The default is returned as it stands, without the factor.
    if (text.empty()) return whenEmpty;
    return roundToInt32(leadingNumber(text) * factor);
}

bool directoryExists(const std::string& path) {
    // The overload with an error code makes an unreadable path count as no directory instead of
    // throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

int maximumRunSeconds(const std::string& maxRunMinutes) {
    // The first 60 is the default in seconds and the second turns minutes into seconds: "1.5"
    // gives 90, and an empty field gives 60.
    return fieldNumber(maxRunMinutes, 60, 60);
}

// What one run knows, handed from step to step. The record is held by value, so a change to the
// table while a wait processes events does not alter the run.
struct EventRunner::Run {
    int row = 0;
    EventRecord record;
    std::string nameTag;
    std::string recordName;
    int maxSeconds = 60;
    int keyDelay = 1;
    int showCode = 1;
    std::string workingDir;  // for a program start
    bool started = false;
    std::string programText;
    // A process id after a program start, but the opener's result code after a document start;
    // reportStart judges the two differently.
    std::int64_t startResult = 0;
    ProcessHandle process = kNoProcess;
    // Once true, the handle belongs to the termination queue and finish must leave it alone.
    bool processHandedOver = false;
    WindowId programWindow = kNoWindow;
    // Noted when the window is found, so that queueProgram can later tell whether a window still
    // belongs to the same process.
    ProcessId programWindowProcess = 0;
    // The window that disappeared while keys were being sent; queueProgram tries it as its second
    // choice.
    WindowId vanishedWindow = kNoWindow;
    CheckingSwitches checks;
    // Tells finish which closing line to log; processHandedOver separately records who owns the
    // handle.
    bool queued = false;

    const std::string& field(int number) const { return record[static_cast<std::size_t>(number)]; }
};

void EventRunner::fail(const Run& run, const Error& error) {
    context_.showError(runnerFailureText(error, run.field(field::Description), kEventRoutine));
    context_.host.setStatusLine("");
}

void EventRunner::run() {
    const EventTable& table = context_.state.table;
    Run run;
    run.row = context_.state.runRow;
    // Nothing has been logged or shown yet, so a row that is not valid leaves no trace.
    if (!table.validRow(run.row)) return;
    run.record = table.record(run.row);
    const std::string& description = run.field(field::Description);
    run.nameTag = nameTag(description, "Event", run.row);
    run.recordName = description.empty() ? "Event #" + std::to_string(run.row) : description;

    context_.host.setStatusLine("Currently running" + run.nameTag);
    context_.logLine(context_.log.headerStamp() + run.nameTag);

    run.maxSeconds = maximumRunSeconds(run.field(field::MaxRunMinutes));
    run.keyDelay = fieldNumber(run.field(field::KeyDelay), 1);
    run.showCode = fieldNumber(run.field(field::Style), 1);

    if (!run.field(field::CloseWindowTitle).empty()) closeNamedWindow(run);

    const bool somethingToStart =
        !run.field(field::ProgramFile).empty() || !run.field(field::CommandLine).empty();
    if (somethingToStart) {
        if (!run.field(field::ProgramFile).empty()) {
            startProgram(run);
        } else {
            startDocument(run);
        }
        findProgramWindow(run);
        // After a failed start there is nothing to send keys to or to limit, so just the closing
        // step remains.
        if (!reportStart(run)) {
            finish(run);
            return;
        }
    } else if (context_.log.isOn()) {
        context_.showError("Nothing specified to run");
        context_.logLine("Nothing specified to run");
    }

    SendOutcome outcome = SendOutcome::GoOn;
    if (!run.field(field::Keystrokes).empty()) outcome = sendKeystrokes(run);
    // Stop means the program has already ended. A vanished window still goes on to the queue,
    // because its process may be running and the time limit should hold.
    if (outcome != SendOutcome::Stop) queueProgram(run);
    finish(run);
}

void EventRunner::closeNamedWindow(Run& run) {
    Platform& platform = context_.platform;
    const std::string& title = run.field(field::CloseWindowTitle);
    WindowId window = platform.findWindowByTitle(title);
    if (window == kNoWindow) {
        std::string message =
            "Error in " + run.recordName + ".  Window \"" + title + "\" not found.";
        context_.showError(message);
        context_.logLine(message);
        return;
    }
    // The window is brought back first, so that a question it asks on closing can be seen and
    // answered.
    if (platform.isWindowMinimized(window)) platform.restoreWindow(window);
    const bool delivered = platform.requestWindowClose(window);
    context_.wait(kLookUpSeconds);
    // The window is looked up by title anew, so another window with the same title also counts as
    // still there.
    auto stillThere = [&] { return platform.findWindowByTitle(title) != kNoWindow; };
    if (delivered) {
        // Leaves the loop as soon as the title is gone. A request that was not delivered skips
        // this wait and goes straight to the exit keys.
        for (int i = 0; i < kLookUps && stillThere(); ++i) context_.wait(kLookUpSeconds);
    }
    if (!delivered || stillThere()) {
        // Normally the program's own "save changes" question is in front now.
        KeystrokeSender sender(context_, [&](const Error& error) { fail(run, error); });
        const std::string& keys = run.field(field::ExitKeystrokes);
        // Keys with separators go to the sender's routine for exit keys; without them the whole
        // text is sent as a single piece.
        if (KeystrokePieces::hasSeparators(keys)) {
            sender.sendExitKeys(keys);
        } else {
            sender.sendPiece(keys);
        }
    }
    // Gives the window another two seconds or so to react to the keys; if it has already gone, the
    // loop ends at once.
    for (int i = 0; i < kLookUps && stillThere(); ++i) context_.wait(kLookUpSeconds);
    context_.logLine((stillThere() ? "Can't close: " : "closed: ") + title);
}

void EventRunner::startProgram(Run& run) {
    Platform& platform = context_.platform;
    EventTable& table = context_.state.table;
    // The program's directory always ends in the separator, also in the table.
    std::string dir = run.field(field::ProgramDir);
    addBackslash(dir);
    table.setField(run.row, field::ProgramDir, dir);
    // The run holds a copy of the record, so the changed folder has to be put there as well as in
    // the table.
    run.record[field::ProgramDir] = dir;

    const std::string& workingDir = run.field(field::WorkingDir);
    // The last character is taken to be the separator and dropped: "/data/work/" is tried as
    // "/data/work". A lone "/" is ignored, and a folder that does not exist leaves the program's
    // working directory empty.
    if (workingDir.size() > 1) {
        std::string withoutLast = workingDir.substr(0, workingDir.size() - 1);
        if (directoryExists(withoutLast)) run.workingDir = withoutLast;
    }

    run.programText = dir + run.field(field::ProgramFile);
    if (!run.field(field::CommandLine).empty())
        run.programText += " " + run.field(field::CommandLine);
    run.started = true;
    auto started = platform.startProgram(run.programText, run.showCode, run.workingDir);
    if (!started) {
        fail(run, started.error());
        // 0 is the value that reportStart takes as a failed program start.
        run.startResult = 0;
        return;
    }
    run.startResult = started.value().pid;
    context_.processEvents();
    // The start may give no handle, in which case one is opened from the process id. Either way
    // the run owns it until the queue takes it.
    run.process = started.value().handle != kNoProcess ? started.value().handle
                                                       : platform.openProcess(started.value().pid);
}

// Opens the command line text as a document. No process handle results, so later steps have to
// judge the program by its window. Unlike startProgram, this passes the working folder on with its
// last character.
void EventRunner::startDocument(Run& run) {
    run.programText = run.field(field::CommandLine);
    run.started = true;
    const std::string& workingDir = run.field(field::WorkingDir);
    run.startResult = context_.platform.openDocument(
        run.programText, workingDir.size() > 1 ? workingDir : std::string(), run.showCode);
}

// Called before reportStart, so a failed start passes through here too.
void EventRunner::findProgramWindow(Run& run) {
    Platform& platform = context_.platform;
    WindowId front = platform.foregroundWindow();
    // Looks at the window in front up to 21 times, until it belongs to the process id just
    // started. Running out of tries is no error; the ownership tests below decide.
    for (int i = 0; i < kLookUps && platform.windowProcess(front) != run.startResult; ++i) {
        context_.wait(kLookUpSeconds);
        front = platform.foregroundWindow();
    }
    // The whole title: one cut to the 127 characters that a title read keeps
    // would match no window, and a program with a long title would get neither
    // its keys nor its time limit.
    WindowId byTitle = platform.findWindowByTitle(platform.windowTitle(front, kWholeTitle));
    // The window in front is only the program's when it belongs to the
    // started program: after a wait in vain it is often our own main window
    // or the user's terminal, which must get neither the keys nor the time
    // limit. Otherwise the program showed no window.
    const ProcessId started = run.field(field::ProgramFile).empty()
                                  ? platform.lastDocumentOpener()
                                  : static_cast<ProcessId>(run.startResult);
    // The window found by title is preferred, and the one in front is the second choice; either
    // must belong to the start.
    if (platform.windowBelongsToStart(byTitle, started)) {
        run.programWindow = byTitle;
    } else if (platform.windowBelongsToStart(front, started)) {
        run.programWindow = front;
    } else {
        run.programWindow = kNoWindow;
    }
    run.programWindowProcess = platform.windowProcess(run.programWindow);
}

bool EventRunner::reportStart(Run& run) {
    // For a document a result of 32 is a failure and 33 a success, while a program fails with 0
    // alone.
    const bool documentStart = run.field(field::ProgramFile).empty();
    // A program start gives a process id, and a started program may have a
    // small one (inside a process-id namespace ids begin at 1), so only a
    // failed start (id 0) counts; the opener's codes of 32 and below are its
    // failures.
    const bool failed = documentStart
                            ? static_cast<std::uint64_t>(run.startResult) < kFirstGoodStartResult
                            : run.startResult == 0;
    if (failed) {
        // The message depends on logging, but the false returned below does not, so the run ends
        // early in both cases.
        if (context_.log.isOn()) {
            std::string reason =
                documentStart
                    ? std::string(documentFailureReason(static_cast<int>(run.startResult)))
                    : std::string();
            std::string message = "Could not open " + run.programText + " (" + reason + ")";
            context_.showError(message);
            context_.logLine(message);
        }
        return false;
    }
    context_.logLine("Opened: " + run.programText);
    return true;
}

// Brings the program forward, waits out the key delay and sends the keys. The outcome tells run
// whether the program may still be queued.
SendOutcome EventRunner::sendKeystrokes(Run& run) {
    Platform& platform = context_.platform;
    platform.activateWindow(run.programWindow);
    context_.logLine("Activate: " + platform.windowTitle(run.programWindow));
    if (run.keyDelay > 1) {
        // Waits in steps of one second, so a window that closes early ends the delay. A delay of 1
        // or less adds no wait.
        for (int i = 0; i < run.keyDelay && platform.windowExists(run.programWindow); ++i) {
            context_.wait(1);
        }
    }
    KeystrokeSender::ProgramTarget target{run.programWindow, run.process, run.programText};
    // Either sign of life is enough: a document start has no handle, and a running program may
    // have no window.
    const bool stillRunning =
        (run.process != kNoProcess && platform.processExitCode(run.process) == kStillActive) ||
        platform.windowExists(run.programWindow);
    if (!stillRunning) {
        context_.logLine("Program: " + run.programText + " ended at " + context_.timeText());
        return SendOutcome::Stop;
    }
    if (run.programWindow == kNoWindow) {
        // The program showed no window of its own: the keys would go to
        // whichever window has the focus (a terminal, our own window).
        context_.logLine("Can't send keys.  Window no longer exists.");
        return SendOutcome::WindowGone;
    }
    context_.logLine("Sending keystrokes");
    KeystrokeSender sender(context_, [&](const Error& error) { fail(run, error); });
    SendOutcome outcome = sender.sendToProgram(run.field(field::Keystrokes), target, run.checks);
    // Kept because the process can outlive this window, and queueProgram may still match it by its
    // process.
    if (outcome == SendOutcome::WindowGone) run.vanishedWindow = run.programWindow;
    return outcome;
}

void EventRunner::queueProgram(Run& run) {
    Platform& platform = context_.platform;
    context_.host.setStatusLine("");
    // 0 means no limit, so the program is left to run.
    if (run.maxSeconds == 0) return;
    WindowId chosen = kNoWindow;
    if (run.process != kNoProcess && platform.processExitCode(run.process) == kStillActive) {
        auto ownedByProgram = [&](WindowId window) {
            // Process 0 is ruled out, or two windows with no known process would count as
            // belonging together.
            return window != kNoWindow && run.programWindowProcess != 0 &&
                   platform.windowProcess(window) == run.programWindowProcess;
        };
        if (ownedByProgram(run.programWindow)) {
            chosen = run.programWindow;
        } else if (ownedByProgram(run.vanishedWindow)) {
            chosen = run.vanishedWindow;
        } else if (ownedByProgram(platform.foregroundWindow())) {
            // Covers a program that has replaced its first window with another of the same
            // process, provided that one is in front.
            chosen = platform.foregroundWindow();
        }
    } else if (run.field(field::ProgramFile).empty() && platform.windowExists(run.programWindow)) {
        // A document's opener gives no handle; a program that has ended
        // already has nothing left to close.
        chosen = run.programWindow;
    }
    // Without a window of its own the program is not queued, even if its process is still running.
    if (chosen == kNoWindow) return;
    run.queued = true;
    // A result other than 0 means the queue has taken the process handle, so finish must not
    // release it.
    if (queue_.add(run.row, run.maxSeconds, run.process, chosen, run.programText, run.nameTag) !=
        0) {
        run.processHandedOver = true;
    }
}

void EventRunner::finish(Run& run) {
    context_.host.setStatusLine("");
    if (run.queued) {
        context_.logLine("Event timer set (" + std::to_string(run.maxSeconds) + " seconds) at " +
                         context_.timeText());
    } else {
        context_.logLine("End Event");
    }
    context_.logLine("");
    // The handle is released here unless the queue has it; released earlier, it could not serve
    // the queries made while sending and queueing.
    if (!run.processHandedOver) context_.platform.releaseProcess(run.process);
}

}  // namespace zelvaret
