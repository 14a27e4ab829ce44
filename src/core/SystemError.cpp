/*
 * Turns the error number of a failed system call into an Error whose number is grouped by kind
 * while its text keeps the exact cause.
 */
#include "core/SystemError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace zelvaret {

namespace {

// Several causes share one result: a full disk, an exceeded quota and a too large file all give
// 61.
int programErrorNumber(int errorNumber) {
    switch (errorNumber) {
        case ENOMEM:
            return 7;
        case EIO:
            return 57;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
        case ELOOP:
        case ENAMETOOLONG:
            return 75;
        case ENOENT:
        case ENOTDIR:
            return 76;
        default:
            return errorNumber;
    }
}

}  // namespace

Error systemError(int errorNumber, std::string_view call, std::string_view path) {
    // Uses the unmapped number, so EACCES and EROFS, both 75 in the result, still read
    // differently.
    std::string description = std::strerror(errorNumber);
    description += " (";
    description += call;
    // Without a path the parentheses hold the call alone, with no trailing space.
    if (!path.empty()) {
        description += ' ';
        description += path;
    }
    description += ')';
    return Error{programErrorNumber(errorNumber), std::move(description)};
}

}  // namespace zelvaret
