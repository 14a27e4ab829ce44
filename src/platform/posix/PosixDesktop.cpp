/*
 * Forwards desktop requests to the one PosixSystem it owns and adds a single piece of its own:
 * remembering which process opened the last document. That works through the launch observer,
 * which runs inside the forwarded call and stores the pid in lastLaunch_ before the backend's hook
 * sees it. openDocument then reads the value back once the call returns. Without watchLaunches the
 * pid stays 0.
 */
#include "platform/posix/PosixDesktop.h"

#include <utility>

namespace zelvaret {

void PosixDesktop::watchLaunches(std::function<void(const LaunchedProgram&)> hook) {
    // The observer holds a pointer to this object and whatever the hook captured, so it must not
    // be called once either is gone. The hook itself must not be empty, as it is called without a
    // test.
    system_.setLaunchObserver([this, hook = std::move(hook)](const LaunchedProgram& program) {
        // Noted before the hook runs, so the pid is recorded even if the hook throws.
        lastLaunch_ = program.pid;
        hook(program);
    });
}

void PosixDesktop::stopWatchingLaunches() {
    // An empty observer is tested for and skipped by PosixSystem. The last noted pids stay as they
    // are.
    system_.setLaunchObserver({});
}

// --- Processes ------------------------------------------------------------

Result<StartedProcess> PosixDesktop::startProgram(std::string_view commandLine, int showCode,
                                                  std::string_view workingDirectory) {
    // A successful start reaches the observer before this returns, so the backend's hook has
    // already run when the caller gets the handle.
    return system_.startProgram(commandLine, showCode, workingDirectory);
}

int PosixDesktop::openDocument(std::string_view document, std::string_view workingDirectory,
                               int showCode) {
    // Program starts and settings panels also write lastLaunch_. If a program had left 500 there
    // and the document then failed before an opener started, 500 would be reported as the opener
    // without this reset.
    lastLaunch_ = 0;
    const int code = system_.openDocument(document, workingDirectory, showCode);
    lastDocumentOpener_ = lastLaunch_;
    return code;
}

ProcessHandle PosixDesktop::openProcess(ProcessId pid) {
    return system_.openProcess(pid);
}

std::uint32_t PosixDesktop::processExitCode(ProcessHandle handle) {
    return system_.processExitCode(handle);
}

bool PosixDesktop::terminateProcess(ProcessHandle handle, std::uint32_t exitCode) {
    return system_.terminateProcess(handle, exitCode);
}

void PosixDesktop::releaseProcess(ProcessHandle handle) {
    system_.releaseProcess(handle);
}

Result<StartedProcess> PosixDesktop::openSettingsPanel(std::string_view applet, int tab) {
    return system_.openSettingsPanel(applet, tab);
}

// --- Session, sound, system state ------------------------------------------

bool PosixDesktop::exitSession(SessionExit how) {
    return system_.exitSession(how);
}

bool PosixDesktop::playSound(std::string_view path, SoundOptions options) {
    return system_.playSound(path, options);
}

void PosixDesktop::stopSound() {
    system_.stopSound();
}

void PosixDesktop::beep() {
    system_.beep();
}

std::optional<std::uint64_t> PosixDesktop::freePhysicalMemory() {
    return system_.freePhysicalMemory();
}

std::optional<std::uint64_t> PosixDesktop::freeVirtualMemory() {
    return system_.freeVirtualMemory();
}

std::optional<std::uint64_t> PosixDesktop::freeDiskSpace(std::string_view path) {
    return system_.freeDiskSpace(path);
}

void PosixDesktop::sleepMilliseconds(int milliseconds) {
    system_.sleepMilliseconds(milliseconds);
}

int PosixDesktop::openInBrowser(std::string_view pathOrUrl) {
    // This route does not notify the launch observer, so lastDocumentOpener() keeps the value of
    // the last openDocument call.
    return system_.openInBrowser(pathOrUrl);
}

}  // namespace zelvaret
