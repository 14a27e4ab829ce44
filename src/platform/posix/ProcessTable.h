#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/ChildReaper.h"
#include "platform/posix/PidFd.h"
#include "platform/posix/ProcessLauncher.h"

namespace zelvaret {

// The process handles of the backend. A handle number is never used twice;
// each handle holds its own pidfd, so it keeps naming the process it was
// opened on however the pid is reused later.
//
// A child we started stays unreaped while any handle on it is open. That keeps
// its pid (and so its process group id) from being given to another process,
// which makes openProcess(pid) and ending the group exact, and lets the exit
// code be read with WNOWAIT as often as asked. When the last handle goes, a
// finished child is reaped there and then; a running one goes to the
// ChildReaper.
class ProcessTable {
  public:
    ProcessTable();
    ~ProcessTable();
    ProcessTable(const ProcessTable&) = delete;
    ProcessTable& operator=(const ProcessTable&) = delete;

    // Takes a child just started and returns the first handle on it.
    ProcessHandle adopt(SpawnedChild child);
    ProcessHandle open(ProcessId pid);
    // kStillActive while running; then the exit status, the code given to
    // terminate() when that ended it, or 128 + the signal that killed it.
    // 0 for an unknown handle, and for a process that is not our child (the
    // system tells only a parent how its child ended).
    std::uint32_t exitCode(ProcessHandle handle);
    // SIGKILL to the process and to its process group. A child we started
    // leads its own group, which is ended even when the child itself has
    // already exited (a launcher that left its helpers running); another
    // process's group is ended only when that process leads it. False when
    // nothing was left to end.
    bool terminate(ProcessHandle handle, std::uint32_t exitCode);
    void release(ProcessHandle handle);

    std::size_t openHandleCount() const { return handles_.size(); }

  private:
    struct Child {
        pid_t pid = 0;
        PidFd pidfd;
        std::optional<ChildEnd> end;
        std::optional<std::uint32_t> terminatedWith;
        int handles = 0;
    };
    struct Handle {
        pid_t pid = 0;
        PidFd pidfd;
        std::shared_ptr<Child> child;  // null for a process we did not start
        std::optional<std::uint32_t> terminatedWith;
    };

    ProcessHandle addHandle(Handle handle);
    std::uint32_t childExitCode(Child& child);
    std::uint32_t otherExitCode(Handle& handle);
    bool terminateChild(Handle& handle, std::uint32_t exitCode);
    bool terminateOther(Handle& handle, std::uint32_t exitCode);
    void letGo(const std::shared_ptr<Child>& child);
    void reapStrays();

    std::unordered_map<ProcessHandle, Handle> handles_;
    std::unordered_map<pid_t, std::shared_ptr<Child>> children_;
    // Children let go while running when the reaper thread is missing; reaped
    // on later calls once they have ended.
    std::vector<PidFd> strays_;
    ProcessHandle nextHandle_ = 1;
    ChildReaper reaper_;
};

}  // namespace zelvaret
