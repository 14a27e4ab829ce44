#include "platform/sim/SimulatedDesktop.h"

#include <algorithm>

namespace zelvaret {

namespace {

// The description of a start failure, in the words of the error table.
std::string describeStartFailure(int number) {
    switch (number) {
        case 7:
            return "Out of memory";
        case 53:
            return "File not found";
        case 75:
            return "Path/File access error";
        case 76:
            return "Path not found";
        default:
            return "Simulated start failure";
    }
}

// The program part of a command line: a quoted first word or up to the first space.
std::string programOf(std::string_view commandLine) {
    if (!commandLine.empty() && commandLine.front() == '"') {
        auto end = commandLine.find('"', 1);
        return std::string(commandLine.substr(1, end == std::string_view::npos ? end : end - 1));
    }
    return std::string(commandLine.substr(0, commandLine.find(' ')));
}

// The first maxCharacters code points of a UTF-8 text.
std::string cutCharacters(const std::string& text, int maxCharacters) {
    if (maxCharacters <= 0) return {};
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && count++ == maxCharacters) return text.substr(0, i);
    }
    return text;
}

// Show codes that bring the new window to the foreground.
bool showActivates(int showCode) {
    return showCode != 0 && showCode != 4 && showCode != 6 && showCode != 7 && showCode != 8;
}

bool showMinimizes(int showCode) {
    return showCode == 2 || showCode == 6 || showCode == 7;
}

}  // namespace

SimulatedDesktop::SimulatedDesktop(SimulatedTime& time) : time_(time) {}

