/*
 * Appends groups of lines to the log in the application directory. Both append() forms check
 * isOn() and hand views of their lines to write(), which joins them into one string and passes it
 * to appendToFile(); appendEvenWhenOff() skips the check. The path is looked up anew for each
 * write. A failure goes to the failure handler and not back to the caller, and failureReported_
 * carries that state from one write to the next.
 */
#include "log/ActivityLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/ErrorReport.h"
#include "core/FileSystem.h"
#include "core/Host.h"
#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr const char* kLogFileName = "zelvaret.log";

// Writes all of data to fd, retrying short writes and interruptions.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data: if 60 of 100 bytes went out, the next call
        // starts at byte 60 and asks for 40. On a false return errno still holds the cause, which
        // appendToFile() reads at once.
        const ssize_t n = fileCalls().write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Appends data to the file (made readable by the user alone when it is new);
// the failure of the first call that failed.
Status appendToFile(const std::string& file, const std::string& data) {
    int fd = -1;
    do {
        fd = fileCalls().open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return systemError(errno, "open", file);
    Status status = Status::success();
    if (!writeAll(fd, data)) status = systemError(errno, "write", file);
    // An earlier write error stays the reported one even if close fails too. EINTR is not retried
    // or reported, since Linux has already released the descriptor by then.
    if (fileCalls().close(fd) != 0 && status && errno != EINTR)
        status = systemError(errno, "close", file);
    return status;
}

}  // namespace

ActivityLog::ActivityLog(const AppState& state, const Clock& clock, const DateTimeText& formats)
    : state_(state), clock_(clock), formats_(formats) {}

std::string ActivityLog::path() const {
    // The viewer and the old program's files may spell the name in another case.
    std::optional<std::string> existing = findNameIgnoringCase(state_.appDir, kLogFileName);
    // The two parts are joined as they are, so appDir has to end with a separator.
    return state_.appDir + (existing ? *existing : std::string(kLogFileName));
}

void ActivityLog::append(std::initializer_list<std::string_view> lines) {
    if (!isOn()) return;
    write(std::vector<std::string_view>(lines));
}

void ActivityLog::append(const std::vector<std::string>& lines) {
    if (!isOn()) return;
    write(std::vector<std::string_view>(lines.begin(), lines.end()));
}

void ActivityLog::appendEvenWhenOff(std::initializer_list<std::string_view> lines) {
    write(std::vector<std::string_view>(lines));
}

void ActivityLog::write(const std::vector<std::string_view>& lines) {
    // The group is gathered first so that one appending write normally carries it whole. An empty
    // group still opens the file, and creates it when there is none.
    std::string data;
    for (std::string_view line : lines) {
        data.append(line);
        data.append("\r\n");
    }
    const Status written = appendToFile(path(), data);
    if (written) {
        failureReported_ = false;
        return;
    }
    if (failureReported_) return;
    // Set before the handler runs, so a handler that logs and fails again is not called from
    // within itself.
    failureReported_ = true;
    if (onFailure_) onFailure_(errorText(written.error(), "In AppendToLog"));
}

std::string ActivityLog::headerStamp() const {
    // One clock reading serves both halves; two could pair the old date with the new time around
    // midnight.
    const LocalDateTime now = clock_.now();
    return formats_.shortDate(now) + " at " + DateTimeText::hhmmss(now);
}

std::string ActivityLog::shortDate() const {
    return formats_.shortDate(clock_.now());
}

std::string ActivityLog::systemTime() const {
    return formats_.systemTime(clock_.now());
}

}  // namespace zelvaret

namespace zelvaret {

ActivityLog::FailureHandler ActivityLog::errorLineReporter(AppState& state, Host& host) {
    // Both objects are captured by reference, so they must outlive the handler.
    return [&state, &host](std::string_view message) {
        state.persistentError = std::string(message);
        host.showErrorLine(message);
    };
}

}  // namespace zelvaret
