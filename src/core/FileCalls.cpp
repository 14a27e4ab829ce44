/*
 * Routes file system calls through one table that a scoped override can replace. fileCalls()
 * chooses the table each time it is called, so a reference taken earlier does not follow a later
 * override.
 */
#include "core/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zelvaret {

namespace {

const FileCalls* active = nullptr;

// posix_fallocate returns its error number and leaves errno alone; this converts it to the -1 and
// errno form of the other calls.
int allocateBytes(int fd, off_t length) {
    const int error = ::posix_fallocate(fd, 0, length);
    if (error == 0) return 0;
    errno = error;
    return -1;
}

}  // namespace

const FileCalls& systemFileCalls() {
    static const FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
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
    return active ? *active : systemFileCalls();
}

// previous_ takes the old table before active moves to this object's copy, so overrides nest and
// must end in reverse order.
FileCallsOverride::FileCallsOverride(FileCalls calls)
    : calls_(std::move(calls)), previous_(active) {
    active = &calls_;
}

FileCallsOverride::~FileCallsOverride() {
    active = previous_;
}

}  // namespace zelvaret
