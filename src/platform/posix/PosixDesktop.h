#pragma once

#include <functional>

#include "platform/RealDesktop.h"
#include "platform/posix/PosixSystem.h"

namespace zelvaret {

// The part every real desktop shares: processes, documents, settings panels,
// session exit, sound, system figures, sleeping and the browser, forwarded
// to one PosixSystem. A backend derives from it and adds its windows,
// keystrokes, pointer and connection.
class PosixDesktop : public RealDesktop {
  public:
    PosixDesktop(const PosixDesktop&) = delete;
    PosixDesktop& operator=(const PosixDesktop&) = delete;

    PosixSystem& system() { return system_; }

    // --- Processes ------------------------------------------------------
    Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                        std::string_view workingDirectory) override;
    int openDocument(std::string_view document, std::string_view workingDirectory,
                     int showCode) override;
    // The opener of the last document, while the backend watches launches;
    // 0 otherwise.
    ProcessId lastDocumentOpener() override { return lastDocumentOpener_; }
    ProcessHandle openProcess(ProcessId pid) override;
    std::uint32_t processExitCode(ProcessHandle handle) override;
    bool terminateProcess(ProcessHandle handle, std::uint32_t exitCode) override;
    void releaseProcess(ProcessHandle handle) override;
    Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab) override;

    // --- Session, sound, system state ------------------------------------
    bool exitSession(SessionExit how) override;
    bool playSound(std::string_view path, SoundOptions options) override;
    void stopSound() override;
    void beep() override;
    std::optional<std::uint64_t> freePhysicalMemory() override;
    std::optional<std::uint64_t> freeVirtualMemory() override;
    std::optional<std::uint64_t> freeDiskSpace(std::string_view path) override;

    void sleepMilliseconds(int milliseconds) override;
    int openInBrowser(std::string_view pathOrUrl) override;

  protected:
    PosixDesktop() = default;
    ~PosixDesktop() override = default;

    // Hands every program start to the backend (its window half), after
    // noting the pid for lastDocumentOpener(). A backend whose members the
    // hook uses calls stopWatchingLaunches() in its destructor.
    void watchLaunches(std::function<void(const LaunchedProgram&)> hook);
    void stopWatchingLaunches();

  private:
    PosixSystem system_;
    ProcessId lastLaunch_ = 0;
    ProcessId lastDocumentOpener_ = 0;
};

}  // namespace zelvaret
