#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// Texts of the Event Log viewer and the commands around it.
inline constexpr std::string_view kLogMissingMessage = "LogFile does not Exist.";
inline constexpr std::string_view kPurgeTitle = "Purging log file";
inline constexpr std::string_view kPurgeText =
    "The log file has grown too large.  Zelvaret has saved the previous log file as "
    "\"Eventlog.old\" and created a new log file.";
inline constexpr std::string_view kLogInUseMessage =
    "Cannot open log file.  It may be in use.  Please try again.";
inline constexpr std::string_view kEraseTitle = "Erase Log File";
inline constexpr std::string_view kEraseQuestion = "Are you sure you want to erase the Event Log?";
inline constexpr std::string_view kPrintTitle = "Print Log File";
inline constexpr std::string_view kPrintQuestion =
    "Print \"Zelvaret.log\" to system default printer?";

// What the viewer shows when it opens.
struct ViewerLoad {
    bool rotated = false;                // show the "Purging log file" box
    std::string text;                    // the viewer's text (what was read before any failure)
    std::optional<std::string> failure;  // a message to show, when something failed
};

// The file handling of the Event Log viewer: the log AppDir + "zelvaret.log"
// and its previous generation "Eventlog.old". The log's name is looked up in
// the directory without regard to letter case, as the writers of the old
// program spelled it both ways.
class LogFiles {
  public:
    static constexpr std::uintmax_t kSizeLimit = 40000;  // bytes; larger logs are rotated

    explicit LogFiles(std::string appDir) : appDir_(std::move(appDir)) {}

    // The log as the directory lists it; nullopt when there is none.
    std::optional<std::string> findLog() const;
    bool logExists() const { return findLog().has_value(); }

    // When the log is larger than kSizeLimit: deletes "Eventlog.old" (in any
    // letter case), renames
    // the log to it and creates a new empty log (mode 0600). True when it
    // rotated. Called only when the viewer opens.
    Result<bool> rotateIfTooLarge() const;

    // The viewer's text: for every line of the log, CR LF and then the line;
    // so it begins with an empty line and has no line break after the last.
    // A log that is not valid UTF-8 is read as Windows-1252.
    Result<std::string> viewerText() const;

    // Rotation, then the text, as the viewer does when it loads.
    ViewerLoad loadForViewer() const;

    // Clear Log after the user said Yes: truncates the log to zero length.
    Status clear() const;

  private:
    Status removePreviousLogs() const;

    std::string appDir_;
};

}  // namespace zelvaret
