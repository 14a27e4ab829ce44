/*
 * Answers the picker's questions about directories, mounts, the home and the current directory
 * through POSIX calls. Each method stands alone, as the class keeps no state between calls.
 * Failures of the directory and mount reads come back as errors, while homeDirectory falls back
 * from HOME to the user database and then to an empty string.
 */
#include "core/LocalFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/FileSystem.h"
#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr std::size_t kMountTableLimit = 16u << 20;

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool isDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

Result<DirectoryListing> LocalFileSystem::listDirectory(const std::string& path) {
    const int fd = fileCalls().open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return systemError(errno, "open", path);
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(fd));
    if (!directory) {
        // When fdopendir fails the descriptor is still this function's to close, and errno is
        // saved first because close may change it.
        const int error = errno;
        fileCalls().close(fd);
        return systemError(error, "fdopendir", path);
    }
    DirectoryListing listing;
    for (;;) {
        // readdir returns null both at the end and on failure, and a failed fstatat also sets
        // errno, so it is cleared before each read for the test after the loop.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) break;
        if (isDotEntry(entry->d_name)) continue;
        struct stat status {};
        // A dangling link or an entry that cannot be examined is not listed.
        if (::fstatat(fd, entry->d_name, &status, 0) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            listing.directories.emplace_back(entry->d_name);
        } else if (S_ISREG(status.st_mode)) {
            // One execute bit of the three is enough: mode 0744 gives true, 0644 false.
            listing.files.push_back({entry->d_name, (status.st_mode & 0111) != 0});
        }
    }
    if (errno != 0) return systemError(errno, "readdir", path);
    return listing;
}

Result<std::string> LocalFileSystem::mountTable() {
    Result<std::optional<std::string>> text =
        readFileIfExists("/proc/self/mountinfo", kMountTableLimit);
    if (!text) return text.error();
    // An absent table arrives as a success without content, so it needs an error of its own.
    if (!text.value()) return Error{76, "No mount table (/proc/self/mountinfo)"};
    return std::move(*text.value());
}

std::string LocalFileSystem::homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

Result<std::string> LocalFileSystem::currentDirectory() {
    return zelvaret::currentDirectory();
}

Result<std::optional<std::string>> LocalFileSystem::findNameIgnoringCase(const std::string& dir,
                                                                         const std::string& name) {
    return zelvaret::findNameIgnoringCase(dir, name);
}

}  // namespace zelvaret
