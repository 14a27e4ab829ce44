/*
 * Joins the platform helpers for processes, documents, sound, session exit and system figures
 * behind one object. The process table and the sound player live as long as the object, while
 * document openers and session exits are built for each call. Programs and settings panels pass
 * through registerStart, which adopts the child into the table and then tells the launch observer;
 * openDocument tells the observer itself. The observer runs synchronously on the calling thread,
 * before the start returns.
 */
#include "platform/posix/PosixSystem.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/DesktopSessionExit.h"
#include "platform/posix/DocumentOpener.h"
#include "platform/posix/ProcessLauncher.h"
#include "platform/posix/ProcessTable.h"
#include "platform/posix/ProgramResolver.h"
#include "platform/posix/ProgramStarter.h"
#include "platform/posix/SettingsPanels.h"
#include "platform/posix/SoundPlayer.h"
#include "platform/posix/SystemState.h"

namespace zelvaret {
namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

PosixSystem::PosixSystem()
    : processes_(std::make_unique<ProcessTable>()), sound_(std::make_unique<SoundPlayer>()) {}

// Defined here, where both owned classes are complete, because unique_ptr needs their full
// definitions to delete them.
PosixSystem::~PosixSystem() = default;

// Replaces the earlier observer; an empty function turns the notices off.
void PosixSystem::setLaunchObserver(std::function<void(const LaunchedProgram&)> observer) {
    launchObserver_ = std::move(observer);
}

Result<StartedProcess> PosixSystem::registerStart(Result<SpawnedChild> spawned, int showCode) {
    if (!spawned) return spawned.error();
    // Read before the move below hands the child to the table.
    pid_t pid = spawned.value().pid;
    ProcessHandle handle = processes_->adopt(std::move(spawned).value());
    // Told only after the table has adopted the child, so the process is already registered when
    // the observer runs. A failed start returns earlier and is not announced.
    if (launchObserver_) launchObserver_(LaunchedProgram{pid, pid, pid, showCode});
    return StartedProcess{pid, handle};
}

Result<StartedProcess> PosixSystem::startProgram(std::string_view commandLine, int showCode,
                                                 std::string_view workingDirectory) {
    return registerStart(startCommandLine(commandLine, workingDirectory), showCode);
}

int PosixSystem::openDocument(std::string_view document, std::string_view workingDirectory,
                              int showCode) {
    // The opener borrows the table, which takes over an xdg-open that is still running after the
    // wait.
    DocumentOpener opener(*processes_);
    DocumentOpener::Opened opened = opener.open(document, workingDirectory);
    // Depends on whether an opener was started, not on its success: if xdg-open exits with 3, the
    // code is 31 but the observer is still told its pid.
    if (opened.opener != 0 && launchObserver_) {
        launchObserver_(LaunchedProgram{opened.opener, opened.opener, opened.opener, showCode});
    }
    return opened.code;
}

ProcessHandle PosixSystem::openProcess(ProcessId pid) {
    return processes_->open(pid);
}

std::uint32_t PosixSystem::processExitCode(ProcessHandle handle) {
    return processes_->exitCode(handle);
}

bool PosixSystem::terminateProcess(ProcessHandle handle, std::uint32_t exitCode) {
    return processes_->terminate(handle, exitCode);
}

void PosixSystem::releaseProcess(ProcessHandle handle) {
    processes_->release(handle);
}

Result<StartedProcess> PosixSystem::openSettingsPanel(std::string_view applet, int /*tab*/) {
    std::string searchPath = currentSearchPath();
    for (Desktop desktop : desktopsToTry(environmentValue("XDG_CURRENT_DESKTOP"))) {
        std::optional<std::vector<std::string>> command = settingsPanelCommand(applet, desktop);
        // A desktop that has no command for this applet, or whose program is not installed, is
        // passed over in favour of the next one.
        if (!command) continue;
        std::string path;
        if (lookUpProgram(command->front(), searchPath, &path) != ProgramLookup::Executable) {
            continue;
        }
        // The first executable found settles it. If starting it fails, that error is returned and
        // no further desktop is tried.
        return registerStart(spawnChild(SpawnRequest{path, *command, {}}), 1);
    }
    return Error{53, "File not found (no settings panel for \"" + std::string(applet) + "\")"};
}

std::optional<ProcessIdentity> PosixSystem::identityOf(ProcessId pid) {
    return readProcessIdentity(pid);
}

bool PosixSystem::exitSession(SessionExit how) {
    // The environment is read anew on each call, so a changed bus address or session id takes
    // effect without a restart.
    DesktopSessionExit exit(BusAddresses::fromEnvironment(),
                            desktopsToTry(environmentValue("XDG_CURRENT_DESKTOP")),
                            environmentValue("XDG_SESSION_ID"));
    return exit.exit(how);
}

bool PosixSystem::playSound(std::string_view path, SoundOptions options) {
    return sound_->play(path, options);
}

void PosixSystem::stopSound() {
    sound_->stop();
}

void PosixSystem::beep() {
    sound_->beep();
}

std::optional<std::uint64_t> PosixSystem::freePhysicalMemory() {
    std::optional<MemoryFigures> figures = readMemoryFigures();
    // Empty both when the figures cannot be read and when they do not yield an amount, so callers
    // can tell "unknown" from zero bytes.
    return figures ? availablePhysicalMemory(*figures) : std::nullopt;
}

std::optional<std::uint64_t> PosixSystem::freeVirtualMemory() {
    std::optional<MemoryFigures> figures = readMemoryFigures();
    return figures ? availableVirtualMemory(*figures) : std::nullopt;
}

std::optional<std::uint64_t> PosixSystem::freeDiskSpace(std::string_view path) {
    return freeBytesOnFileSystem(std::string(path));
}

void PosixSystem::sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    // 1500 becomes 1 second and 500,000,000 nanoseconds. The remainder is at most 999, which keeps
    // the second field below the one thousand million that nanosleep requires.
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted sleep writes the time still to go into left, so the loop sleeps only the rest
    // and a signal does not cut the pause short.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int PosixSystem::openInBrowser(std::string_view pathOrUrl) {
    DocumentOpener opener(*processes_);
    // Takes file names as well as URLs, with relative names resolved from the current directory.
    // The result uses the document codes, so above 32 is success, and the call can block for the
    // opener's default wait of 2000 milliseconds. The launch observer is not told.
    return opener.open(pathOrUrl, {}).code;
}

}  // namespace zelvaret
