#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/SystemError.h"

namespace zelvaret {

namespace {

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
Result<int> createTemporaryBeside(const std::string& target, unsigned permissions,
                                  std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1));
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(permissions));
        if (fd >= 0) return fd;
        if (errno != EEXIST) return systemError(errno, "open", temporaryPath);
    }
    return systemError(EEXIST, "open", temporaryPath);
}

Status writeAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return systemError(errno, "write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Status::success();
}

// Fills, flushes and closes the temporary file; closes it in every case.
Status fillTemporary(int fd, std::string_view bytes, const std::string& temporaryPath,
                     std::optional<unsigned> exactPermissions) {
    Status status = writeAll(fd, bytes, temporaryPath);
    if (status && exactPermissions && ::fchmod(fd, static_cast<mode_t>(*exactPermissions)) != 0)
        status = systemError(errno, "fchmod", temporaryPath);
    if (status && ::fsync(fd) != 0) status = systemError(errno, "fsync", temporaryPath);
    if (::close(fd) != 0 && status) status = systemError(errno, "close", temporaryPath);
    return status;
}

// Makes the rename itself durable. A file system that cannot flush a
// directory (EINVAL) has nothing to flush; the file is in place either way.
void flushDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes, FileMode mode) {
    if (path.empty()) return systemError(ENOENT, "open", path);
    const std::string target = resolveTarget(path);

    // A file that may not be written (one the user made read-only) is not
    // replaced either: the rename would pass over its permission bits.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISREG(existing.st_mode) &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return systemError(errno, "open", target);

    // A replaced file keeps its permission bits unless others are asked for.
    std::optional<unsigned> exactPermissions = mode.permissions;
    if (!exactPermissions && exists && S_ISREG(existing.st_mode))
        exactPermissions = existing.st_mode & 07777;

    std::string temporaryPath;
    Result<int> fd = createTemporaryBeside(target, exactPermissions.value_or(0666), temporaryPath);
    if (!fd) return fd.error();

    Status status = fillTemporary(fd.value(), bytes, temporaryPath, exactPermissions);
    if (status && ::rename(temporaryPath.c_str(), target.c_str()) != 0)
        status = systemError(errno, "rename", target);
    if (!status) {
        ::unlink(temporaryPath.c_str());
        return status;
    }
    flushDirectory(directoryOf(target));
    return Status::success();
}

}  // namespace zelvaret