SimulatedDesktop::Window* SimulatedDesktop::find(WindowId window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const SimulatedDesktop::Window* SimulatedDesktop::find(WindowId window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

// --- Building the scene -----------------------------------------------------

WindowId SimulatedDesktop::addWindow(const WindowSpec& spec) {
    WindowId id = nextWindow_++;
    Window w;
    w.title = spec.title;
    w.process = spec.process;
    w.owner = find(spec.owner) ? spec.owner : kNoWindow;
    w.visible = spec.visible;
    w.minimized = spec.minimized;
    w.toolWindow = spec.toolWindow;
    w.onClose = spec.onClose;
    w.closeKeys = spec.closeKeys;
    Window* parent = find(spec.parent);
    if (parent) {
        w.parent = spec.parent;
        parent->children.push_back(id);
    }
    windows_.emplace(id, std::move(w));
    if (spec.process != 0) windowsOfProcess_[spec.process].push_back(id);
    if (!parent) {
        zOrder_.push_back(id);
        raise(id);
        if (spec.activate && spec.visible) foreground_ = focus_ = id;
    }
    return id;
}

ProcessId SimulatedDesktop::addProcess(std::string programPath) {
    ProgramScript script;
    script.exitWhenWindowCloses = false;
    return spawn(std::move(programPath), script, 1);
}

void SimulatedDesktop::closeWindow(WindowId window) {
    destroyWindow(window);
}

void SimulatedDesktop::exitProcess(ProcessId pid, std::uint32_t exitCode) {
    auto it = processes_.find(pid);
    if (it == processes_.end() || it->second.exitCode != kStillActive) return;
    it->second.exitCode = exitCode;
    note("exit " + std::to_string(pid) + " " + std::to_string(exitCode));
    std::vector<WindowId> own = windowsOfProcess_[pid];
    for (WindowId w : own) destroyWindow(w);
}

void SimulatedDesktop::joinSession(ProcessId pid, ProcessId sessionLeader) {
    auto it = processes_.find(pid);
    if (it != processes_.end()) it->second.session = sessionLeader;
}

void SimulatedDesktop::setWindowTitle(WindowId window, std::string title) {
    if (Window* w = find(window)) w->title = std::move(title);
}

void SimulatedDesktop::setCloseReaction(WindowId window, CloseReaction reaction) {
    if (Window* w = find(window)) w->onClose = std::move(reaction);
}

void SimulatedDesktop::scriptProgram(std::string commandLinePrefix, ProgramScript script) {
    programScripts_[std::move(commandLinePrefix)] = std::move(script);
}

void SimulatedDesktop::scriptDocument(std::string document, int shellCode,
                                      std::optional<ProgramScript> opensWith) {
    documentScripts_[std::move(document)] = DocumentScript{shellCode, std::move(opensWith)};
}

void SimulatedDesktop::scriptSettingsPanel(std::string applet, std::optional<int> failWith,
                                           std::string windowTitle) {
    panelScripts_[std::move(applet)] = PanelScript{failWith, std::move(windowTitle)};
}

void SimulatedDesktop::rejectKeys(KeySequence keys, Error error) {
    rejectedKeys_.emplace_back(std::move(keys), std::move(error));
}

void SimulatedDesktop::rejectAllKeys(std::optional<Error> error) {
    rejectAll_ = std::move(error);
}

void SimulatedDesktop::setFreeDiskSpace(std::string pathPrefix,
                                        std::optional<std::uint64_t> bytes) {
    disk_[std::move(pathPrefix)] = bytes;
}

void SimulatedDesktop::setForegroundWindow(WindowId window) {
    const Window* w = find(window);
    if (!w) return;
    WindowId top = window;
    while (find(top)->parent != kNoWindow) top = find(top)->parent;
    raise(top);
    foreground_ = top;
    focus_ = window;
}

// --- Records ------------------------------------------------------------------

std::vector<KeySequence> SimulatedDesktop::keysTypedInto(WindowId window) const {
    std::vector<KeySequence> result;
    for (const TypedKeys& t : typed_) {
        if (t.window == window && !t.rejected) result.push_back(t.keys);
    }
    return result;
}

int SimulatedDesktop::flashCount(WindowId window) const {
    const Window* w = find(window);
    return w ? w->flashes : 0;
}

bool SimulatedDesktop::isWindowTopmost(WindowId window) const {
    const Window* w = find(window);
    return w && w->topmost;
}

bool SimulatedDesktop::isWindowVisible(WindowId window) const {
    const Window* w = find(window);
    return w && w->visible;
}

bool SimulatedDesktop::isProcessRunning(ProcessId pid) const {
    auto it = processes_.find(pid);
    return it != processes_.end() && it->second.exitCode == kStillActive;
}

WindowId SimulatedDesktop::windowOfProcess(ProcessId pid) const {
    auto it = windowsOfProcess_.find(pid);
    if (it == windowsOfProcess_.end() || it->second.empty()) return kNoWindow;
    return it->second.front();
}

// --- Window internals -----------------------------------------------------------

// Moves a top-level window to the top of its band (topmost windows stay above).
void SimulatedDesktop::raise(WindowId window) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), window);
    if (it == zOrder_.end()) return;
    zOrder_.erase(it);
    bool topmost = find(window)->topmost;
    auto pos = zOrder_.begin();
    if (!topmost) {
        pos = std::find_if(zOrder_.begin(), zOrder_.end(),
                           [this](WindowId w) { return !find(w)->topmost; });
    }
    zOrder_.insert(pos, window);
}

void SimulatedDesktop::destroyWindow(WindowId window) {
    Window* w = find(window);
    if (!w) return;
    // Children and owned windows go first, as on a real desktop.
    std::vector<WindowId> dependents = w->children;
    for (const auto& [id, other] : windows_) {
        if (other.owner == window) dependents.push_back(id);
    }
    for (WindowId d : dependents) destroyWindow(d);

    w = find(window);
    if (!w) return;
    Window gone = std::move(*w);
    windows_.erase(window);
    if (Window* parent = find(gone.parent)) {
        std::erase(parent->children, window);
    }
    std::erase(zOrder_, window);
    if (gone.process != 0) std::erase(windowsOfProcess_[gone.process], window);
    note("destroyed " + gone.title);
    // A question closed without its answer cancels the close: the next
    // request asks again.
    if (Window* asker = find(gone.questionFor)) asker->closing = false;

    // An owned window hands the foreground back to its owner, as a dialog does.
    if (foreground_ == window) {
        const Window* owner = find(gone.owner);
        if (owner && owner->visible) {
            foreground_ = focus_ = gone.owner;
        } else {
            pickNewForeground();
        }
    } else if (focus_ == window) {
        focus_ = foreground_;
    }
    afterWindowGone(gone.process);
}

