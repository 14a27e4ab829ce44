/*
 * Turns an errno into the program's error number and text, and wraps them with the failed call and
 * its path into one message; systemError takes both from programErrorFor, so a new case there
 * reaches it too.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace zelvaret {

ProgramError programErrorFor(int errorNumber) {
    switch (errorNumber) {
        case ENOMEM:
        case E2BIG:
            return {7, "Out of memory"};
        case EIO:
            return {57, "Device I/O error"};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {61, "Disk full"};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
        case ENAMETOOLONG:
        case ELOOP:
            return {75, "Path/File access error"};
        case ENOENT:
        case ENOTDIR:
            return {76, "Path not found"};
        default:
            return {errorNumber, std::strerror(errorNumber)};
    }
}

Error systemError(int errorNumber, std::string_view call, std::string_view path) {
    ProgramError error = programErrorFor(errorNumber);
    // Copied at once, because a later strerror call may overwrite the buffer it returns.
    const std::string systemText = std::strerror(errorNumber);
    std::string description = error.text;
    description += " (";
    description += call;
    if (!path.empty()) {
        description += ' ';
        description += path;
    }
    // Equal texts mean the default case was taken, and the message would appear twice: EPIPE from
    // write without a path gives just "Broken pipe (write)".
    if (error.text != systemText) {
        description += ": ";
        description += systemText;
    }
    description += ')';
    return Error{error.number, std::move(description)};
}

}  // namespace zelvaret
