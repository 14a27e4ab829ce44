#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/posix/PidFd.h"

namespace zelvaret {

// Reaps children that nobody watches any more. A child handed over here is
// waited for on its pidfd by a small thread of its own and reaped as soon as
// it ends, so a program whose handle was released while it still ran never
// stays a zombie, whether or not the rest of the program polls anything.
class ChildReaper {
  public:
    ChildReaper();
    // Stops the thread. Children still running then are left to the system
    // (they are reaped by whoever inherits them when this process ends).
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    // Takes over a child of this process. False (and the descriptor left
    // with the caller) when the reaper thread could not be started.
    bool adopt(PidFd& child);

  private:
    void run();
    void wake();

    int wakeFd_ = -1;
    std::mutex mutex_;
    std::vector<PidFd> incoming_;  // guarded by mutex_
    std::atomic<bool> stopping_{false};
    bool watching_ = false;  // the thread was started; guarded by mutex_
    std::thread thread_;
};

}  // namespace zelvaret