// A program whose last window is gone ends, when its script says so.
void SimulatedDesktop::afterWindowGone(ProcessId pid) {
    auto it = processes_.find(pid);
    if (it == processes_.end() || it->second.exitCode != kStillActive) return;
    if (!it->second.exitWhenWindowCloses || !windowsOfProcess_[pid].empty()) return;
    exitProcess(pid, 0);
}

// The topmost visible window that is not minimised takes over the foreground.
void SimulatedDesktop::pickNewForeground() {
    foreground_ = focus_ = kNoWindow;
    for (WindowId w : zOrder_) {
        const Window* win = find(w);
        if (win->visible && !win->minimized) {
            foreground_ = focus_ = w;
            return;
        }
    }
}

void SimulatedDesktop::askQuestion(WindowId window) {
    Window* w = find(window);
    WindowSpec dialog;
    dialog.title = w->onClose.questionTitle;
    dialog.process = w->process;
    dialog.owner = window;
    dialog.closeKeys = w->onClose.answerKeys;
    WindowId id = addWindow(dialog);
    find(id)->questionFor = window;
}

void SimulatedDesktop::deliverKeys(WindowId target, const KeySequence& keys) {
    Window* w = find(target);
    if (!w) return;
    if (w->questionFor != kNoWindow) {
        if (w->closeKeys.empty() || w->closeKeys == keys) {
            WindowId owner = w->questionFor;
            destroyWindow(target);
            destroyWindow(owner);
        }
        return;
    }
    if (!w->closeKeys.empty() && w->closeKeys == keys) destroyWindow(target);
}

// --- Processes internals ------------------------------------------------------------

ProcessId SimulatedDesktop::spawn(std::string programPath, const ProgramScript& script,
                                  int showCode) {
    ProcessId pid = nextPid_++;
    processes_[pid] =
        Process{std::move(programPath), kStillActive, script.exitWhenWindowCloses, pid};
    if (script.windowTitle) {
        if (script.windowDelayMilliseconds <= 0) {
            openScriptedWindow(pid, script, showCode);
        } else {
            time_.scheduleBackground(script.windowDelayMilliseconds, [this, pid, script, showCode] {
                if (isProcessRunning(pid)) openScriptedWindow(pid, script, showCode);
            });
        }
    }
    if (script.exitAfterMilliseconds) {
        std::uint32_t code = script.exitCode;
        time_.scheduleBackground(*script.exitAfterMilliseconds,
                                 [this, pid, code] { exitProcess(pid, code); });
    }
    return pid;
}

void SimulatedDesktop::openScriptedWindow(ProcessId pid, const ProgramScript& script,
                                          int showCode) {
    WindowSpec spec;
    spec.title = *script.windowTitle;
    spec.process = pid;
    spec.visible = showCode != 0;
    spec.minimized = showMinimizes(showCode);
    spec.activate = showActivates(showCode);
    spec.onClose = script.windowOnClose;
    spec.closeKeys = script.windowCloseKeys;
    addWindow(spec);
}

const ProgramScript* SimulatedDesktop::scriptFor(std::string_view commandLine) const {
    const ProgramScript* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, script] : programScripts_) {
        if (commandLine.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
            best = &script;
            bestLength = prefix.size();
        }
    }
    return best;
}

// --- Platform: windows ------------------------------------------------------------

std::vector<WindowId> SimulatedDesktop::listTopLevelWindows() {
    return zOrder_;
}

