#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/RecordFacts.h"

namespace zelvaret {

// zelvaret --check [FILE]
//
// Reads an event data file as a start reads it (FILE; without it the
// current one of the settings in appDir) and prints one line for each thing
// that a switched-on record cannot do, in row order (TableCheck.h):
//   #3  Event  Nightly backup: program "/opt/backup/run" does not exist
// Nothing is written, started or asked. today is the present day as a day
// number (CivilDate.h); facts answers for the file system and the desktop.
//
// args: the arguments after the program name; a leading "--check" is
// skipped. Returns 0 when nothing is found, 1 when something is, 2 for bad
// arguments (a usage text on err) and for a settings or data file that is
// missing or cannot be read (the reason on err).
int runDataFileCheck(const std::vector<std::string>& args, const std::string& appDir,
                     RecordFacts& facts, std::int64_t today, std::ostream& out, std::ostream& err);

}  // namespace zelvaret
