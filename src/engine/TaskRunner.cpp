/*
 * Carries out one Task record: run() loads the record into a Run, writes the log header and
 * branches on the function word. The branches share that Run, and sendKeys serves both the plain
 * keystroke task and a settings panel that has just been opened. Each branch's Next value tells
 * run() whether the closing log lines and the clearing of the status line are still to be done.
 */
#include "engine/TaskRunner.h"

#include <optional>

#include "core/DataFile.h"
#include "core/NumberText.h"
#include "engine/ControlPanelApplet.h"
#include "engine/NameTag.h"
#include "engine/RunnerFailure.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {

std::optional<SessionExit> sessionExitFor(std::string_view mode) {
    if (mode == "Log Off Windows") return SessionExit::LogOff;
    if (mode == "Shut Down Windows") return SessionExit::ShutDown;
    if (mode == "Reboot Windows") return SessionExit::Reboot;
    if (mode == "Power Off System") return SessionExit::PowerOff;
    return std::nullopt;
}

// What one run hands from step to step. keyDelay and targetTitle must be set before sendKeys, by
// run() for "SendKey" and by runApplet for "RunCPLA".
struct TaskRunner::Run {
    int row = 0;
    EventRecord record;
    std::string nameTag;
    int keyDelay = 1;
    std::string targetTitle;
    CheckingSwitches checks;

    const std::string& field(int number) const { return record[static_cast<std::size_t>(number)]; }
};

void TaskRunner::reportAndLog(const std::string& message) const {
    context_.showError(message);
    context_.logLine(message);
}

void TaskRunner::fail(const Run& run, const Error& error) const {
    reportAndLog(runnerFailureText(error, run.field(field::Description), kTaskRoutine));
}

void TaskRunner::run() {
    const EventTable& table = context_.state.table;
    Run run;
    run.row = context_.state.runRow;
    if (!table.validRow(run.row)) return;
    run.record = table.record(run.row);
    run.nameTag = nameTag(run.field(field::Description), "Task", run.row);

    context_.host.setStatusLine("Currently running" + run.nameTag);
    context_.logLine(context_.log.headerStamp() + run.nameTag);

    const std::string& function = run.field(field::TaskFunction);
    Next next = Next::End;
    // A function word that matches none of the three does nothing, and the log gets just the
    // header and the end lines.
    if (function == kExitFunction) {
        next = exitWindows(run);
    } else if (function == kAppletFunction) {
        next = runApplet(run);
    } else if (function == kSendKeysFunction) {
        // An empty delay field means one second.
        run.keyDelay =
            run.field(field::KeyDelay).empty() ? 1 : leadingInteger(run.field(field::KeyDelay));
        run.targetTitle = run.field(field::TargetWindow);
        sendKeys(run);
    }
    if (next == Next::EndWithoutLines) return;
    context_.log.append({"End Log", ""});
    context_.host.setStatusLine("");
}

TaskRunner::Next TaskRunner::exitWindows(Run& run) {
    const std::string& mode = run.field(field::TaskArgument);
    // Tested before sessionExitFor, which gives nullopt for this mode and would end the task here.
    if (mode == kExitZelvaretMode) return exitZelvaret(run);
    auto how = sessionExitFor(mode);
    if (!how) return Next::EndWithoutLines;
    context_.logLine("Exiting Windows");
    if (!context_.platform.exitSession(*how))
        context_.log.appendEvenWhenOff({"Unable to Exit Windows"});
    return Next::End;
}

TaskRunner::Next TaskRunner::exitZelvaret(Run& /*run*/) {
    // The end lines are written here, before the question, and every way out returns
    // EndWithoutLines so that run() does not write them twice.
    context_.log.append({"Exiting Zelvaret", "End Log", ""});
    if (context_.state.dataChanged) {
        switch (context_.host.askYesNoCancel(kUnsavedDataTitle, kUnsavedDataText)) {
            case Answer::Yes:
                // Ending after a failed write would lose the changes the user
                // asked to keep: the writer has reported the failure on the
                // error line, and the program stays.
                if (!writeDataFile(context_.state, context_.host)) return Next::EndWithoutLines;
                break;
            case Answer::No:
                // No goes on to end the program without saving; only Cancel or a failed write
                // keeps it open.
                break;
            case Answer::Cancel:
                return Next::EndWithoutLines;
        }
    }
    context_.processEvents();
    context_.host.endProgram();
    return Next::EndWithoutLines;
}

TaskRunner::Next TaskRunner::runApplet(Run& run) {
    Platform& platform = context_.platform;
    const std::string& applet = run.field(field::TaskArgument);
    // For an applet this field holds the tab to open, not a delay, which is why keyDelay is set to
    // 1 further down.
    const std::string& tab = run.field(field::KeyDelay);
    auto started = platform.openSettingsPanel(appletFileFor(applet), appletTab(tab));
    bool opened = false;
    if (!started) {
        fail(run, started.error());
    } else {
        // A start may report a process id without a handle; the process is then opened by that id.
        // The panel counts as opened only if one of the two ways gives a handle, which is released
        // at once because nothing here tracks the process.
        ProcessHandle handle = started.value().handle != kNoProcess
                                   ? started.value().handle
                                   : platform.openProcess(started.value().pid);
        opened = handle != kNoProcess;
        platform.releaseProcess(handle);
    }
    if (!opened) {
        context_.logLine("Unable to run " + applet);
        return Next::End;
    }
    context_.logLine("Running " + applet);
    // The window in front after the start is taken as the panel, and its title becomes the target
    // that sendKeys looks up.
    run.targetTitle = platform.windowTitle(platform.foregroundWindow());
    run.keyDelay = 1;
    // A panel without keystrokes is a complete task, whereas sendKeys would report the empty field
    // as an error.
    if (run.field(field::Keystrokes).empty()) return Next::End;
    sendKeys(run);
    return Next::End;
}

void TaskRunner::sendKeys(Run& run) {
    Platform& platform = context_.platform;
    const std::string& description = run.field(field::Description);
    if (run.field(field::Keystrokes).empty()) {
        reportAndLog("Error in " + description + ".  No keystrokes specified to send.");
        return;
    }
    // The program's own title is refused as a target, just like an empty one.
    if (run.targetTitle.empty() || run.targetTitle == kProgramTitle) {
        reportAndLog("Error in " + description + ".  No window named to send keystrokes to.");
        return;
    }
    // An exact title wins; a partial match is tried only when there is none.
    WindowId target = platform.findWindowByTitle(run.targetTitle);
    if (target == kNoWindow) target = platform.findWindowByTitlePart(run.targetTitle);
    if (target == kNoWindow) {
        reportAndLog("Error in " + description + ".  Window \"" + run.targetTitle +
                     "\" not found.");
        return;
    }
    if (platform.isWindowMinimized(target)) platform.restoreWindow(target);
    platform.activateWindow(target);
    context_.logLine("Activate: " + run.targetTitle);
    // Waits in steps of one second and stops early once the window is gone: a delay of 3 gives at
    // most three waits, 0 or less gives none.
    for (int i = 0; i < run.keyDelay && platform.windowExists(target); ++i) context_.wait(1);
    // The callback refers to run, which outlives the sender because both end with this call at the
    // latest.
    KeystrokeSender sender(context_, [&](const Error& error) { fail(run, error); });
    sender.sendToWindow(run.field(field::Keystrokes), target, run.checks);
}

}  // namespace zelvaret
