/*
 * Lets file calls go through a replaceable table. fileCalls() returns the override's table while
 * one is active and the system's otherwise. Each override remembers the table it displaced and its
 * destructor puts that back, so nested overrides must end in reverse order.
 */
#include "platform/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace zelvaret {

namespace {

// Read by every thread that makes file calls (the picker reads directories on
// a worker thread), set by a test's override.
std::atomic<const FileCalls*> active{nullptr};

int allocateBytes(int fd, off_t length) {
    // posix_fallocate returns its error number without setting errno, so it is turned into the -1
    // and errno convention of the other calls.
    const int error = ::posix_fallocate(fd, 0, length);
    if (error == 0) return 0;
    errno = error;
    return -1;
}

}  // namespace

const FileCalls& systemFileCalls() {
    // Entries match the members by position, so their order matters.
    static const FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        allocateBytes,
        [](int fd, off_t length) { return ::ftruncate(fd, length); },
        [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* path) { return ::unlink(path); },
    };
    return calls;
}

const FileCalls& fileCalls() {
    // Loaded once, so the null test and the use see the same pointer.
    const FileCalls* calls = active.load();
    return calls ? *calls : systemFileCalls();
}

FileCallsOverride::FileCallsOverride(FileCalls calls)
    : calls_(std::move(calls)), previous_(active.load()) {
    // The table published is this object's own copy, valid only while the object lives.
    active.store(&calls_);
}

FileCallsOverride::~FileCallsOverride() {
    active.store(previous_);
}

}  // namespace zelvaret
