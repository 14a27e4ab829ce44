#pragma once

#include "platform/Platform.h"
#include "platform/SimulatedTime.h"

namespace zelvaret {

// The desktop of the schedule preview: no windows, no processes, no sound,
// nothing is ever started or typed; the pointer rests at the origin of an
// 800 x 600 screen and moves where it is told. Giving up the processor lets
// that much virtual time pass, as the tick's yield does on a real desktop.
class PreviewDesktop final : public Platform {
  public:
    explicit PreviewDesktop(SimulatedTime& time) : time_(time) {}

    std::vector<WindowId> listTopLevelWindows() override { return {}; }
    WindowId findWindowByTitle(std::string_view) override { return kNoWindow; }
    WindowId findWindowByTitlePart(std::string_view) override { return kNoWindow; }
    std::string windowTitle(WindowId, int) override { return {}; }
    bool windowExists(WindowId) override { return false; }
    WindowId relatedWindow(WindowId, WindowRelation) override { return kNoWindow; }
    ProcessId windowProcess(WindowId) override { return 0; }
    bool windowBelongsToStart(WindowId, ProcessId) override { return false; }
    std::string windowProgramPath(WindowId) override { return {}; }
    bool isApplicationWindow(WindowId) override { return false; }
    bool isWindowMinimized(WindowId) override { return false; }
    bool restoreWindow(WindowId) override { return false; }
    bool activateWindow(WindowId) override { return false; }
    WindowId foregroundWindow() override { return kNoWindow; }
    bool requestWindowClose(WindowId) override { return false; }
    bool setWindowVisible(WindowId, bool) override { return false; }
    bool setWindowTopmost(WindowId, bool) override { return false; }
    bool flashWindow(WindowId) override { return false; }

    Status typeKeys(const KeySequence& keys, int timeoutMilliseconds) override;
    Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                        std::string_view workingDirectory) override;
    int openDocument(std::string_view, std::string_view, int) override { return kNoStart; }
    ProcessId lastDocumentOpener() override { return 0; }
    ProcessHandle openProcess(ProcessId) override { return kNoProcess; }
    std::uint32_t processExitCode(ProcessHandle) override { return 0; }
    bool terminateProcess(ProcessHandle, std::uint32_t) override { return false; }
    void releaseProcess(ProcessHandle) override {}
    Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab) override;

    bool exitSession(SessionExit) override { return false; }
    bool playSound(std::string_view, SoundOptions) override { return false; }
    void stopSound() override {}
    void beep() override {}

    std::optional<std::uint64_t> freePhysicalMemory() override { return std::nullopt; }
    std::optional<std::uint64_t> freeVirtualMemory() override { return std::nullopt; }
    std::optional<std::uint64_t> freeDiskSpace(std::string_view) override { return std::nullopt; }

    Rect pointerConfinement() override { return {0, 0, 800, 600}; }
    Point pointerPosition() override { return pointer_; }
    void movePointer(Point to) override { pointer_ = to; }
    void sleepMilliseconds(int milliseconds) override;

    int openInBrowser(std::string_view) override { return kNoStart; }

  private:
    // The failure code of a document or browser start: out of memory (as the
    // system reports a start it cannot make).
    static constexpr int kNoStart = 8;

    SimulatedTime& time_;
    Point pointer_{};
};

}  // namespace zelvaret
