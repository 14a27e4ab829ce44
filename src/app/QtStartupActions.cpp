#include "app/QtStartupActions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/DataFile.h"
#include "core/ErrorReport.h"
#include "core/SettingsFile.h"
#include "core/SystemError.h"
#include "scheduler/TextCompare.h"

namespace zelvaret {

namespace {

// Ends the process at once, as the Exit command and the "/X" switch do: the
// caller has written whatever was to be written.
[[noreturn]] void endProcessAtOnce() {
    std::fflush(nullptr);
    std::_Exit(0);
}

// Qt ends the process with an abort when it finds no display; say so first.
Status checkForDisplay() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return Status::success();
    }
    return Error{0, "No display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
}

}  // namespace

QtStartupActions::QtStartupActions(int& argc, char** argv, AppState& state)
    : argc_(argc), argv_(argv), state_(state) {}

QtStartupActions::~QtStartupActions() {
    exitSignals_.reset();
    lifetime_.reset();
    host_.reset();
    window_.reset();
    application_.reset();
}

Result<bool> QtStartupActions::claimSingleInstance(const std::string& appDir) {
    Result<SingleInstanceGuard> guard =
        SingleInstanceGuard::acquire(appDir + std::string(kInstanceLockName));
    if (!guard) return guard.error();
    bool onlyCopy = guard.value().acquired();
    guard_.emplace(std::move(guard).value());
    return onlyCopy;
}

Status QtStartupActions::startUserInterface() {
    if (Status display = checkForDisplay(); !display) return display;
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setApplicationName(QStringLiteral("Zelvaret"));
    window_ = std::make_unique<MainWindow>();
    window_->setErrorLineClearedHandler([this] { state_.persistentError.clear(); });
    host_ = std::make_unique<QtHost>(state_, window_.get(), endProcessAtOnce);
    lifetime_ = std::make_unique<ProgramLifetime>(window_.get());
    exitSignals_ = std::make_unique<ExitSignalWatcher>([this](int) { lifetime_->endSession(); });
    if (Status installed = exitSignals_->install(); !installed) {
        reportError(state_, *host_, installed.error(), "In Sub Main");
    }
    host_->setBusy(true);
    return Status::success();
}

void QtStartupActions::processPendingEvents() {
    pump_.processPendingEvents();
}

PasswordStore& QtStartupActions::passwords() {
    if (!passwords_) passwords_.emplace(state_.appDir);
    return *passwords_;
}

Status QtStartupActions::prepareKeyPhrases() {
    return passwords().prepareKeyPhrases();
}

void QtStartupActions::readSettings(AppState& state) {
    (void)GetSetup(state, *host_);  // reports its own failures
}

std::string QtStartupActions::commandLine() {
    // The arguments that remain once Qt has taken its own options.
    std::string line;
    for (int i = 1; i < argc_; ++i) {
        if (i > 1) line += ' ';
        line += argv_[i];
    }
    return line;
}

Status QtStartupActions::makeCurrentDirectory(const std::string& dir) {
    if (::chdir(dir.c_str()) != 0) return systemError(errno, "chdir", dir);
    return Status::success();
}

Status QtStartupActions::readDataFile(AppState& state) {
    (void)zelvaret::readDataFile(state, *host_);  // reports its own failures
    return Status::success();
}

Status QtStartupActions::readPasswordFile(AppState& state) {
    return passwords().readPasswordFile(state.passwordSettings);
}

void QtStartupActions::showMainWindow(WindowStart start) {
    loadMainWindow();
    if (state_.exitAtStart) {
        // "/X": the window is never shown, and nothing is written.
        host_->setBusy(false);
        RunTimedExitWait(state_.exitDelay, clock_, pump_);
        endProcessAtOnce();
    }
    switch (start) {
        case WindowStart::Normal:
            window_->showNormal();
            break;
        case WindowStart::Minimized:
            window_->showMinimized();
            break;
        case WindowStart::OwnState:
            window_->show();
            break;
    }
    host_->setBusy(false);
}

void QtStartupActions::loadMainWindow() {
    window_->setFileName(state_.dataFileName);
    if (!state_.persistentError.empty()) window_->showErrorLine(state_.persistentError);
    if (equalsIgnoreCase(state_.settings.stopHelp, "True")) window_->setHelpVisible(false);
    if (state_.runAtStart) {
        std::fputs("zelvaret: the /R switch is not carried out by this build\n", stderr);
    }
}

LoopEnd QtStartupActions::runEventLoop() {
    return lifetime_->run();
}

Status QtStartupActions::writeSettings(AppState& state) {
    (void)WriteSetup(state, *host_);  // reports its own failures
    return Status::success();
}

Status QtStartupActions::writeDataFile(AppState& state) {
    (void)zelvaret::writeDataFile(state, *host_);  // reports its own failures
    return Status::success();
}

Status QtStartupActions::writePasswordFile(AppState& state) {
    return passwords().writePasswordFile(state.passwordSettings);
}

void QtStartupActions::showErrorLine(std::string_view text) {
    if (host_) {
        host_->showErrorLine(text);
    } else {
        std::fprintf(stderr, "zelvaret:%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

}  // namespace zelvaret
