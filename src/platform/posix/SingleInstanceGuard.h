#pragma once

#include <string>

#include "platform/Error.h"

namespace zelvaret {

// Keeps a second copy of the program from running beside the first. The
// first copy holds an exclusive flock on a lock file in its directory; the
// kernel drops the lock when the process ends, however it ends, so a crash
// never leaves it stuck. The descriptor is close-on-exec: programs the
// scheduler starts do not inherit (and so cannot keep) the lock.
class SingleInstanceGuard {
  public:
    // Opens (creating it when needed) the lock file and tries to lock it
    // without waiting. A guard that did not get the lock says so through
    // acquired(); a failure to open or lock the file is an Error.
    static Result<SingleInstanceGuard> acquire(const std::string& lockFilePath);

    SingleInstanceGuard(SingleInstanceGuard&& other) noexcept;
    SingleInstanceGuard& operator=(SingleInstanceGuard&& other) noexcept;
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
    ~SingleInstanceGuard();

    // True when this process is the only copy (it holds the lock).
    bool acquired() const { return fd_ >= 0; }

  private:
    explicit SingleInstanceGuard(int fd) : fd_(fd) {}
    void release();

    int fd_ = -1;
};

}  // namespace zelvaret
