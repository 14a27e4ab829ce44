#pragma once

#include <string>

#include "platform/Error.h"

namespace zelvaret {

// The directory that holds the running executable (without a trailing "/").
Result<std::string> ExecutableDirectory();

}  // namespace zelvaret
