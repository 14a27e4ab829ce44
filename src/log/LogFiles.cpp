#include "log/LogFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileSystem.h"
#include "core/TextCodec.h"
#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr const char* kLogName = "zelvaret.log";
constexpr const char* kOldLogName = "Eventlog.old";
// The viewer never reads more than this; a log this large is rotated first.
constexpr std::size_t kLargestReadable = 256u << 20;

// The failure as the viewer reports it: a file held by another program or a
// bad name or handle gets the "may be in use" message (as a path or file
// access error), anything else the program's error of the system's number.
Error viewerError(int number, std::string_view call, const std::string& path) {
    switch (number) {
        case EBUSY:
        case ETXTBSY:
        case EBADF:
        case ENAMETOOLONG:
        case EISDIR:
            return {75, std::string(kLogInUseMessage)};
        default:
            return systemError(number, call, path);
    }
}

Status createEmpty(const std::string& path, bool truncate) {
    int fd = -1;
    do {
        fd = fileCalls().open(path.c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_EXCL), 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return viewerError(errno, "open", path);
    if (fileCalls().close(fd) != 0 && errno != EINTR) return viewerError(errno, "close", path);
    return Status::success();
}

}  // namespace

std::optional<std::string> LogFiles::findLog() const {
    std::optional<std::string> name = findNameIgnoringCase(appDir_, kLogName);
    if (!name) return std::nullopt;
    return appDir_ + *name;
}

// Deletes "Eventlog.old" in every spelling the directory holds, so that only
// one previous generation exists after the rotation.
Status LogFiles::removePreviousLogs() const {
    // Each pass deletes one spelling (the name has 11 letters, so 2048 spellings
    // at most); a name that will not go is reported.
    for (int pass = 0; pass < 2048; ++pass) {
        const std::optional<std::string> name = findNameIgnoringCase(appDir_, kOldLogName);
        if (!name) return Status::success();
        const std::string old = appDir_ + *name;
        if (fileCalls().unlink(old.c_str()) != 0 && errno != ENOENT)
            return viewerError(errno, "unlink", old);
    }
    return Status::success();
}

Result<bool> LogFiles::rotateIfTooLarge() const {
    const std::optional<std::string> log = findLog();
    if (!log) return false;
    struct stat info {};
    if (::stat(log->c_str(), &info) != 0) return viewerError(errno, "stat", *log);
    if (static_cast<std::uintmax_t>(info.st_size) <= kSizeLimit) return false;

    Status removed = removePreviousLogs();
    if (!removed) return removed.error();
    const std::string old = appDir_ + kOldLogName;
    if (fileCalls().rename(log->c_str(), old.c_str()) != 0)
        return viewerError(errno, "rename", *log);
    Status created = createEmpty(appDir_ + kLogName, /*truncate=*/false);
    if (!created) return created.error();
    return true;
}

Result<std::string> LogFiles::viewerText() const {
    const std::optional<std::string> log = findLog();
    if (!log) return Error{53, std::string(kLogMissingMessage)};
    Result<std::optional<std::string>> bytes = readFileIfExists(*log, kLargestReadable);
    if (!bytes) return bytes.error();
    if (!bytes.value()) return Error{53, std::string(kLogMissingMessage)};
    const DecodedText decoded = decodeFileText(*bytes.value());
    std::string text;
    text.reserve(decoded.text.size() + 64);
    LineReader lines(decoded.text);
    std::string_view line;
    while (lines.next(line)) {
        text.append(kLineEnd);
        text.append(line);
    }
    return text;
}

ViewerLoad LogFiles::loadForViewer() const {
    ViewerLoad load;
    Result<bool> rotated = rotateIfTooLarge();
    if (!rotated) {
        load.failure = rotated.error().description;
        return load;
    }
    load.rotated = rotated.value();
    Result<std::string> text = viewerText();
    if (!text)
        load.failure = text.error().description;
    else
        load.text = std::move(text).value();
    return load;
}

Status LogFiles::clear() const {
    const std::optional<std::string> log = findLog();
    if (!log) return Error{53, std::string(kLogMissingMessage)};
    return createEmpty(*log, /*truncate=*/true);
}

}  // namespace zelvaret
