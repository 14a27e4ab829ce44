#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zelvaret::x11::testing {

using namespace std::chrono_literals;

// A process the test started; it is ended (and reaped) when the object goes,
// whatever happened in the test.
class ChildProcess {
  public:
    // Starts argv[0] (searched on PATH) with DISPLAY set when display is not
    // empty; standard output is readable through readLine(). Quiet: its
    // error output goes nowhere (servers that report every client).
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                               const std::string& display, bool quiet = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line of standard output, nothing on end of file or timeout.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // The exit status once the process ended within the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();

  private:
    ChildProcess() = default;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int stdout_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

// Runs a program to its end; its exit status, nothing when it did not end.
std::optional<int> runToEnd(const std::vector<std::string>& argv, const std::string& display,
                            std::chrono::milliseconds timeout = 20s);

enum class WindowManager { Absent, Openbox };
const char* nameOf(WindowManager wm);

// An Xvfb of its own (on a free display number) and, when asked, openbox
// running on it; both end with the object.
class VirtualDisplay {
  public:
    static std::unique_ptr<VirtualDisplay> start(WindowManager wm);
    const std::string& name() const { return name_; }
    // Sets the keyboard layout(s) with setxkbmap ("us", "de", "us,ru"), a
    // variant in brackets ("us(intl)").
    bool setLayout(const std::string& layouts);

  private:
    std::string name_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
};

// Our key recorder program (KeyRecorder.cpp) on a display.
class RecorderClient {
  public:
    // extraArguments as the recorder takes them (--on-close ask, --no-ping ...).
    static std::unique_ptr<RecorderClient> start(const VirtualDisplay& display,
                                                 const std::string& title,
                                                 std::vector<std::string> extraArguments = {});
    // Another program that takes --title and --output and says "ready" the
    // same way (the Qt line edit target).
    static std::unique_ptr<RecorderClient> startProgram(const VirtualDisplay& display,
                                                        const std::string& program,
                                                        const std::string& title);
    ~RecorderClient();

    unsigned long window() const { return window_; }
    unsigned long dialog() const { return dialog_; }
    pid_t pid() const { return process_->pid(); }
    ChildProcess& process() { return *process_; }
    // Everything recorded so far.
    std::string recorded() const;
    // What was recorded since the last call.
    std::string takeRecorded();

  private:
    static std::unique_ptr<RecorderClient> launch(const VirtualDisplay& display,
                                                  const std::string& program,
                                                  const std::string& title,
                                                  std::vector<std::string> extraArguments);
    std::unique_ptr<ChildProcess> process_;
    std::string output_;
    std::size_t taken_ = 0;
    unsigned long window_ = 0;
    unsigned long dialog_ = 0;
};

// The tests' one temporary directory.
using ::zelvaret::testing::TempDir;

}  // namespace zelvaret::x11::testing
