#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace zelvaret {

// The file calls of the program, gathered in one table: every open, read,
// write, sync, close, rename and unlink of a file goes through it, so that a
// test can make any of them fail (a disk that fills up, a rename that is
// refused, a lock file that cannot be made) without a real faulty disk. Each
// entry behaves as the POSIX call of its name: -1 and errno on failure.
// allocate reserves the bytes of a file (posix_fallocate), with the same
// convention.
struct FileCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd, off_t length)> allocate;
    std::function<int(int fd, off_t length)> ftruncate;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};

// The calls of the operating system.
const FileCalls& systemFileCalls();

// The table the file calls use: the system's, unless a test has put
// another one in place.
const FileCalls& fileCalls();

// While it lives, the file calls go through calls instead (tests only; one
// at a time, on the thread that makes them).
class FileCallsOverride {
  public:
    explicit FileCallsOverride(FileCalls calls);
    ~FileCallsOverride();
    FileCallsOverride(const FileCallsOverride&) = delete;
    FileCallsOverride& operator=(const FileCallsOverride&) = delete;

  private:
    FileCalls calls_;
    const FileCalls* previous_;
};

}  // namespace zelvaret
