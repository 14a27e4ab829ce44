/*
 * Carries out window, keystroke and pointer operations on an X display by handing them to helper
 * objects that share one connection. The window, key and pointer calls go through ready() first,
 * which dispatches waiting X events and lets the launch tracker act, so a missing or broken
 * connection ends in an empty, false or error result before a helper is touched. The constructor
 * either builds the whole set of helpers or records why the connection could not be opened.
 * Launched programs reach the tracker through an observer that lives as long as this object.
 */
#include "platform/x11/DesktopPlatform.h"

#include <unistd.h>

#include "platform/Utf8Text.h"
#include "platform/x11/LaunchTracker.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyTyper.h"
#include "platform/x11/X11Windows.h"

namespace zelvaret {

namespace {

// How long activation and restoring wait for the window manager (or the
// server) to show the result.
constexpr std::chrono::milliseconds kWindowTimeout{1000};

}  // namespace

// A failed open is no exception: the reason is kept as text and the helpers stay null. ready()
// tests connection_ before it uses anything else, so later calls never reach a null helper.
DesktopPlatform::DesktopPlatform(const std::string& displayName) {
    auto connection = x11::X11Connection::open(displayName);
    if (!connection) {
        connectionError_ = connection.error().description;
        return;
    }
    connection_ = std::move(connection).value();
    // Each object takes references to ones built before it, so the order is fixed. The members are
    // declared in the same order and therefore destroyed in reverse, which lets the tracker remove
    // its event handler while the connection still exists.
    windows_ = std::make_unique<x11::X11Windows>(*connection_);
    typer_ = std::make_unique<x11::X11KeyTyper>(*connection_, *windows_);
    launches_ = std::make_unique<x11::LaunchTracker>(
        *connection_, *windows_, [](long pid) -> std::optional<x11::ProcessLineage> {
            // When the identity cannot be read, the tracker can match a window only by the exact
            // pid of the launch, not by process group or session.
            auto identity = PosixSystem::identityOf(pid);
            if (!identity) return std::nullopt;
            return x11::ProcessLineage{identity->pid, identity->processGroup, identity->session};
        });
    watchLaunches([this](const LaunchedProgram& program) {
        // Besides checking the connection, this gives earlier launches their chance at windows
        // that have already appeared before the new one joins the queue. Without a connection the
        // launch is simply not tracked.
        if (!ready()) return;
        launches_->add({program.pid, program.processGroup, program.session, program.showCode});
    });
}

DesktopPlatform::~DesktopPlatform() {
    // The observer refers to the tracker, which goes first.
    stopWatchingLaunches();
}

// A failure to open is fixed at construction, while a loss is read from the connection at each
// call, so the answer can turn from empty into a message while the program runs.
std::string DesktopPlatform::connectionError() const {
    if (!connectionError_.empty()) return connectionError_;
    if (connection_ && connection_->broken()) return "The connection to the X display was lost";
    return {};
}

int DesktopPlatform::eventFileDescriptor() const {
    return connection_ && !connection_->broken() ? connection_->fileDescriptor() : -1;
}

void DesktopPlatform::processPendingEvents() {
    (void)ready();
}

bool DesktopPlatform::ready() {
    if (!connection_ || connection_->broken()) return false;
    connection_->pumpEvents();
    // Events must be pumped first: the tracker's handler sets its changed flag from them, and
    // service() returns early while that flag is clear.
    launches_->service();
    // Pumping events and applying show states both use the connection and may find it lost, so the
    // state is read again for the caller.
    return !connection_->broken();
}

// --- Windows -----------------------------------------------------------

std::vector<WindowId> DesktopPlatform::listTopLevelWindows() {
    if (!ready()) return {};
    auto windows = windows_->topLevelWindows();
    return {windows.begin(), windows.end()};
}

WindowId DesktopPlatform::findWindowByTitle(std::string_view title) {
    return ready() ? windows_->findByTitle(title) : kNoWindow;
}

WindowId DesktopPlatform::findWindowByTitlePart(std::string_view part) {
    return ready() ? windows_->findByTitlePart(part) : kNoWindow;
}

std::string DesktopPlatform::windowTitle(WindowId window, int maxCharacters) {
    if (!ready()) return {};
    auto title = windows_->title(window);
    return title ? cutToCharacters(*title, maxCharacters) : std::string();
}

bool DesktopPlatform::windowExists(WindowId window) {
    return ready() && windows_->exists(window);
}

WindowId DesktopPlatform::relatedWindow(WindowId window, WindowRelation relation) {
    return ready() ? windows_->related(window, relation) : kNoWindow;
}

ProcessId DesktopPlatform::windowProcess(WindowId window) {
    return ready() ? windows_->processOf(window) : 0;
}

// Accepts the started process itself, or an owner whose process group or session has the started
// pid as its id. With started 500, a window of process 512 in session 500 matches, even if 500 has
// handed over and exited; one in group 300 and session 300 does not.
bool DesktopPlatform::windowBelongsToStart(WindowId window, ProcessId started) {
    const ProcessId owner = windowProcess(window);
    // windowProcess() gives 0 without a connection, which ends here as no match. Windows of this
    // program itself never count as started, whatever group or session it shares.
    if (owner <= 0 || started <= 0 || owner == ::getpid()) return false;
    if (owner == started) return true;
    const auto identity = PosixSystem::identityOf(owner);
    return identity && (identity->processGroup == started || identity->session == started);
}

std::string DesktopPlatform::windowProgramPath(WindowId window) {
    return ready() ? windows_->programPathOf(window) : std::string();
}

bool DesktopPlatform::isApplicationWindow(WindowId window) {
    return ready() && windows_->isApplicationWindow(window);
}

bool DesktopPlatform::isWindowMinimized(WindowId window) {
    return ready() && windows_->isIconic(window);
}

bool DesktopPlatform::restoreWindow(WindowId window) {
    return ready() && windows_->restore(window, kWindowTimeout).ok();
}

bool DesktopPlatform::activateWindow(WindowId window) {
    return ready() && windows_->activate(window, kWindowTimeout).ok();
}

WindowId DesktopPlatform::foregroundWindow() {
    return ready() ? windows_->foreground() : kNoWindow;
}

bool DesktopPlatform::requestWindowClose(WindowId window) {
    return ready() && windows_->requestClose(window).ok();
}

bool DesktopPlatform::setWindowVisible(WindowId window, bool visible) {
    return ready() && windows_->setVisible(window, visible, kWindowTimeout).ok();
}

bool DesktopPlatform::setWindowTopmost(WindowId window, bool topmost) {
    return ready() && windows_->setTopmost(window, topmost).ok();
}

bool DesktopPlatform::flashWindow(WindowId window) {
    return ready() && windows_->toggleAttention(window).ok();
}

// --- Keystrokes ----------------------------------------------------------

Status DesktopPlatform::typeKeys(const KeySequence& keys, int timeoutMilliseconds) {
    if (!ready()) {
        // The fallback text covers an open failure whose description was empty.
        std::string why = connectionError();
        return Error{5, why.empty() ? "No X display to type keys into" : why};
    }
    // A negative timeout becomes zero: -5 is passed on as 0 ms.
    return typer_->type(keys, std::chrono::milliseconds(std::max(timeoutMilliseconds, 0)));
}

// --- Pointer ---------------------------------------------------------------

Rect DesktopPlatform::pointerConfinement() {
    // X keeps no lasting confinement outside a grab: the screen it is.
    return ready() ? windows_->screenRect() : Rect{};
}

Point DesktopPlatform::pointerPosition() {
    return ready() ? windows_->pointerPosition() : Point{};
}

void DesktopPlatform::movePointer(Point to) {
    if (ready()) windows_->warpPointer(to);
}

}  // namespace zelvaret