WindowId SimulatedDesktop::findWindowByTitle(std::string_view title) {
    for (WindowId w : zOrder_) {
        if (find(w)->title == title) return w;
    }
    return kNoWindow;
}

WindowId SimulatedDesktop::findWindowByTitlePart(std::string_view part) {
    for (WindowId w : zOrder_) {
        if (windowTitle(w).find(part) != std::string::npos) return w;
    }
    return kNoWindow;
}

std::string SimulatedDesktop::windowTitle(WindowId window, int maxCharacters) {
    const Window* w = find(window);
    return w ? cutCharacters(w->title, maxCharacters) : std::string();
}

bool SimulatedDesktop::windowExists(WindowId window) {
    return find(window) != nullptr;
}

WindowId SimulatedDesktop::relatedWindow(WindowId window, WindowRelation relation) {
    const Window* w = find(window);
    if (!w) return kNoWindow;
    if (relation == WindowRelation::Owner) return w->owner;
    if (relation == WindowRelation::FirstChild) {
        return w->children.empty() ? kNoWindow : w->children.front();
    }
    const std::vector<WindowId>& siblings = w->parent ? find(w->parent)->children : zOrder_;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case WindowRelation::First:
            return siblings.front();
        case WindowRelation::Last:
            return siblings.back();
        case WindowRelation::Next:
            return std::next(it) == siblings.end() ? kNoWindow : *std::next(it);
        case WindowRelation::Previous:
            return it == siblings.begin() ? kNoWindow : *std::prev(it);
        default:
            return kNoWindow;
    }
}

ProcessId SimulatedDesktop::windowProcess(WindowId window) {
    const Window* w = find(window);
    return w ? w->process : 0;
}

bool SimulatedDesktop::windowBelongsToStart(WindowId window, ProcessId started) {
    const ProcessId owner = windowProcess(window);
    if (owner == 0 || started == 0 || owner == ownProcess_) return false;
    if (owner == started) return true;
    auto it = processes_.find(owner);
    return it != processes_.end() && it->second.session == started;
}

std::string SimulatedDesktop::windowProgramPath(WindowId window) {
    const Window* w = find(window);
    if (!w) return {};
    auto it = processes_.find(w->process);
    return it == processes_.end() ? std::string() : it->second.programPath;
}

bool SimulatedDesktop::isApplicationWindow(WindowId window) {
    const Window* w = find(window);
    return w && w->parent == kNoWindow && w->visible && !w->toolWindow;
}

bool SimulatedDesktop::isWindowMinimized(WindowId window) {
    const Window* w = find(window);
    return w && w->minimized;
}

bool SimulatedDesktop::restoreWindow(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    w->minimized = false;
    w->visible = true;
    note("restore " + w->title);
    return true;
}

bool SimulatedDesktop::activateWindow(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    note("activate " + w->title);
    setForegroundWindow(window);
    return true;
}

WindowId SimulatedDesktop::foregroundWindow() {
    return foreground_;
}

bool SimulatedDesktop::requestWindowClose(WindowId window) {
    Window* w = find(window);
    CloseRequest request{window, w ? w->title : std::string(), false};
    if (!w || w->onClose.kind == CloseReaction::Kind::RequestFails) {
        closeRequests_.push_back(request);
        note("close failed " + request.title);
        return false;
    }
    request.delivered = true;
    closeRequests_.push_back(request);
    note("close " + request.title);
    switch (w->onClose.kind) {
        case CloseReaction::Kind::CloseAtOnce:
            destroyWindow(window);
            break;
        case CloseReaction::Kind::CloseAfterDelay:
            if (!w->closing) {
                w->closing = true;
                time_.scheduleBackground(w->onClose.delayMilliseconds,
                                         [this, window] { destroyWindow(window); });
            }
            break;
        case CloseReaction::Kind::AskFirst:
            if (!w->closing) {
                w->closing = true;
                askQuestion(window);
            }
            break;
        case CloseReaction::Kind::Refuse:
        case CloseReaction::Kind::RequestFails:
            break;
    }
    return true;
}

