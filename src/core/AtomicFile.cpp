#include "core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// The file that a path really names: the target of a symbolic link (followed
// to its end), else the path itself.
std::string resolveTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Creates a new file beside target that nobody else can have opened.
// On failure, failedWith holds the system's error number.
Result<int> createTemporaryBeside(const std::string& target, unsigned permissions,
                                  std::string& temporaryPath, int& failedWith) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1));
        const int fd =
            fileCalls().open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             static_cast<mode_t>(permissions));
        if (fd >= 0) return fd;
        failedWith = errno;
        if (failedWith != EEXIST) return systemError(failedWith, "open", temporaryPath);
    }
    return systemError(EEXIST, "open", temporaryPath);
}

// Writes every byte; a write that takes none (a full device that says
// nothing) is a short write.
Status writeAll(int fd, std::string_view bytes, const std::string& path) {
    const std::size_t total = bytes.size();
    while (!bytes.empty()) {
        const ssize_t written = fileCalls().write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return systemError(errno, "write", path);
        }
        if (written == 0) {
            return Error{61, "Short write: " + std::to_string(total - bytes.size()) + " of " +
                                 std::to_string(total) + " bytes written (write " + path + ")"};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::success();
}

// Gives the new file the owner and group of the one it replaces, as far as
// this process may (root: both; a user: a group of theirs); else it keeps
// the writer's.
void keepOwnership(int fd, const struct stat& existing) {
    if (fileCalls().fchown(fd, existing.st_uid, existing.st_gid) == 0) return;
    (void)fileCalls().fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

Status flushAndClose(int fd, Status status, const std::string& path) {
    if (status && fileCalls().fsync(fd) != 0) status = systemError(errno, "fsync", path);
    if (fileCalls().close(fd) != 0 && status) status = systemError(errno, "close", path);
    return status;
}

// Fills, flushes and closes the temporary file; closes it in every case.
Status fillTemporary(int fd, std::string_view bytes, const std::string& temporaryPath,
                     const struct stat* existing, std::optional<unsigned> exactPermissions) {
    Status status = writeAll(fd, bytes, temporaryPath);
    // The owner first: a change of owner clears set-id bits that the mode
    // then puts back.
    if (status && existing) keepOwnership(fd, *existing);
    if (status && exactPermissions &&
        fileCalls().fchmod(fd, static_cast<mode_t>(*exactPermissions)) != 0)
        status = systemError(errno, "fchmod", temporaryPath);
    return flushAndClose(fd, status, temporaryPath);
}

// Makes the rename itself durable. A directory that cannot be opened for
// reading cannot be flushed by this process, and a file system that cannot
// flush a directory (EINVAL) has nothing to flush; any other failure is
// reported.
Status flushDirectory(const std::string& dir) {
    const int fd = fileCalls().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return Status::success();
    Status status = Status::success();
    if (fileCalls().fsync(fd) != 0 && errno != EINVAL) status = systemError(errno, "fsync", dir);
    fileCalls().close(fd);
    return status;
}

// The rewrite of a file whose directory may not be written. The space is
// reserved before the first byte changes, so a full disk leaves the old
// file as it was.
Status rewriteInPlace(const std::string& target, std::string_view bytes,
                      std::optional<unsigned> exactPermissions) {
    const int fd = fileCalls().open(target.c_str(), O_WRONLY | O_CLOEXEC, 0);
    if (fd < 0) return systemError(errno, "open", target);
    const auto size = static_cast<off_t>(bytes.size());
    Status status = Status::success();
    if (exactPermissions && fileCalls().fchmod(fd, static_cast<mode_t>(*exactPermissions)) != 0)
        status = systemError(errno, "fchmod", target);
    if (status && size > 0 && fileCalls().allocate(fd, size) != 0 && errno != EOPNOTSUPP &&
        errno != EINVAL)
        status = systemError(errno, "fallocate", target);
    if (status) status = writeAll(fd, bytes, target);
    if (status && fileCalls().ftruncate(fd, size) != 0)
        status = systemError(errno, "ftruncate", target);
    return flushAndClose(fd, status, target);
}

bool directoryRefusesNewFiles(int errorNumber) {
    return errorNumber == EACCES || errorNumber == EPERM;
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id of a temporary file name, 0 when the name is not
// one of ours.
long temporaryWriter(std::string_view name) {
    const auto mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view numbers = name.substr(mark + kTemporaryMark.size());
    const auto dash = numbers.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pid = numbers.substr(0, dash);
    if (!allDigits(pid) || !allDigits(numbers.substr(dash + 1)) || pid.size() > 9) return 0;
    return std::strtol(std::string(pid).c_str(), nullptr, 10);
}

bool writerIsGone(long pid) {
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes, FileMode mode) {
    if (path.empty()) return systemError(ENOENT, "open", path);
    const std::string target = resolveTarget(path);

    // A file that may not be written (one the user made read-only) is not
    // replaced either: the rename would pass over its permission bits.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return systemError(errno, "open", target);

    // A replaced file keeps its permission bits unless others are asked for.
    std::optional<unsigned> exactPermissions = mode.permissions;
    if (!exactPermissions && exists) exactPermissions = existing.st_mode & 07777;

    std::string temporaryPath;
    int failedWith = 0;
    Result<int> fd = createTemporaryBeside(
        target, exactPermissions.value_or(mode.newFilePermissions), temporaryPath, failedWith);
    if (!fd) {
        if (exists && directoryRefusesNewFiles(failedWith))
            return rewriteInPlace(target, bytes, mode.permissions);
        return fd.error();
    }

    Status status = fillTemporary(fd.value(), bytes, temporaryPath, exists ? &existing : nullptr,
                                  exactPermissions);
    if (status && fileCalls().rename(temporaryPath.c_str(), target.c_str()) != 0)
        status = systemError(errno, "rename", target);
    if (!status) {
        fileCalls().unlink(temporaryPath.c_str());
        return status;
    }
    return flushDirectory(directoryOf(target));
}

int removeLeftoverTemporaries(const std::string& dir) {
    std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(dir.c_str()));
    if (!directory) return 0;
    const int dirFd = ::dirfd(directory.get());
    int removed = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const long writer = temporaryWriter(entry->d_name);
        if (writer <= 0) continue;
        struct stat status {};
        if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
        if (!writerIsGone(writer)) continue;
        std::string path = dir;
        if (path.empty() || path.back() != '/') path += '/';
        if (fileCalls().unlink((path + entry->d_name).c_str()) == 0) ++removed;
    }
    return removed;
}

std::string temporaryDirectoryFor(const std::string& path) {
    return directoryOf(resolveTarget(path)) + "/";
}

}  // namespace zelvaret
