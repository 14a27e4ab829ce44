/*
 * Starts a private headless sway for a test, and programs that run inside it. Starting writes a
 * config into a fresh temporary directory, points the process environment there, launches sway and
 * polls until both sockets and the file with the X display name exist; only then are the session's
 * variables set for later children. A session window is a child process that reports when it is
 * ready and leaves its typed text in a file in that directory, so the compositor object must
 * outlive its windows.
 */
#include "HeadlessSway.h"

#include <glob.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zelvaret::wayland::testing {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string firstMatch(const std::string& pattern) {
    // Zero-initialised so that globfree has a valid structure even when nothing matched; the
    // result is then an empty string.
    glob_t found{};
    std::string path;
    if (::glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    ::globfree(&found);
    return path;
}

}  // namespace

bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is asked before the clock, so it is tried at least once; a slow condition can
    // overrun the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::unique_ptr<HeadlessSway> HeadlessSway::start() {
    std::unique_ptr<HeadlessSway> sway(new HeadlessSway());
    char pattern[] = "/tmp/zelvaret-wl-XXXXXX";
    if (!::mkdtemp(pattern)) return nullptr;
    sway->directory_ = pattern;
    const std::string dir = sway->directory_;
    // The session tells which X display its XWayland took.
    {
        std::ofstream config(dir + "/config");
        // The name is written to a .part file and then renamed, so the wait below cannot see
        // x-display half written.
        config << "xwayland enable\n"
               << "exec sh -c 'echo \"$DISPLAY\" > " << dir << "/x-display.part && mv " << dir
               << "/x-display.part " << dir << "/x-display'\n";
    }
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config-home").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    ::setenv("WLR_BACKENDS", "headless", 1);
    ::setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    ::setenv("WLR_RENDERER", "pixman", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("DISPLAY");
    ::unsetenv("SWAYSOCK");
    ::unsetenv("QT_QPA_PLATFORM");
    const std::string log = dir + "/sway.log";
    sway->sway_ = ChildProcess::start(
        {"sh", "-c", "exec sway -c '" + dir + "/config' >'" + log + "' 2>&1"}, "", true);
    if (!sway->sway_) return nullptr;
    const bool up = eventually([&] {
        // The pattern must match the whole name, so the wayland-N.lock file beside the socket is
        // not taken for it.
        sway->waylandDisplay_ = firstMatch(dir + "/wayland-[0-9]");
        sway->swaySocket_ = firstMatch(dir + "/sway-ipc.*.sock");
        return !sway->waylandDisplay_.empty() && !sway->swaySocket_.empty() &&
               std::filesystem::exists(dir + "/x-display");
    });
    if (!up || !sway->sway_->running()) {
        std::fprintf(stderr, "sway did not start:\n%s\n", readWhole(log).c_str());
        return nullptr;
    }
    std::string xDisplay = readWhole(dir + "/x-display");
    // echo ends the line with a newline, which must not become part of DISPLAY.
    while (!xDisplay.empty() && (xDisplay.back() == '\n' || xDisplay.back() == ' '))
        xDisplay.pop_back();
    sway->xDisplay_ = xDisplay;
    ::setenv("WAYLAND_DISPLAY", sway->waylandDisplay_.c_str(), 1);
    ::setenv("SWAYSOCK", sway->swaySocket_.c_str(), 1);
    ::setenv("DISPLAY", sway->xDisplay_.c_str(), 1);
    return sway;
}

HeadlessSway::~HeadlessSway() {
    // The compositor goes before its directory, so it is not left running on deleted files.
    sway_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::unique_ptr<SessionWindow> SessionWindow::start(const HeadlessSway& sway,
                                                    std::vector<std::string> argv) {
    static int counter = 0;
    auto window = std::make_unique<SessionWindow>();
    // The pid and the counter keep the files of several windows apart.
    window->output_ = sway.directory() + "/typed-" + std::to_string(::getpid()) + "-" +
                      std::to_string(++counter) + ".txt";
    argv.push_back("--output");
    argv.push_back(window->output_);
    window->process_ = ChildProcess::start(argv, sway.xDisplay());
    if (!window->process_) return nullptr;
    auto line = window->process_->readLine(20s);
    if (!line || line->rfind("ready", 0) != 0) return nullptr;
    return window;
}

std::string SessionWindow::recorded() const {
    return readWhole(output_);
}

}  // namespace zelvaret::wayland::testing
