#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/Host.h"
#include "log/DateTimeText.h"
#include "platform/Clock.h"

namespace zelvaret {

// The activity log, AppDir + "zelvaret.log". Every call opens the file for
// appending (creating it with mode 0600: it holds the keystrokes that records
// send), writes each line followed by CR LF, and closes it again, so no file
// stays open while the caller waits. Lines are UTF-8.
//
// While the settings' KeepLog is 0 nothing is written, except through
// appendEvenWhenOff (the one line that is logged regardless).
//
// A log that cannot be written is reported once through the failure handler
// (the program sets it to show the error line); later failures stay quiet
// until a write succeeds again. The caller goes on either way.
class ActivityLog {
  public:
    using FailureHandler = std::function<void(std::string_view message)>;

    // state gives appDir and settings.keepLog, read at every call.
    ActivityLog(const AppState& state, const Clock& clock, const DateTimeText& formats);

    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
    // The usual handler: the message becomes the persistent error text and is
    // shown on the error line.
    static FailureHandler errorLineReporter(AppState& state, Host& host);

    // AppendToLog: one call, one open-write-close. A caller that wants the
    // group's closing empty line passes "" as a line of its own.
    void append(std::initializer_list<std::string_view> lines);
    void append(const std::vector<std::string>& lines);
    void appendEvenWhenOff(std::initializer_list<std::string_view> lines);

    bool isOn() const { return state_.settings.keepLog != 0; }
    std::string path() const;

    // Time stamps read from the clock now.
    // Header form: short date + " at " + "hh:mm:ss" (runners' first lines).
    std::string headerStamp() const;
    // The short date alone, in the user's short date format.
    std::string shortDate() const;
    // Short form: the time in the user's time format (password and alarm lines).
    std::string systemTime() const;

  private:
    void write(const std::vector<std::string_view>& lines);

    const AppState& state_;
    const Clock& clock_;
    const DateTimeText& formats_;
    FailureHandler onFailure_;
    bool failureReported_ = false;
};

}  // namespace zelvaret
