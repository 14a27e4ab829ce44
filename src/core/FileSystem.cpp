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

Result<std::optional<std::string>> readFileIfExists(const std::string& path, std::size_t maxBytes) {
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
    if (static_cast<std::size_t>(status.st_size) > maxBytes)
        return systemError(EFBIG, "fstat (file too large)", path);

    std::string content;
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            // The file may have grown since fstat. One byte more tells, so
            // that the string grows (and is copied) only when it has to;
            // then it grows in steps, within the limit.
            char probe;
            const ssize_t more = fileCalls().read(fd.get(), &probe, 1);
            if (more < 0 && errno == EINTR) continue;
            if (more < 0) return systemError(errno, "read", path);
            if (more == 0) break;
            if (content.size() >= maxBytes)
                return systemError(EFBIG, "read (file too large)", path);
            content.resize(std::min(maxBytes, content.size() + 65536));
            content[filled++] = probe;
            continue;
        }
        const ssize_t got =
            fileCalls().read(fd.get(), content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return systemError(errno, "read", path);
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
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