bool SimulatedDesktop::setWindowVisible(WindowId window, bool visible) {
    Window* w = find(window);
    if (!w) return false;
    w->visible = visible;
    if (!visible && foreground_ == window) pickNewForeground();
    return true;
}

bool SimulatedDesktop::setWindowTopmost(WindowId window, bool topmost) {
    Window* w = find(window);
    if (!w) return false;
    w->topmost = topmost;
    raise(window);
    return true;
}

bool SimulatedDesktop::flashWindow(WindowId window) {
    Window* w = find(window);
    if (!w) return false;
    ++w->flashes;
    return true;
}

// --- Platform: keys ----------------------------------------------------------------

Status SimulatedDesktop::typeKeys(const KeySequence& keys, int /*timeoutMilliseconds*/) {
    WindowId target = find(focus_) ? focus_ : (find(foreground_) ? foreground_ : kNoWindow);
    TypedKeys record{target, windowTitle(target), keys, false};
    std::optional<Error> failure = rejectAll_;
    for (const auto& [rejected, error] : rejectedKeys_) {
        if (!failure && rejected == keys) failure = error;
    }
    if (failure) {
        record.rejected = true;
        typed_.push_back(std::move(record));
        note("keys rejected");
        return *failure;
    }
    note("keys " + record.windowTitle);
    typed_.push_back(std::move(record));
    deliverKeys(target, keys);
    return Status::success();
}

// --- Platform: processes --------------------------------------------------------------

Result<StartedProcess> SimulatedDesktop::startProgram(std::string_view commandLine, int showCode,
                                                      std::string_view workingDirectory) {
    const ProgramScript* script = scriptFor(commandLine);
    StartCall call{std::string(commandLine), showCode, std::string(workingDirectory), 0, {}};
    if (script && script->failWith) {
        call.failedWith = script->failWith;
        starts_.push_back(call);
        note("start failed " + call.commandLine);
        return Error{*script->failWith, describeStartFailure(*script->failWith)};
    }
    ProgramScript unscripted;
    unscripted.exitWhenWindowCloses = false;
    const ProgramScript& chosen = script ? *script : unscripted;
    std::string path = chosen.programPath.empty() ? programOf(commandLine) : chosen.programPath;
    note("start " + call.commandLine);
    call.pid = spawn(std::move(path), chosen, showCode);
    starts_.push_back(call);
    return StartedProcess{call.pid, openProcess(call.pid)};
}

int SimulatedDesktop::openDocument(std::string_view document, std::string_view workingDirectory,
                                   int showCode) {
    DocumentScript script;
    if (auto it = documentScripts_.find(std::string(document)); it != documentScripts_.end()) {
        script = it->second;
    }
    documents_.push_back(
        DocumentCall{std::string(document), std::string(workingDirectory), showCode, script.code});
    note("open " + std::string(document));
    lastDocumentOpener_ = 0;
    if (script.code > 32 && script.opensWith) {
        std::string path = script.opensWith->programPath.empty() ? std::string("xdg-open")
                                                                 : script.opensWith->programPath;
        lastDocumentOpener_ = spawn(std::move(path), *script.opensWith, showCode);
    }
    return script.code;
}

ProcessHandle SimulatedDesktop::openProcess(ProcessId pid) {
    // As with the real backend, an ended process stays known (and can be
    // opened again) only while some handle on it is still open.
    bool held = std::any_of(openHandles_.begin(), openHandles_.end(),
                            [pid](const auto& entry) { return entry.second == pid; });
    if (!isProcessRunning(pid) && !held) return kNoProcess;
    ProcessHandle handle = nextHandle_++;
    openHandles_.emplace(handle, pid);
    ++handlesIssued_;
    return handle;
}

