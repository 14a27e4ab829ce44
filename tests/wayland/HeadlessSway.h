#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "X11TestEnvironment.h"

namespace zelvaret::wayland::testing {

using x11::testing::ChildProcess;
using namespace std::chrono_literals;

// A headless sway of its own, with XWayland, in a private runtime directory;
// it ends with the object. sway refuses to run as root: start it from a check
// that runUnprivileged runs. The process environment is set for the session
// (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, DISPLAY, SWAYSOCK, HOME), so programs
// that ChildProcess starts run in it.
class HeadlessSway {
  public:
    // Nothing when sway did not come up (its log is printed then).
    static std::unique_ptr<HeadlessSway> start();
    ~HeadlessSway();
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    // The compositor's socket, as an absolute path.
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    const std::string& xDisplay() const { return xDisplay_; }
    const std::string& swaySocket() const { return swaySocket_; }
    const std::string& directory() const { return directory_; }

  private:
    HeadlessSway() = default;
    std::string directory_;
    std::string waylandDisplay_;
    std::string xDisplay_;
    std::string swaySocket_;
    std::unique_ptr<ChildProcess> sway_;
};

// A program in the session that prints "ready" once its window is shown and
// writes what it was typed into a file.
class SessionWindow {
  public:
    // argv[0] is the program; "--output FILE" is added.
    static std::unique_ptr<SessionWindow> start(const HeadlessSway& sway,
                                                std::vector<std::string> argv);
    pid_t pid() const { return process_->pid(); }
    ChildProcess& process() { return *process_; }
    // Everything the window got so far.
    std::string recorded() const;

  private:
    std::unique_ptr<ChildProcess> process_;
    std::string output_;
};

// Asks again every few milliseconds until done() holds or 10 s passed.
bool eventually(const std::function<bool()>& done);

}  // namespace zelvaret::wayland::testing
