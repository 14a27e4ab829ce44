/*
 * Maps handle numbers to pidfds and keeps started children unreaped until their last handle goes.
 * Handles on one of our children share a Child record, which counts them and holds its end and
 * termination code, while a handle on another process carries its own code. When release drops a
 * child's count to zero, letGo forgets the pid and then reaps the child, passes it to the reaper
 * thread or parks its pidfd in strays_, which exitCode and release sweep.
 */
#include "platform/posix/ProcessTable.h"

#include <signal.h>
#include <unistd.h>

#include <vector>

#include "platform/posix/ProcessIdentity.h"

namespace zelvaret {
namespace {

// SIGKILL lands at once, but the process is gone only when the kernel has torn
// it down; callers read its exit code right after ending it, so wait for that
// (bounded, for a process stuck in uninterruptible sleep).
constexpr int kEndWaitMilliseconds = 1000;

// An exit with status 3 gives 3 and a death by SIGTERM (15) gives 143. SIGKILL gives the code
// passed to terminate, or 137 when it came from elsewhere. A child that exits by itself just
// before our signal lands keeps its own status.
std::uint32_t codeOfEnd(const ChildEnd& end, std::optional<std::uint32_t> terminatedWith) {
    if (!end.signalled) return static_cast<std::uint32_t>(end.value);
    if (terminatedWith && end.value == SIGKILL) return *terminatedWith;
    return 128u + static_cast<std::uint32_t>(end.value);
}

}  // namespace

ProcessTable::ProcessTable() = default;

ProcessTable::~ProcessTable() {
    // The numbers are copied first because release erases from handles_, which would invalidate
    // the iterator of a loop over the map.
    std::vector<ProcessHandle> open;
    open.reserve(handles_.size());
    for (const auto& [number, handle] : handles_) open.push_back(number);
    for (ProcessHandle number : open) release(number);
}

ProcessHandle ProcessTable::addHandle(Handle handle) {
    ProcessHandle number = nextHandle_++;
    handles_.emplace(number, std::move(handle));
    return number;
}

ProcessHandle ProcessTable::adopt(SpawnedChild spawned) {
    // The handle gets a duplicate, so closing it leaves the pidfd in the Child usable for other
    // handles and for reaping.
    Result<PidFd> own = spawned.pidfd.duplicate();
    auto child = std::make_shared<Child>();
    child->pid = spawned.pid;
    child->pidfd = std::move(spawned.pidfd);
    children_[child->pid] = child;
    if (!own) {
        // Without a handle nobody could release the child, so it is let go at once. The program
        // itself is not ended.
        letGo(child);
        return kNoProcess;
    }
    child->handles = 1;
    return addHandle(Handle{child->pid, std::move(own).value(), child, std::nullopt});
}

ProcessHandle ProcessTable::open(ProcessId pid) {
    if (pid <= 0) return kNoProcess;
    auto known = children_.find(static_cast<pid_t>(pid));
    // An entry here is still unreaped, so its pid cannot belong to a newer process, and the new
    // handle joins the same Child.
    if (known != children_.end()) {
        Result<PidFd> own = known->second->pidfd.duplicate();
        if (!own) return kNoProcess;
        ++known->second->handles;
        return addHandle(
            Handle{known->second->pid, std::move(own).value(), known->second, std::nullopt});
    }
    Result<PidFd> pidfd = PidFd::open(static_cast<pid_t>(pid));
    if (!pidfd) return kNoProcess;
    return addHandle(
        Handle{static_cast<pid_t>(pid), std::move(pidfd).value(), nullptr, std::nullopt});
}

std::uint32_t ProcessTable::childExitCode(Child& child) {
    // The end is stored once seen, and the child is left unreaped so that its pid stays taken.
    if (!child.end) child.end = collectChildEnd(child.pidfd, true);
    if (!child.end) return kStillActive;
    return codeOfEnd(*child.end, child.terminatedWith);
}

std::uint32_t ProcessTable::otherExitCode(Handle& handle) {
    if (!handle.pidfd.hasEnded()) return kStillActive;
    // The code is kept per handle: a second handle on the same process reads 0 after the first one
    // ended it.
    return handle.terminatedWith.value_or(0);
}

std::uint32_t ProcessTable::exitCode(ProcessHandle number) {
    reapStrays();
    auto found = handles_.find(number);
    if (found == handles_.end()) return 0;
    Handle& handle = found->second;
    return handle.child ? childExitCode(*handle.child) : otherExitCode(handle);
}

bool ProcessTable::terminate(ProcessHandle number, std::uint32_t exitCode) {
    auto found = handles_.find(number);
    if (found == handles_.end()) return false;
    Handle& handle = found->second;
    return handle.child ? terminateChild(handle, exitCode) : terminateOther(handle, exitCode);
}

bool ProcessTable::terminateChild(Handle& handle, std::uint32_t exitCode) {
    Child& child = *handle.child;
    bool running = childExitCode(child) == kStillActive;
    bool delivered = running && handle.pidfd.sendSignal(SIGKILL).ok();
    // The group's id is the child's pid, which stays taken while the child
    // is unreaped, so this reaches only what the program started, even when
    // a launcher has already exited and left its helpers running.
    bool groupLives = running || processGroupHasLiveMembers(child.pid);
    // Signalling a group succeeds even if only the zombie is left in it. The scan for live members
    // keeps that case from being reported as something ended.
    if (groupLives && ::kill(-child.pid, SIGKILL) == 0) delivered = true;
    // A child that had already ended keeps its real exit code, even when helpers in its group were
    // killed just now.
    if (delivered && running) {
        child.terminatedWith = exitCode;
        handle.pidfd.waitEnded(kEndWaitMilliseconds);
    }
    return delivered;
}

bool ProcessTable::terminateOther(Handle& handle, std::uint32_t exitCode) {
    if (handle.pidfd.hasEnded()) return false;
    // Another process's group is ended only when it leads it.
    bool leadsGroup = ::getpgid(handle.pid) == handle.pid;
    // Group leadership is looked up before this signal, since the process may be gone right after
    // it.
    bool delivered = handle.pidfd.sendSignal(SIGKILL).ok();
    if (!delivered) return false;
    if (leadsGroup) ::kill(-handle.pid, SIGKILL);
    handle.terminatedWith = exitCode;
    handle.pidfd.waitEnded(kEndWaitMilliseconds);
    return true;
}

void ProcessTable::release(ProcessHandle number) {
    reapStrays();
    auto found = handles_.find(number);
    if (found == handles_.end()) return;
    // Taken out before the erase, which destroys the handle and its reference to the child.
    std::shared_ptr<Child> child = std::move(found->second.child);
    handles_.erase(found);
    if (child && --child->handles == 0) letGo(child);
}

void ProcessTable::letGo(const std::shared_ptr<Child>& child) {
    // The pid must leave the map before the child is reaped, because from then on the system may
    // give it to another process and open would find the wrong one.
    children_.erase(child->pid);
    if (collectChildEnd(child->pidfd, false)) return;
    if (!reaper_.adopt(child->pidfd)) strays_.push_back(std::move(child->pidfd));
}

void ProcessTable::reapStrays() {
    // Walking backwards lets an erase shift only entries that were already looked at.
    for (std::size_t i = strays_.size(); i-- > 0;) {
        if (collectChildEnd(strays_[i], false)) {
            strays_.erase(strays_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace zelvaret
