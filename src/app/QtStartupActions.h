#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <string>

#include "core/AppState.h"
#include "core/Startup.h"
#include "password/PasswordStore.h"
#include "platform/posix/RealClock.h"
#include "platform/posix/SingleInstanceGuard.h"
#include "ui/ExitSignalWatcher.h"
#include "ui/MainWindow.h"
#include "ui/ProgramLifetime.h"
#include "ui/QtEventPump.h"
#include "ui/QtHost.h"

namespace zelvaret {

// The start-up steps of the real program: the lock file, the Qt application
// and main window, the settings, data and password settings files, the event
// loop and the session-end signals. The "/X" switch is carried out while the
// main window loads; the "/R" run list is not carried out yet.
class QtStartupActions : public StartupActions {
  public:
    QtStartupActions(int& argc, char** argv, AppState& state);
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
    void showErrorLine(std::string_view text) override;

  private:
    // The main window load handling that exists so far.
    void loadMainWindow();
    PasswordStore& passwords();

    int& argc_;
    char** argv_;
    AppState& state_;
    std::optional<PasswordStore> passwords_;  // made once AppDir is known
    RealClock clock_;
    std::optional<SingleInstanceGuard> guard_;
    // Declared first so that it is destroyed last.
    std::unique_ptr<QApplication> application_;
    QtEventPump pump_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<ProgramLifetime> lifetime_;
    std::unique_ptr<ExitSignalWatcher> exitSignals_;
};

}  // namespace zelvaret
