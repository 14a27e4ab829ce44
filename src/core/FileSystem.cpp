#include "core/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/TextCodec.h"
#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) fileCalls().close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

Result<std::optional<std::string>> readFileIfExists(const std::string& path, std::size_t maxBytes,
                                                    const ReadProgress& afterEachRead) {
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    FileDescriptor fd(
        fileCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
        return systemError(errno, "open", path);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return systemError(errno, "fstat", path);
    if (!S_ISREG(status.st_mode))
        return systemError(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, "open (not a regular file)",
                           path);
    const auto expected = static_cast<std::size_t>(status.st_size);
    if (expected > maxBytes) return systemError(EFBIG, "fstat (file too large)", path);

    // The room for the size fstat gave is taken at once and filled a part at
    // a time, so that each part is zeroed, read into and seen by
    // afterEachRead while it is in the cache.
    std::string content;
    content.reserve(expected);
    std::size_t room = expected;
    for (;;) {
        const std::size_t filled = content.size();
        if (filled == room) {
            // The file may have grown since fstat. One byte more tells, so
            // that the string grows (and is copied) only when it has to;
            // then it grows a part at a time, within the limit.
            char probe;
            const ssize_t more = fileCalls().read(fd.get(), &probe, 1);
            if (more < 0 && errno == EINTR) continue;
            if (more < 0) return systemError(errno, "read", path);
            if (more == 0) break;
            if (filled >= maxBytes) return systemError(EFBIG, "read (file too large)", path);
            content.push_back(probe);
            room = std::min(maxBytes, content.size() + kReadPartBytes);
        } else {
            const std::size_t part = std::min(kReadPartBytes, room - filled);
            content.resize(filled + part);
            const ssize_t got = fileCalls().read(fd.get(), content.data() + filled, part);
            const int readError = errno;
            content.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            if (got < 0 && readError == EINTR) continue;
            if (got < 0) return systemError(readError, "read", path);
            if (got == 0) break;  // the file is shorter than fstat said
        }
        if (afterEachRead) afterEachRead(content);
    }
    return std::optional<std::string>{std::move(content)};
}

std::optional<std::string> findNameIgnoringCase(const std::string& dir, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    struct stat status {};
    if (::lstat((path + name).c_str(), &status) == 0) return name;

    DIR* directory = ::opendir(dir.empty() ? "." : dir.c_str());
    if (directory == nullptr) return std::nullopt;
    const std::string wanted = upperCaseForCompare(name);
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string entryName = entry->d_name;
        if (upperCaseForCompare(entryName) != wanted) continue;
        if (!found || entryName < *found) found = entryName;
    }
    ::closedir(directory);
    return found;
}

Result<std::string> currentDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE) return systemError(errno, "getcwd", "");
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace zelvaret
