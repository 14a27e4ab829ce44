#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "core/AppState.h"
#include "core/FinalWrites.h"
#include "core/ProgramEnd.h"
#include "core/Startup.h"
#include "engine/Engine.h"
#include "log/ActivityLog.h"
#include "log/DateTimeText.h"
#include "password/PasswordStore.h"
#include "platform/posix/RealClock.h"
#include "platform/posix/SingleInstanceGuard.h"
#include "platform/wayland/DesktopBackend.h"
#include "scheduler/Scheduler.h"
#include "ui/ExitSignalWatcher.h"
#include "ui/MainWindow.h"
#include "ui/ProgramLifetime.h"
#include "ui/QtEventPump.h"
#include "ui/QtHost.h"
#include "ui/QtTimers.h"
#include "ui/windows/AlarmWindow.h"
#include "ui/windows/MessageBoxes.h"
#include "ui/windows/QtEditorWindows.h"

class QSocketNotifier;

namespace zelvaret {

// The start-up steps of the real program and its wiring: the lock file, the
// Qt application, the desktop platform, the engine and the scheduler's tick
// on Qt's timers, the main window and the windows it opens, the settings,
// data and password settings files, the event loop and the session-end
// signals. The main window's load runs the "/R" list and the "/X" exit.
// Which files are written at which ending is ProgramEnd's decision; this
// object hands it the endings (the signals, Qt's session save, exit(), the
// event loop's end) and the writers.
class QtStartupActions : public StartupActions {
  public:
    QtStartupActions(int& argc, char** argv, AppState& state, std::string executableDir);
    ~QtStartupActions() override;

    Result<bool> claimSingleInstance(const std::string& appDir) override;
    Status startUserInterface() override;
    void processPendingEvents() override;
    Status prepareKeyPhrases() override;
    void readSettings(AppState& state) override;
    std::string commandLine() override;
    Status makeCurrentDirectory(const std::string& dir) override;
    Status readDataFile(AppState& state) override;
    Status readPasswordFile(AppState& state) override;
    void showMainWindow(WindowStart start) override;
    LoopEnd runEventLoop() override;
    Status writeSettings(AppState& state) override;
    Status writeDataFile(AppState& state) override;
    Status writePasswordFile(AppState& state) override;
    void tellAtEnd(const std::string& text) override;
    void showErrorLine(std::string_view text) override;

  private:
    // The main window's load steps, in their order.
    void loadMainWindow();
    void showStartupNotice();
    void buildEngineAndWindow();
    // The endings the program hears of, handed to ProgramEnd: SIGTERM and
    // SIGHUP, a session manager's save, exit() (the X connection breaks).
    void watchEndings();
    MainWindowDialogs dialogs();
    void showAlarm(int row);
    void openPropertiesEditor(RecordKind kind);
    void openTimeEditor(std::string_view caption);
    bool runPasswordWindow();
    void openManual();
    Status writePasswordsReported();
    PasswordStore& passwords();

    int& argc_;
    char** argv_;
    AppState& state_;
    std::string executableDir_;
    std::optional<PasswordStore> passwords_;  // made once AppDir is known
    RealClock clock_;
    DateTimeText formats_;
    QtEventPump pump_;
    QtMessageBoxes boxes_;
    std::optional<SingleInstanceGuard> guard_;
    // Declared first so that it is destroyed last.
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QtTimers> timers_;
    std::unique_ptr<QtHost> host_;
    DesktopBackend backend_ = DesktopBackend::X11;
    std::unique_ptr<RealDesktop> platform_;
    std::unique_ptr<ActivityLog> log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<AlarmWindow> alarmWindow_;
    std::unique_ptr<QtEditorWindows> editorWindows_;
    std::unique_ptr<QSocketNotifier> desktopEvents_;
    std::unique_ptr<ProgramLifetime> lifetime_;
    std::unique_ptr<ExitSignalWatcher> exitSignals_;
    std::unique_ptr<ProgramEnd> programEnd_;
    std::unique_ptr<FinalWritesAtExit> finalWritesAtExit_;
    std::string manualPath_;
    // Shown on the help line once the main window has loaded (a new data file).
    std::string startupNotice_;
};

}  // namespace zelvaret
