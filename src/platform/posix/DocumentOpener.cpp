/*
 * Opens a file, directory or URL by running xdg-open and turns the outcome into a shell-style
 * code. open() rejects bad input first, then finds and starts the opener, then waits a limited
 * time for its exit status. File names are made absolute and checked before anything is started,
 * while URLs go to the opener as they are. The child is either reaped here, when it ends in time,
 * or given to the process table, so it does not remain a zombie.
 */
#include "platform/posix/DocumentOpener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

#include "platform/posix/ProcessLauncher.h"
#include "platform/posix/ProcessTable.h"
#include "platform/posix/ProgramResolver.h"

namespace zelvaret {
namespace {

// Falls back to the root when the current directory is gone or its path does not fit the buffer,
// so callers get an absolute path either way.
std::string currentDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

std::string joinPath(std::string base, std::string_view name) {
    if (base.empty() || base.back() != '/') base.push_back('/');
    return base + std::string(name);
}

int codeForStartError(int number) {
    return number == 7 ? kDocumentOutOfMemory : kDocumentNoAssociation;
}

// Waits until the pidfd polls readable or the time is up; true when ended.
bool waitForEnd(const PidFd& pidfd, int milliseconds) {
    pollfd entry{pidfd.get(), POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

bool looksLikeUrl(std::string_view text) {
    std::size_t colon = text.find(':');
    // No colon, or fewer than two characters before it, means a file name: "mailto:x" has its
    // colon at 6 and goes on to the character checks.
    if (colon == std::string_view::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string documentPath(std::string_view document, std::string_view workingDirectory) {
    if (!document.empty() && document.front() == '/') return std::string(document);
    std::string base =
        workingDirectory.empty() ? currentDirectory() : std::string(workingDirectory);
    return joinPath(base, document);
}

int checkDocument(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        int error = errno;
        if (error == EACCES) return kDocumentAccessDenied;
        // Only a missing entry needs the look at the parent below. Other errors, such as a file
        // used as a directory in the middle of the path, count as a bad path.
        if (error != ENOENT) return kDocumentPathNotFound;
        std::size_t slash = path.find_last_of('/');
        // The parent decides between the two "not found" codes: for "/a/b.txt" the slash is at 2
        // and "/a" is tested. A slash at 0 would give an empty parent, so "/" is used instead.
        std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        struct stat directory {};
        bool parentExists = ::stat(parent.c_str(), &directory) == 0 && S_ISDIR(directory.st_mode);
        return parentExists ? kDocumentFileNotFound : kDocumentPathNotFound;
    }
    // Checked with the effective ids, as the opener's own open() will be.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) return kDocumentAccessDenied;
    return 0;
}

int documentCodeForOpenerExit(int status) {
    switch (status) {
        case 0:
            return kDocumentOpened;
        case 2:
            return kDocumentFileNotFound;
        case 5:
            return kDocumentAccessDenied;
        // Also takes the -1 that open() passes for a signal or an end that could not be collected.
        default:
            return kDocumentNoAssociation;
    }
}

DocumentOpener::Opened DocumentOpener::open(std::string_view document,
                                            std::string_view workingDirectory) {
    if (document.empty()) return {kDocumentFileNotFound, 0};
    if (!workingDirectory.empty() && !checkWorkingDirectory(workingDirectory).ok()) {
        return {kDocumentPathNotFound, 0};
    }
    std::string target(document);
    // URLs skip the path and access checks; whether they can be opened is left to xdg-open.
    if (!looksLikeUrl(document)) {
        target = documentPath(document, workingDirectory);
        if (int code = checkDocument(target)) return {code, 0};
    }

    std::string opener;
    if (lookUpProgram("xdg-open", currentSearchPath(), &opener) != ProgramLookup::Executable) {
        return {kDocumentNoAssociation, 0};
    }
    // The resolved path is what gets run; the bare name is only the program's argv[0]. The target
    // is a single argument, so blanks or quotes in it need no escaping.
    Result<SpawnedChild> started =
        spawnChild(SpawnRequest{opener, {"xdg-open", target}, std::string(workingDirectory)});
    if (!started) return {codeForStartError(started.error().number), 0};

    SpawnedChild child = std::move(started).value();
    // Copied now because the child is moved away further down, and the pid is still returned then.
    pid_t pid = child.pid;
    if (waitForEnd(child.pidfd, waitMilliseconds_)) {
        // Passing false reaps the child here, so the table never sees it. The pid returned
        // afterwards only tells that an opener was started.
        std::optional<ChildEnd> end = collectChildEnd(child.pidfd, false);
        int status = end && !end->signalled ? end->value : -1;
        return {documentCodeForOpenerExit(status), pid};
    }
    // Adopting and releasing at once leaves no handle behind, while the table takes care of
    // reaping the opener when it ends.
    processes_.release(processes_.adopt(std::move(child)));
    return {kDocumentOpened, pid};
}

}  // namespace zelvaret
