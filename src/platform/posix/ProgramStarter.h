#pragma once

#include <string_view>

#include "platform/Error.h"
#include "platform/posix/ProcessLauncher.h"

namespace zelvaret {

// Starts the program of a Windows-style command line (see resolveProgram)
// in workingDirectory when that is not empty, without a shell. The working
// directory is checked first, so a missing one gives 76 rather than the 53
// that the kernel's ENOENT would suggest.
Result<SpawnedChild> startCommandLine(std::string_view commandLine,
                                      std::string_view workingDirectory);

}  // namespace zelvaret
