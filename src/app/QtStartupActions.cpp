/*
 * Carries out the steps of the program's start with Qt: it claims the single instance, builds the
 * application, engine, window and scheduler, reads the files, shows the window and runs the event
 * loop. startUserInterface has to succeed before the steps that use the host, the window or the
 * scheduler. The parts share one AppState and reach each other through callbacks that look up the
 * members when they run, which lets parts that need each other be built one after another. The
 * endings watched here go through programEnd_, which is given the final writes and the ways to
 * stop. The destructor takes the parts down in an order that follows their dependencies.
 */
#include "app/QtStartupActions.h"

#include <unistd.h>

#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ManualLocation.h"
#include "app/ProgramIcon.h"
#include "app/StartupRunList.h"
#include "core/DataFile.h"
#include "core/ErrorReport.h"
#include "core/SettingsFile.h"
#include "core/WaitSeconds.h"
#include "engine/QueueWindowPresenter.h"
#include "platform/AsciiText.h"
#include "platform/DocumentOpenFailure.h"
#include "platform/SystemError.h"
#include "ui/windows/LogViewer.h"
#include "ui/windows/PasswordOptionsDialog.h"
#include "ui/windows/PasswordWindow.h"
#include "ui/windows/QueueWindow.h"
#include "ui/windows/RecordEditors.h"
#include "ui/windows/TimeEditorDialog.h"
#include "ui/windows/TimerOptionsDialog.h"

