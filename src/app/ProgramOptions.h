#pragma once

#include <optional>

namespace zelvaret {

// The options that are handled before anything else, without a display:
// "--help" (also "-h") and "--version" print and end with 0; any other first
// argument that starts with "--" is refused with 2. Returns the exit code
// when the program is to end here, nullopt for an ordinary start (the
// arguments are then the program's own command line).
std::optional<int> HandleProgramOptions(int argc, char** argv);

}  // namespace zelvaret
