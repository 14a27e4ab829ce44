#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/posix/ProcessIdentity.h"

namespace zelvaret {

class ProcessTable;
class SoundPlayer;
struct SpawnedChild;

// A program this backend started, as the window half of the desktop needs it
// to find the program's first window and show it in the requested state.
// Every started program leads its own session and process group (both ids
// equal its pid), so a window whose owner is in that session belongs to it
// even when a launcher handed off to a helper and exited.
struct LaunchedProgram {
    ProcessId pid = 0;
    ProcessId processGroup = 0;
    ProcessId session = 0;
    int showCode = 1;  // as the caller passed it (1 normal, 2 minimised, ...)
};

// The non-window operations of the real desktop backend: processes,
// documents, settings panels, session exit, sound and system figures. The
// real desktops (PosixDesktop) forward the corresponding Platform calls here;
// each method has the meaning and signature of the Platform method of the
// same name.
//
// Process handles: every handle holds a pidfd. A child we started is not
// reaped while any handle on it is open (the zombie keeps its pid from being
// reused, so openProcess(pid) and ending its process group stay exact); when
// the last handle is released a finished child is reaped at once, and a child
// that still runs is handed to a reaper thread that waits on its pidfd and
// reaps it when it ends. Nothing ever calls waitpid(-1) or ignores SIGCHLD.
//
// Not thread-safe: call from one thread (the user-interface thread).
class PosixSystem {
  public:
    // The environment (PATH, XDG_CURRENT_DESKTOP, the D-Bus addresses, the
    // sound server) is read when each operation runs, not here.
    PosixSystem();
    ~PosixSystem();
    PosixSystem(const PosixSystem&) = delete;
    PosixSystem& operator=(const PosixSystem&) = delete;

    // --- Processes ------------------------------------------------------
    // No shell: see resolveProgram for how the line names its program.
    Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                        std::string_view workingDirectory);
    // Through xdg-open; waits up to two seconds for its verdict (see
    // DocumentOpener), so a failure to open comes back as its code.
    int openDocument(std::string_view document, std::string_view workingDirectory, int showCode);
    ProcessHandle openProcess(ProcessId pid);
    std::uint32_t processExitCode(ProcessHandle handle);
    bool terminateProcess(ProcessHandle handle, std::uint32_t exitCode);
    void releaseProcess(ProcessHandle handle);
    // The desktop's tool for the applet (see SettingsPanels); the tab is not
    // passed on, since none of the tools selects a page by number.
    Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab);

    // Called right after every program this object starts (programs,
    // settings panels, the document opener), before the start returns.
    void setLaunchObserver(std::function<void(const LaunchedProgram&)> observer);
    // The session and process group of a running (or unreaped) process.
    static std::optional<ProcessIdentity> identityOf(ProcessId pid);

    // --- Session ---------------------------------------------------------
    // Over the D-Bus addresses of the environment only (see
    // DesktopSessionExit).
    bool exitSession(SessionExit how);

    // --- Sound -----------------------------------------------------------
    bool playSound(std::string_view path, SoundOptions options);
    void stopSound();
    void beep();

    // --- System state ----------------------------------------------------
    // MemAvailable, and MemAvailable + SwapFree (see SystemState).
    std::optional<std::uint64_t> freePhysicalMemory();
    std::optional<std::uint64_t> freeVirtualMemory();
    std::optional<std::uint64_t> freeDiskSpace(std::string_view path);

    void sleepMilliseconds(int milliseconds);

    // --- Help and documents for the user ----------------------------------
    int openInBrowser(std::string_view pathOrUrl);

  private:
    Result<StartedProcess> registerStart(Result<SpawnedChild> spawned, int showCode);

    std::unique_ptr<ProcessTable> processes_;
    std::unique_ptr<SoundPlayer> sound_;
    std::function<void(const LaunchedProgram&)> launchObserver_;
};

}  // namespace zelvaret
