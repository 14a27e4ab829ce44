/*
 * Wraps another Platform and translates process ids at the border: ids coming out lose the shift,
 * ids handed in get it back, so the code above sees one consistent set of small ids. With a shift
 * of 1000, process 1012 below is 12 above, and openProcess(12) opens 1012. Windows and process
 * handles cross untranslated, so calls that take those pass their arguments on as they are. A
 * method added to Platform that takes or returns a process id needs the same translation here.
 */
#pragma once

#include "platform/Platform.h"

namespace zelvaret::testing {

// A desktop whose process ids are shifted down by a fixed amount, so that a
// test can meet the small ids of a process-id namespace (a container or a
// sandbox, where the programs started get ids like 12). Everything else goes
// to the desktop underneath unchanged.
class RenumberedPids final : public Platform {
  public:
    // Keeps a reference, so the desktop must outlive this object. The shift has to be smaller than
    // the ids the desktop gives out: an id equal to it would turn into 0, which stands for no
    // process.
    RenumberedPids(Platform& desktop, ProcessId shift) : d_(desktop), shift_(shift) {}

    std::vector<WindowId> listTopLevelWindows() override { return d_.listTopLevelWindows(); }
    WindowId findWindowByTitle(std::string_view t) override { return d_.findWindowByTitle(t); }
    WindowId findWindowByTitlePart(std::string_view p) override {
        return d_.findWindowByTitlePart(p);
    }
    std::string windowTitle(WindowId w, int max) override { return d_.windowTitle(w, max); }
    bool windowExists(WindowId w) override { return d_.windowExists(w); }
    WindowId relatedWindow(WindowId w, WindowRelation r) override { return d_.relatedWindow(w, r); }
    ProcessId windowProcess(WindowId w) override { return down(d_.windowProcess(w)); }
    bool windowBelongsToStart(WindowId w, ProcessId started) override {
        // 0 is answered here with false; shifted up, it would become the id shift_ and could match
        // a real process.
        return started != 0 && d_.windowBelongsToStart(w, started + shift_);
    }
    std::string windowProgramPath(WindowId w) override { return d_.windowProgramPath(w); }
    bool isApplicationWindow(WindowId w) override { return d_.isApplicationWindow(w); }
    bool isWindowMinimized(WindowId w) override { return d_.isWindowMinimized(w); }
    bool restoreWindow(WindowId w) override { return d_.restoreWindow(w); }
    bool activateWindow(WindowId w) override { return d_.activateWindow(w); }
    WindowId foregroundWindow() override { return d_.foregroundWindow(); }
    bool requestWindowClose(WindowId w) override { return d_.requestWindowClose(w); }
    bool setWindowVisible(WindowId w, bool v) override { return d_.setWindowVisible(w, v); }
    bool setWindowTopmost(WindowId w, bool t) override { return d_.setWindowTopmost(w, t); }
    bool flashWindow(WindowId w) override { return d_.flashWindow(w); }
    Status typeKeys(const KeySequence& keys, int timeout) override {
        return d_.typeKeys(keys, timeout);
    }
    Result<StartedProcess> startProgram(std::string_view commandLine, int showCode,
                                        std::string_view workingDirectory) override {
        // The overload for results changes the id inside and leaves a failed start as it is.
        return down(d_.startProgram(commandLine, showCode, workingDirectory));
    }
    int openDocument(std::string_view doc, std::string_view dir, int showCode) override {
        return d_.openDocument(doc, dir, showCode);
    }
    ProcessId lastDocumentOpener() override { return down(d_.lastDocumentOpener()); }
    ProcessHandle openProcess(ProcessId pid) override {
        // 0 is handed on as 0, so the desktop gives its own answer for no process instead of
        // opening process shift_. The handle that comes back is the desktop's own and works in the
        // later calls without translation.
        return d_.openProcess(pid == 0 ? 0 : pid + shift_);
    }
    std::uint32_t processExitCode(ProcessHandle h) override { return d_.processExitCode(h); }
    bool terminateProcess(ProcessHandle h, std::uint32_t code) override {
        return d_.terminateProcess(h, code);
    }
    void releaseProcess(ProcessHandle h) override { d_.releaseProcess(h); }
    Result<StartedProcess> openSettingsPanel(std::string_view applet, int tab) override {
        // Opening a panel also reports a started process, so its id has to be shifted like that of
        // startProgram().
        return down(d_.openSettingsPanel(applet, tab));
    }
    bool exitSession(SessionExit how) override { return d_.exitSession(how); }
    bool playSound(std::string_view path, SoundOptions o) override { return d_.playSound(path, o); }
    void stopSound() override { d_.stopSound(); }
    void beep() override { d_.beep(); }
    std::optional<std::uint64_t> freePhysicalMemory() override { return d_.freePhysicalMemory(); }
    std::optional<std::uint64_t> freeVirtualMemory() override { return d_.freeVirtualMemory(); }
    std::optional<std::uint64_t> freeDiskSpace(std::string_view path) override {
        return d_.freeDiskSpace(path);
    }
    Rect pointerConfinement() override { return d_.pointerConfinement(); }
    Point pointerPosition() override { return d_.pointerPosition(); }
    void movePointer(Point to) override { d_.movePointer(to); }
    void sleepMilliseconds(int ms) override { d_.sleepMilliseconds(ms); }
    int openInBrowser(std::string_view what) override { return d_.openInBrowser(what); }

  private:
    // Reverses the addition in openProcess() and windowBelongsToStart(). 0 is kept out of the
    // subtraction, or "no process" would turn into a meaningless id.
    ProcessId down(ProcessId pid) const { return pid == 0 ? 0 : pid - shift_; }
    Result<StartedProcess> down(Result<StartedProcess> started) const {
        // A failure holds no process to translate, so it has to leave before value() is read.
        if (!started) return started;
        StartedProcess p = started.value();
        p.pid = down(p.pid);
        return p;
    }

    Platform& d_;
    ProcessId shift_;
};

}  // namespace zelvaret::testing
