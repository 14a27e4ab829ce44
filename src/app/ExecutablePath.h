#pragma once

#include <string>

#include "platform/Error.h"

namespace zelvaret {

// The running executable's absolute path.
Result<std::string> executableFile();

// The directory that holds the running executable (without a trailing "/").
Result<std::string> executableDirectory();

}  // namespace zelvaret
