#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zelvaret {

// zelvaret --simulate FROM TO [FILE]
//
// Runs the real tick and due check on virtual time and an empty desktop from
// FROM to TO (local times "YYYY-MM-DD hh:mm:ss", TO's second included), with
// "CheckFreq" and "YieldToOthers" from the settings in appDir, and prints one
// line per dispatch in time order:
//   2026-12-21 09:00:00  #3  Event  Nightly backup
// (date and time, the table row, the type, the description, two spaces
// between). Every confirmation is answered Yes and every run takes no time, so
// only the one-second wait after each dispatch passes. FILE is an event data
// file; without it the current one of the settings is read. Nothing is
// written, nothing is started, no question is asked.
//
// args: the arguments after the program name; a leading "--simulate" is
// skipped. appDir holds the default data file, settingsDir the settings file
// (appDir when empty). Returns 0 on success, 1 when the data or settings file cannot be
// read (the reason on err), 2 for bad arguments (a usage text on err).
int runSchedulePreview(const std::vector<std::string>& args, const std::string& appDir,
                       std::ostream& out, std::ostream& err, const std::string& settingsDir = {});

}  // namespace zelvaret
