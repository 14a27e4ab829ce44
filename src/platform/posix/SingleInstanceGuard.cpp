#include "platform/posix/SingleInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

Result<SingleInstanceGuard> SingleInstanceGuard::acquire(const std::string& lockFilePath) {
    int fd = fileCalls().open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return systemError(errno, "open", lockFilePath);
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK) {
            fileCalls().close(fd);
            return SingleInstanceGuard(-1);  // another copy holds the lock
        }
        Error error = systemError(errno, "flock", lockFilePath);
        fileCalls().close(fd);
        return error;
    }
    return SingleInstanceGuard(fd);
}

SingleInstanceGuard::SingleInstanceGuard(SingleInstanceGuard&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SingleInstanceGuard& SingleInstanceGuard::operator=(SingleInstanceGuard&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SingleInstanceGuard::~SingleInstanceGuard() {
    release();
}

void SingleInstanceGuard::release() {
    if (fd_ >= 0) {
        fileCalls().close(fd_);  // closing the only descriptor drops the lock
        fd_ = -1;
    }
}

}  // namespace zelvaret
