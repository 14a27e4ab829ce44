#pragma once

#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// A system errno as the program reports it: its number in the program's
// error table and that number's text.
struct ProgramError {
    int number = 0;
    std::string text;
};

// The one table from errno to the program's errors:
//   7 "Out of memory"           ENOMEM, E2BIG
//  57 "Device I/O error"        EIO
//  61 "Disk full"               ENOSPC, EDQUOT, EFBIG
//  75 "Path/File access error"  EACCES, EPERM, EROFS, EISDIR, EBUSY, ETXTBSY,
//                               ENAMETOOLONG, ELOOP (a name that cannot be used)
//  76 "Path not found"          ENOENT, ENOTDIR (a file or directory part missing)
// Any other failure keeps the system's own number and message.
ProgramError programErrorFor(int errorNumber);

// An Error for a failed system call: the number of the table above and a
// description that names the program's text, the call, the path and, where
// the table has put a text of its own, the system's message, for example
// "Path/File access error (rename /home/ann/Event.dat: Permission denied)".
// Without a path the call stands alone.
Error systemError(int errorNumber, std::string_view call, std::string_view path);

}  // namespace zelvaret
