#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/Error.h"

namespace zelvaret {

// A process file descriptor, closed when the object goes. It names one
// process for good: a pid that is reused later is another process and is
// never reached through this descriptor.
class PidFd {
  public:
    PidFd() = default;
    explicit PidFd(int fd) : fd_(fd) {}
    PidFd(PidFd&& other) noexcept : fd_(other.release()) {}
    PidFd& operator=(PidFd&& other) noexcept;
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;
    ~PidFd();

    // pidfd_open(pid, PIDFD_NONBLOCK).
    static Result<PidFd> open(pid_t pid);

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release();
    // Another descriptor on the same process (fcntl F_DUPFD_CLOEXEC).
    Result<PidFd> duplicate() const;

    // True once the process has ended (the descriptor polls readable).
    bool hasEnded() const;
    // Waits up to timeoutMilliseconds for the process to end; true once it has.
    bool waitEnded(int timeoutMilliseconds) const;
    // pidfd_send_signal; an Error names the failing call.
    Status sendSignal(int signal) const;

  private:
    int fd_ = -1;
};

// How a child ended, from waitid(P_PIDFD, ...).
struct ChildEnd {
    bool signalled = false;
    int value = 0;  // the exit status, or the signal number
};

// Collects the end of a child that has finished, without blocking. With
// keepWaitable the child stays a zombie (WNOWAIT) so that its pid stays
// taken; otherwise it is reaped. nullopt while the child still runs or when
// it is not our child.
std::optional<ChildEnd> collectChildEnd(const PidFd& child, bool keepWaitable);

}  // namespace zelvaret
