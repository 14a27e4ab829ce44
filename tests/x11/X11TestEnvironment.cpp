/*
 * Starts the X servers, window managers and client programs that the X11 tests run against, and
 * reads back what the clients record. Everything rests on the child process wrapper: a display
 * owns its Xvfb and, if asked for, openbox, while a client owns one recording program. Readiness
 * comes from a line each program prints to its standard output, so a start call returns only after
 * that line arrived. A client needs a display that has been started, and a layout change needs the
 * running server. Dropping an owner ends its process group, which is also how failed starts clean
 * up after themselves.
 */
#include "X11TestEnvironment.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Properties.h"

extern char** environ;

namespace zelvaret::x11::testing {

namespace {

// Never negative, because poll() takes a negative timeout as "wait forever". Fractions are cut
// off: 2.7 ms left gives 2, and a deadline 3 ms in the past gives 0.
int remainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// The inherited DISPLAY is dropped even when no new one is given, so a child cannot end up on the
// desktop the tests were started from.
std::vector<std::string> environmentWith(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// The pointers borrow from the strings, which must outlive the result and stay unchanged while it
// is in use. The closing null is the end mark that argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

// --- ChildProcess ---------------------------------------------------------

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  const std::string& display, bool quiet) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of other children. The copy that dup2 puts on the
    // child's standard output does not carry the flag, so that one stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that ending it ends what it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid; the destructor's kill(-pid_)
    // relies on that.
    posix_spawnattr_setpgroup(&attributes, 0);
    // A copy, because the spawn call wants pointers to writable characters and argv is const.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(display);
    auto argp = pointers(args);
    auto envp = pointers(env);
    pid_t pid = -1;
    // Returns an error number directly instead of setting errno, and looks the program up in PATH.
    // argv must hold at least the program name.
    int failed =
        posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must give up its write end, or reading would never see end of file after the
    // child has gone.
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return nullptr;
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->pid_ = pid;
    child->pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    child->stdout_ = out[0];
    return child;
}

ChildProcess::~ChildProcess() {
    // Once status_ is set the pid has been reaped and may belong to another process, so no signal
    // is sent then.
    if (pid_ > 0 && !status_) {
        // A negative pid signals the whole group: first a request to end, then after 2 s a kill
        // that cannot be ignored.
        kill(-pid_, SIGTERM);
        if (!waitForExit(2s)) {
            kill(-pid_, SIGKILL);
            (void)waitForExit(5s);
        }
    }
    if (pidfd_ >= 0) close(pidfd_);
    if (stdout_ >= 0) close(stdout_);
}

// Returns one line without its newline and keeps what follows for the next call: after reading
// "a\nb" it returns "a" and holds "b". The deadline is fixed at entry, so output arriving in small
// pieces does not extend the wait.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        pollfd fd{stdout_, POLLIN, 0};
        int ready = poll(&fd, 1, remainingMilliseconds(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[512];
        ssize_t n = read(stdout_, chunk, sizeof chunk);
        // Zero is end of file, negative an error. An unfinished last line stays in the buffer and
        // is not returned.
        if (n <= 0) return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

// Gives the raw wait status, to be decoded with WIFEXITED and WEXITSTATUS. It is cached because a
// process can be reaped only once. Empty means the time ran out or waitpid failed.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (status_) return status_;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
            return status_;
        }
        if (done < 0) return std::nullopt;
        int left = remainingMilliseconds(deadline);
        if (left == 0) return std::nullopt;
        // The pidfd becomes readable when the process ends.
        pollfd fd{pidfd_, POLLIN, 0};
        // The result is not needed: whether the process ended or a signal cut the wait short, the
        // next waitpid decides.
        poll(&fd, 1, left);
    }
}

bool ChildProcess::running() {
    // A zero timeout still makes one waitpid check, and an exit found here is reaped and cached.
    return !waitForExit(0ms);
}

std::optional<int> runToEnd(const std::vector<std::string>& argv, const std::string& display,
                            std::chrono::milliseconds timeout) {
    auto child = ChildProcess::start(argv, display);
    if (!child) return std::nullopt;
    // When the time runs out, the child is destroyed on return, which ends its process group.
    return child->waitForExit(timeout);
}

// --- VirtualDisplay -------------------------------------------------------

namespace {

// Openbox names its check window before it handles map requests, and a
// window mapped in between is never managed. It is ready once a probe
// window of ours gets framed; a probe that is missed is mapped again.
bool waitUntilManaging(X11Connection& x) {
    if (!x.waitFor(
            [&] {
                x.refreshWindowManager();
                return x.capabilities().windowManager;
            },
            20s, 20)) {
        return false;
    }
    Display* d = x.display();
    Window probe = XCreateSimpleWindow(d, x.root(), 0, 0, 10, 10, 0, 0, 0);
    // Must be selected before the first map, or the ReparentNotify that tells of the frame could
    // be missed.
    XSelectInput(d, probe, StructureNotifyMask);
    bool framed = false;
    int handler = x.addEventHandler([&](const XEvent& e) {
        if (e.type == ReparentNotify && e.xreparent.window == probe) framed = true;
    });
    // At most 20 tries of 300 ms, about 6 s in all.
    for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
        // Mapping a window that is already mapped does nothing, so it is unmapped first to make
        // each try a new map request.
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XFlush(d);
        x.waitFor([&] { return framed; }, 300ms);
    }
    // The handler refers to the local variables framed and probe, so it must be gone before this
    // function returns.
    x.removeEventHandler(handler);
    XDestroyWindow(d, probe);
    XSync(d, False);
    return framed;
}

}  // namespace