namespace zelvaret {

namespace {

// Ends the process at once, as the Exit command and the "/X" switch do: the
// caller has written whatever was to be written.
[[noreturn]] void endProcessAtOnce() {
    // std::_Exit runs no destructors or exit handlers and need not write out buffered C streams,
    // so they are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Qt ends the process with an abort when it finds no display; say so first.
Status checkForDisplay() {
    // One variable with a value is enough, and an empty one counts as unset. QT_QPA_PLATFORM is
    // among them because it can choose a platform that needs no display, such as "offscreen".
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return Status::success();
    }
    return Error{0, "No display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
}

}  // namespace

QtStartupActions::QtStartupActions(int& argc, char** argv, AppState& state,
                                   std::string executableDir)
    : argc_(argc), argv_(argv), state_(state), executableDir_(std::move(executableDir)) {}

// Users go before what they use. The scheduler is stopped first, so that no tick reaches a part
// that is already gone. The host forgets the window before the window is deleted, and the engine
// goes before the log, platform and host it was built with. The application is last, as Qt's
// objects need it while they live. The null checks cover a start that ended before the interface
// was built.
QtStartupActions::~QtStartupActions() {
    if (scheduler_) scheduler_->stop();
    exitSignals_.reset();
    lifetime_.reset();
    desktopEvents_.reset();
    alarmWindow_.reset();
    scheduler_.reset();
    if (host_) host_->setWindow(nullptr);
    window_.reset();
    engine_.reset();
    log_.reset();
    platform_.reset();
    host_.reset();
    timers_.reset();
    application_.reset();
}

Result<bool> QtStartupActions::claimSingleInstance(const std::string& appDir) {
    Result<SingleInstanceGuard> guard =
        SingleInstanceGuard::acquire(appDir + std::string(kInstanceLockName));
    if (!guard) return guard.error();
    // Read before the guard is moved away. The guard is kept as a member, so the claim lasts
    // beyond this call. False means that another copy runs; an error means that this could not be
    // found out.
    bool onlyCopy = guard.value().acquired();
    guard_.emplace(std::move(guard).value());
    return onlyCopy;
}

// The order matters: the application must exist before timers and widgets, the window before
// lifetime_, and the scheduler and lifetime_ before the endings that use them. The busy pointer
// set at the end stays until showMainWindow clears it.
Status QtStartupActions::startUserInterface() {
    if (Status display = checkForDisplay(); !display) return display;
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setApplicationName(QStringLiteral("Zelvaret"));
    // The desktop entry's name ties the windows to the installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVARET_APP_ID));
    QApplication::setWindowIcon(programIcon());
    timers_ = std::make_unique<QtTimers>();
    // The host starts without a window, because the window needs the host first;
    // buildEngineAndWindow supplies it later.
    host_ = std::make_unique<QtHost>(state_, nullptr, endProcessAtOnce);
    buildEngineAndWindow();
    lifetime_ = std::make_unique<ProgramLifetime>(window_.get());
    watchEndings();
    host_->setBusy(true);
    return Status::success();
}

// Makes programEnd_ first, since the callbacks registered after it all call it. Each one passes
// its own Ending, so that programEnd_ can tell a signal, a session save and a lost connection
// apart.
void QtStartupActions::watchEndings() {
    programEnd_ = std::make_unique<ProgramEnd>(
        state_, EndingSteps{
                    {
                        [this] { return writeSettings(state_); },
                        [this] { return writeDataFile(state_); },
                        [this] { return writePasswordFile(state_); },
                        [this](const std::string& text) { tellAtEnd(text); },
                    },
                    [this] { scheduler_->stop(); },
                    [this] { lifetime_->endSession(); },
                    endProcessAtOnce,
                });
    exitSignals_ =
        std::make_unique<ExitSignalWatcher>([this](int) { programEnd_->end(Ending::SessionEnds); });
    // A failed installation is reported, but the start goes on without it.
    if (Status installed = exitSignals_->install(); !installed) {
        reportError(state_, *host_, installed.error(), "In Sub Main");
    }
    QObject::connect(application_.get(), &QGuiApplication::commitDataRequest, application_.get(),
                     [this](QSessionManager&) { programEnd_->end(Ending::SessionSave); });
    finalWritesAtExit_ =
        std::make_unique<FinalWritesAtExit>([this] { programEnd_->end(Ending::ConnectionLost); });
}

// Builds from the platform outwards: log, engine, editors, window and then the scheduler, which
// needs the engine's runners and queue. The host was made earlier and gets the window and platform
// here, once they exist.
void QtStartupActions::buildEngineAndWindow() {
    backend_ = detectDesktopBackend();
    platform_ = openRealDesktop(backend_);
    // A negative descriptor means that there is nothing to watch, and no notifier is made.
    if (const int fd = platform_->eventFileDescriptor(); fd >= 0) {
        // New windows of started programs get their show state at once.
        desktopEvents_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(desktopEvents_.get(), &QSocketNotifier::activated,
                         [this] { platform_->processPendingEvents(); });
    }
    log_ = std::make_unique<ActivityLog>(state_, clock_, formats_);
    log_->setFailureHandler(ActivityLog::errorLineReporter(state_, *host_));
    // The scheduler is made at the end of this method, so the callback checks for it before use.
    engine_ = std::make_unique<Engine>(state_, *platform_, clock_, pump_, *host_, *log_, [this] {
        if (scheduler_) scheduler_->refreshClock();
    });

    // The namespace is written out for writeDataFile because the member function of the same name
    // would hide the free one.
    ExitWriters writers{
        [this] { return zelvaret::writeDataFile(state_, *host_); },
        [this] { return writePasswordsReported(); },
        [this] { return writeSetup(state_, *host_); },
    };
    // The callbacks use window_ and engine_ when they are called, not now; window_ is still null
    // while this is filled in. dialogs() does run now and looks for the manual.
    MainWindowWiring wiring{
        state_,
        *host_,
        pump_,
        scheduleTextSource(formats_),
        engine_->runners(),
        std::move(writers),
        dialogs(),
        [this] { return runPasswordWindow(); },
        [this] { return engine_->queue().countInUse(); },
        [this] {
            // A new window for each call, gone when exec returns.
            QueueWindow window(engine_->queue(), *host_, *timers_, window_.get());
            window.exec();
        },
        [this] { clearEventQueue(engine_->queue(), *host_); },
        [this](RecordKind kind) { openPropertiesEditor(kind); },
        [this](std::string_view caption) { openTimeEditor(caption); },
    };
    editorWindows_ = std::make_unique<QtEditorWindows>(
        state_, *platform_, [this](std::string_view text) { window_->showHelp(text); });
    window_ = std::make_unique<MainWindow>(std::move(wiring));
    host_->setWindow(window_.get());
    host_->setAlarmShower([this](int row) { showAlarm(row); });
    host_->setPlatform(platform_.get());

    scheduler_ = std::make_unique<Scheduler>(SchedulerParts{
        state_, clock_, pump_, *timers_, *platform_, *host_, engine_->runners(), engine_->queue(),
        formats_, [this](const std::string& text) { window_->setClockText(text); }});
}

// The dialogs are built anew each time one is opened, so they start from the settings of that
// moment. The help entry is left unset when no manual is found.
MainWindowDialogs QtStartupActions::dialogs() {
    MainWindowDialogs dialogs;
    dialogs.timerOptions = [this] {
        TimerOptionsDialog dialog(
            state_.settings, [this](int) { scheduler_->intervalChanged(); },
            [this](std::string_view text) { window_->showHelp(text); }, boxes_, window_.get());
        // The hourglass is for the loading; the open dialog gets the normal pointer.
        host_->setBusy(false);
        dialog.exec();
    };
    dialogs.viewLog = [this] { LogViewer::viewLog(state_, *log_, boxes_, window_.get()); };
    dialogs.passwordOptions = [this] {
        PasswordOptionsDialog dialog(
            state_, *host_,
            [this](const PasswordSettings& settings) {
                // Writes the settings the dialog hands over, not those in state_.
                return passwords().writePasswordFile(settings);
            },
            [this](std::string_view text) { window_->showHelp(text); }, boxes_, window_.get());
        // The hourglass is for the loading; the open dialog gets the normal pointer.
        host_->setBusy(false);
        dialog.exec();
    };
    // Looked for once; openManual uses the stored path later.
    manualPath_ = findManual(executableDir_);
    if (!manualPath_.empty()) dialogs.help = [this] { openManual(); };
    return dialogs;
}

void QtStartupActions::openPropertiesEditor(RecordKind kind) {
    runPropertiesEditor(kind, state_, *host_, *editorWindows_, boxes_, window_.get());
}

void QtStartupActions::openTimeEditor(std::string_view caption) {
    TimeEditorDialog dialog(
        state_, std::string(caption), clock_, formats_,
        [this](std::string_view text) { window_->showHelp(text); }, boxes_, window_.get());
    dialog.exec();
}

void QtStartupActions::openManual() {
    const int opened = platform_->openInBrowser(manualPath_);
    // A result above 32 counts as opened: 33 returns quietly, while 32 or less is turned into an
    // error and reported.
    if (opened > 32) return;
    reportError(state_, *host_, documentOpenFailure(opened, manualPath_), "In frmEvent.Overview");
}

// The row goes into the shared state first, since the window's showAlarm takes no row. The window
// is made at the first alarm and used again for later ones.
void QtStartupActions::showAlarm(int row) {
    state_.alarmRow = row;
    if (!alarmWindow_) alarmWindow_ = std::make_unique<AlarmWindow>(engine_->context(), *timers_);
    alarmWindow_->showAlarm();
}

bool QtStartupActions::runPasswordWindow() {
    PasswordWindow window(state_, *log_, *timers_, clock_, pump_, window_.get());
    return window.run();
}

void QtStartupActions::processPendingEvents() {
    pump_.processPendingEvents();
}

// Made at first use rather than in the constructor, so state_.appDir must be filled in before the
// first call that needs the store.
PasswordStore& QtStartupActions::passwords() {
    if (!passwords_) passwords_.emplace(state_.appDir);
    return *passwords_;
}

Status QtStartupActions::prepareKeyPhrases() {
    return passwords().prepareKeyPhrases();
}

void QtStartupActions::readSettings(AppState& state) {
    (void)getSetup(state, *host_);  // reports its own failures
}

// Leaves out the program's name and joins the rest with single blanks: "x.dat" and "/R1,2" become
// "x.dat /R1,2". An argument that holds a blank can no longer be told from two.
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

// Returns success even when the load failed, so the start goes on. The notice is only stored here,
// because the window is not shown yet; showStartupNotice puts it on the help line.
Status QtStartupActions::readDataFile(AppState& state) {
    // Reports its own failures; a new data file is told on the help line.
    if (zelvaret::readDataFile(state, *host_) == DataFileLoad::New) {
        startupNotice_ = newDataFileNotice(state);
    }
    return Status::success();
}

Status QtStartupActions::readPasswordFile(AppState& state) {
    return passwords().readPasswordFile(state.passwordSettings);
}

// Loads first and shows afterwards, so records asked for at the start run before the window
// appears, and also before the wait of a timed exit.
void QtStartupActions::showMainWindow(WindowStart start) {
    // From here on the table holds the data file that was read: the endings
    // write it back instead of losing the changes.
    programEnd_->mainWindowLoaded();
    loadMainWindow();
    if (state_.exitAtStart) {
        // "/X": the window is never shown, and nothing is written.
        window_->presenter().list().endFirstBuild();
        host_->setBusy(false);
        runTimedExitWait(state_.exitDelay, clock_, pump_);
        programEnd_->end(Ending::TimedExit);
    }
    // show() leaves the window in the state it already has; the other two cases set one.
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
    showStartupNotice();
    host_->setBusy(false);
}

// Shows the notice now and once more after the first focus change. The connection's handle exists
// only after connect returns, yet the callback needs it to disconnect itself, so both share it
// through a pointer. The queued call lets the focus handling that is under way finish first.
void QtStartupActions::showStartupNotice() {
    if (startupNotice_.empty()) return;
    window_->showHelp(startupNotice_);
    // The window's first focus shows its field's help and would replace the
    // notice at once: the notice is shown again after it, once.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(
        application_.get(), &QApplication::focusChanged, window_.get(),
        [this, once](QWidget*, QWidget* now) {
            // Focus that leaves the program comes with no new widget; the connection then stays
            // and waits for a real one.
            if (now == nullptr) return;
            QObject::disconnect(*once);
            window_->showHelp(startupNotice_);
        },
        Qt::QueuedConnection);
}

void QtStartupActions::loadMainWindow() {
    // The tick follows "CheckFreq" from the first one on.
    scheduler_->start();
    window_->load();
    // Hidden only by the word "True", in any letter case; any other value leaves the help as it
    // is.
    if (equalsIgnoreCase(state_.settings.stopHelp, "True")) window_->setHelpVisible(false);
    // An empty text means that the connection works.
    if (const std::string problem = platform_->connectionError(); !problem.empty()) {
        // Programs still start; windows cannot be found, activated or typed
        // into. Shown, not stored: the next start looks at the display again.
        const char* desktop =
            backend_ == DesktopBackend::Wlroots ? "The Wayland compositor" : "The X display";
        host_->showErrorLine(" " + std::string(desktop) + " cannot be used for window automation (" +
                             problem + "): windows cannot be found, activated or typed into.");
    }
    // The notice is logged for whichever backend has one, but takes up the error line only with
    // XWaylandOnly.
    if (const std::string notice = desktopBackendNotice(backend_); !notice.empty()) {
        // Said once a start: what this desktop lets the records do.
        if (backend_ == DesktopBackend::XWaylandOnly) host_->showErrorLine(" " + notice);
        log_->append({notice});
    }
    // Comes after the window is loaded, as the runners work with its data. A failure is reported
    // and the start continues.
    if (state_.runAtStart) {
        const Status ran =
            runStartupList({state_, *host_, engine_->runners(), pump_,
                            [this](double seconds) { waitSeconds(seconds, clock_, pump_); }});
        if (!ran) reportError(state_, *host_, ran.error(), "In frmEvent.Load");
    }
}

// Returns only after the loop has ended and programEnd_ has been told. The loop's own result is
// kept aside meanwhile and handed on unchanged.
LoopEnd QtStartupActions::runEventLoop() {
    const LoopEnd end = lifetime_->run();
    // The main window unloads: its timer stops before the final writes,
    // which follow now.
    programEnd_->end(Ending::LastWindowClosed);
    return end;
}

Status QtStartupActions::writeSettings(AppState& state) {
    return writeSetup(state, *host_);  // reports its own failures
}

Status QtStartupActions::writeDataFile(AppState& state) {
    return zelvaret::writeDataFile(state, *host_);  // reports its own failures
}

// The parameter is not used: the settings written are those of state_, the object given to the
// constructor.
Status QtStartupActions::writePasswordFile(AppState&) {
    return writePasswordsReported();
}

// Writes to standard error first, which works without a window or log; the log follows if it
// exists.
void QtStartupActions::tellAtEnd(const std::string& text) {
    std::fprintf(stderr, "zelvaret:%s\n", text.c_str());
    if (log_) log_->append({text});
}

// Reports a failure and returns it as well, so the caller can still act on it. The exit writers
// and the final writes share this method.
Status QtStartupActions::writePasswordsReported() {
    Status written = passwords().writePasswordFile(state_.passwordSettings);
    if (!written) reportError(state_, *host_, written.error(), "In Sub WritePasswordFile");
    return written;
}

// Before startUserInterface there is no host, and the text goes to standard error. The length is
// given with it because a string_view need not end in a NUL byte. No blank follows the colon, as
// the lines shown this way bring their own, like the ones in loadMainWindow.
void QtStartupActions::showErrorLine(std::string_view text) {
    if (host_) {
        host_->showErrorLine(text);
    } else {
        std::fprintf(stderr, "zelvaret:%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

}  // namespace zelvaret
