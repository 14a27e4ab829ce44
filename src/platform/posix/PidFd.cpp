/*
 * Wraps the Linux pidfd system calls in a descriptor that closes itself and reports failures as
 * Result or Status values. The wait methods only observe through poll that the process has ended;
 * collectChildEnd is the separate step that reads how it ended and can reap it. Signals go through
 * the descriptor too, so they cannot hit a process that later received the same pid.
 */
#include "platform/posix/PidFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/SystemError.h"

namespace zelvaret {
namespace {

// glibc 2.36 declares pidfd_open and pidfd_send_signal without extern "C",
// so the system calls are made directly.
int sysPidfdOpen(pid_t pid, unsigned flags) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, flags));
}

int sysPidfdSendSignal(int fd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0));
}

#ifndef PIDFD_NONBLOCK
// Older headers lack the constant; the kernel defines it as O_NONBLOCK.
constexpr unsigned kPidfdNonblock = O_NONBLOCK;
#else
constexpr unsigned kPidfdNonblock = PIDFD_NONBLOCK;
#endif

}  // namespace

PidFd& PidFd::operator=(PidFd&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

PidFd::~PidFd() {
    if (fd_ >= 0) ::close(fd_);
}

// The caller owns the returned descriptor from here on; the -1 left behind keeps the destructor
// from closing it.
int PidFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

Result<PidFd> PidFd::open(pid_t pid) {
    int fd = sysPidfdOpen(pid, kPidfdNonblock);
    if (fd < 0) return systemError(errno, "pidfd_open", "");
    // pidfd_open sets close-on-exec itself.
    return PidFd(fd);
}

Result<PidFd> PidFd::duplicate() const {
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return systemError(errno, "fcntl F_DUPFD_CLOEXEC", "");
    return PidFd(fd);
}

bool PidFd::hasEnded() const {
    return waitEnded(0);
}

// A timeout of 0 only looks, and a negative one waits without limit, as poll does.
bool PidFd::waitEnded(int timeoutMilliseconds) const {
    pollfd entry{fd_, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMilliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

Status PidFd::sendSignal(int signal) const {
    if (sysPidfdSendSignal(fd_, signal) != 0) return systemError(errno, "pidfd_send_signal", "");
    return Status::success();
}

std::optional<ChildEnd> collectChildEnd(const PidFd& child, bool keepWaitable) {
    siginfo_t info{};
    // WNOHANG makes a child that still runs return at once instead of blocking.
    int options = WEXITED | WNOHANG | (keepWaitable ? WNOWAIT : 0);
    int result;
    do {
        result = ::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(child.get()), &info,
                          options);
    } while (result < 0 && errno == EINTR);
    // When nothing has ended yet, waitid succeeds and si_pid is 0, so the result alone is not
    // enough to tell. A child already reaped makes waitid fail and also gives nullopt.
    if (result != 0 || info.si_pid == 0) return std::nullopt;
    if (info.si_code == CLD_EXITED) return ChildEnd{false, info.si_status};
    // With WEXITED the remaining codes mean death by a signal, with or without a core dump. An
    // exit(3) gives {false, 3}, a SIGKILL gives {true, 9}.
    return ChildEnd{true, info.si_status};
}

}  // namespace zelvaret