// Becomes part of the parameterised test names, so it may hold only letters, digits and
// underscores.
const char* nameOf(WindowManager wm) {
    return wm == WindowManager::Absent ? "NoWM" : "Openbox";
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(WindowManager wm) {
    auto display = std::make_unique<VirtualDisplay>();
    // Xvfb picks a free display number and writes it to standard output.
    // Without -noreset it would reset (and forget the layout) whenever its
    // last client leaves, as setxkbmap does.
    display->server_ = ChildProcess::start(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        "", true);
    if (!display->server_) return nullptr;
    // The line both names the display and shows that the server is up; "7" becomes ":7".
    auto number = display->server_->readLine(20s);
    if (!number || number->empty()) return nullptr;
    display->name_ = ":" + *number;
    if (wm == WindowManager::Openbox) {
        display->windowManager_ =
            ChildProcess::start({"openbox", "--sm-disable"}, display->name_, true);
        if (!display->windowManager_) return nullptr;
        auto connection = X11Connection::open(display->name_);
        if (!connection) return nullptr;
        if (!waitUntilManaging(*connection.value())) return nullptr;
    }
    return display;
}

namespace {

// "us(intl),ru" -> {"us,ru", "intl,"}: the -layout and -variant lists of
// setxkbmap, variants empty when no layout names one.
std::pair<std::string, std::string> layoutsAndVariants(const std::string& spec) {
    std::string layouts, variants;
    bool anyVariant = false;
    std::istringstream parts(spec);
    std::string part;
    for (bool first = true; std::getline(parts, part, ','); first = false) {
        if (!first) {
            layouts += ',';
            // A comma goes in even when a layout has no variant, so that the nth variant still
            // belongs to the nth layout.
            variants += ',';
        }
        auto open = part.find('(');
        layouts += part.substr(0, open);
        if (open != std::string::npos && part.back() == ')') {
            // For "us(intl)" the bracket is at 2 and the size is 8, so this takes 4 characters
            // from position 3: "intl".
            variants += part.substr(open + 1, part.size() - open - 2);
            anyVariant = true;
        }
    }
    // "us,ru" would leave a lone comma as its variants; an empty string makes the caller omit
    // -variant.
    return {layouts, anyVariant ? variants : ""};
}

}  // namespace

bool VirtualDisplay::setLayout(const std::string& spec) {
    auto [layouts, variants] = layoutsAndVariants(spec);
    std::vector<std::string> argv = {"setxkbmap", "-layout", layouts};
    if (!variants.empty()) argv.insert(argv.end(), {"-variant", variants});
    auto status = runToEnd(argv, name_);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return false;
    // setxkbmap records the rules it applied on the root window: rules,
    // model, layouts, variants and options, each ended by a zero byte.
    auto connection = X11Connection::open(name_);
    if (!connection) return false;
    Display* d = connection.value()->display();
    auto names =
        readBytes(d, DefaultRootWindow(d), XInternAtom(d, "_XKB_RULES_NAMES", False), XA_STRING);
    // The zero bytes pin both lists to whole neighbouring fields, so "us" cannot match inside
    // "us,ru". Without variants the two zeros in a row also demand that the variant field is
    // empty.
    const std::string applied = std::string(1, '\0') + layouts + '\0' + variants + '\0';
    if (!names || names->find(applied) == std::string::npos) return false;
    // Openbox takes up the new keymap (and drops windows mapped meanwhile):
    // wait until it manages windows again.
    return !windowManager_ || waitUntilManaging(*connection.value());
}

// --- RecorderClient -------------------------------------------------------

namespace {

const std::string& recorderOutputDirectory() {
    // Made on first use and shared by all clients until the test program ends.
    static TempDir directory;
    return directory.path();
}

}  // namespace

std::unique_ptr<RecorderClient> RecorderClient::start(const VirtualDisplay& display,
                                                      const std::string& title,
                                                      std::vector<std::string> extraArguments) {
    return launch(display, ZELVARET_KEY_RECORDER, title, std::move(extraArguments));
}

std::unique_ptr<RecorderClient> RecorderClient::startProgram(const VirtualDisplay& display,
                                                             const std::string& program,
                                                             const std::string& title) {
    return launch(display, program, title, {});
}

std::unique_ptr<RecorderClient> RecorderClient::launch(const VirtualDisplay& display,
                                                       const std::string& program,
                                                       const std::string& title,
                                                       std::vector<std::string> extraArguments) {
    static int counter = 0;
    auto client = std::make_unique<RecorderClient>();
    // The counter gives each client its own file, so it never reads the text of an earlier one.
    client->output_ = recorderOutputDirectory() + "/keys-" + std::to_string(++counter) + ".txt";
    std::vector<std::string> argv = {program, "--title", title, "--output", client->output_};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    client->process_ = ChildProcess::start(argv, display.name());
    if (!client->process_) return nullptr;
    auto line = client->process_->readLine(20s);
    if (!line) return nullptr;
    std::istringstream words(*line);
    std::string ready;
    // Hexadecimal extraction accepts the 0x prefix, as in "ready 0x1400003".
    words >> ready >> std::hex >> client->window_;
    if (ready != "ready" || client->window_ == 0) return nullptr;
    // The second id is optional: if the line ends after the first, this extraction fails and the
    // client is still returned.
    words >> std::hex >> client->dialog_;
    return client;
}

RecorderClient::~RecorderClient() = default;

// Reads the whole file anew at each call; a file that does not exist yet gives an empty string.
std::string RecorderClient::recorded() const {
    std::ifstream in(output_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RecorderClient::takeRecorded() {
    std::string all = recorded();
    // Only what was added since the last call: with "ab" taken and "abc" in the file, this gives
    // "c". The limit keeps substr from throwing if the file has become shorter.
    std::string fresh = all.substr(std::min(taken_, all.size()));
    taken_ = all.size();
    return fresh;
}

}  // namespace zelvaret::x11::testing
