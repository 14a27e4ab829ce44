#pragma once

#include <optional>

#include "core/Startup.h"

namespace zelvaret {

// The options that are handled before anything else, without a display:
// "--help" (also "-h") and "--version" print and end with 0; "--simulate FROM
// TO [FILE]" prints the schedule preview for the program's directory (places)
// and "--check [FILE]" the data file check (engine/DataFileCheck.h), each
// ending with its own code; any other first argument that starts with "--" is
// refused with 2. Returns the exit code when the program is to end here,
// nullopt for an ordinary start (the arguments are then the program's own
// command line).
std::optional<int> handleProgramOptions(int argc, char** argv, const StartupPlaces& places);

}  // namespace zelvaret