std::uint32_t SimulatedDesktop::processExitCode(ProcessHandle handle) {
    auto it = openHandles_.find(handle);
    if (it == openHandles_.end()) {
        if (releasedHandles_.count(handle)) {
            handleErrors_.push_back({handle, "use of released handle"});
        }
        return 0;
    }
    return processes_.at(it->second).exitCode;
}

bool SimulatedDesktop::terminateProcess(ProcessHandle handle, std::uint32_t exitCode) {
    auto it = openHandles_.find(handle);
    if (it == openHandles_.end()) {
        if (releasedHandles_.count(handle)) {
            handleErrors_.push_back({handle, "use of released handle"});
        }
        return false;
    }
    ProcessId pid = it->second;
    if (!isProcessRunning(pid)) return false;
    note("terminate " + std::to_string(pid));
    terminations_.push_back({pid, exitCode});
    exitProcess(pid, exitCode);
    return true;
}

void SimulatedDesktop::releaseProcess(ProcessHandle handle) {
    if (handle == kNoProcess) return;
    if (openHandles_.erase(handle) == 1) {
        releasedHandles_.insert(handle);
    } else if (releasedHandles_.count(handle)) {
        handleErrors_.push_back({handle, "double release"});
    } else {
        handleErrors_.push_back({handle, "release of unknown handle"});
    }
}

Result<StartedProcess> SimulatedDesktop::openSettingsPanel(std::string_view applet, int tab) {
    panels_.push_back({std::string(applet), tab});
    note("panel " + std::string(applet));
    PanelScript script;
    if (auto it = panelScripts_.find(std::string(applet)); it != panelScripts_.end()) {
        script = it->second;
    }
    if (script.failWith) return Error{*script.failWith, describeStartFailure(*script.failWith)};
    ProgramScript program;
    if (!script.windowTitle.empty()) program.windowTitle = script.windowTitle;
    ProcessId pid = spawn("settings:" + std::string(applet), program, 1);
    return StartedProcess{pid, openProcess(pid)};
}

// --- Platform: session, sound, system state, pointer ------------------------------------

bool SimulatedDesktop::exitSession(SessionExit how) {
    sessionExits_.push_back(how);
    note("session exit " + std::to_string(static_cast<int>(how)));
    return !sessionExitRefused_;
}

bool SimulatedDesktop::playSound(std::string_view path, SoundOptions options) {
    bool played = failingSounds_.count(std::string(path)) == 0;
    sounds_.push_back({std::string(path), options.doNotInterrupt, played});
    note("sound " + std::string(path));
    return played;
}

void SimulatedDesktop::stopSound() {
    ++soundStops_;
    note("sound stop");
}

void SimulatedDesktop::beep() {
    ++beeps_;
    note("beep");
}

std::optional<std::uint64_t> SimulatedDesktop::freeDiskSpace(std::string_view path) {
    const std::optional<std::uint64_t>* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, bytes] : disk_) {
        if (path.starts_with(prefix) && (!best || prefix.size() >= bestLength)) {
            best = &bytes;
            bestLength = prefix.size();
        }
    }
    return best ? *best : std::nullopt;
}

void SimulatedDesktop::movePointer(Point to) {
    // Like the real pointer, it cannot leave its confinement.
    Point p{
        std::clamp(to.x, confinement_.left, std::max(confinement_.left, confinement_.right - 1)),
        std::clamp(to.y, confinement_.top, std::max(confinement_.top, confinement_.bottom - 1))};
    pointer_ = p;
    pointerMoves_.push_back(p);
}

void SimulatedDesktop::sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    slept_ += milliseconds;
    time_.sleepFor(milliseconds);
}

int SimulatedDesktop::openInBrowser(std::string_view pathOrUrl) {
    browserOpens_.emplace_back(pathOrUrl);
    note("browser " + std::string(pathOrUrl));
    constexpr int kOpened = 42, kNoProgram = 31;
    return browserFails_ ? kNoProgram : kOpened;
}

}  // namespace zelvaret
