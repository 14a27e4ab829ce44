#pragma once

#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// An Error for a failed system call: the number in the program's error table
// (7 out of memory, 57 device I/O error, 61 disk full, 75 path or file access
// error, 76 path not found; any other failure keeps the system's own number)
// and a description that names the system's message, the call and the path,
// for example "Permission denied (rename /home/ann/Event.dat)".
Error systemError(int errorNumber, std::string_view call, std::string_view path);

}  // namespace zelvaret
