#pragma once

#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// A document or the manual that could not be opened, as an error with the
// failure code of the open (2 file not found, 3 path not found, 5 access
// denied, 8 out of memory, 31 no program to open it) and a sentence on it.
inline Error documentOpenFailure(int code, std::string_view document) {
    std::string text;
    switch (code) {
        case 2:
            text = "File not found: ";
            break;
        case 3:
            text = "Path not found: ";
            break;
        case 5:
            text = "Access denied: ";
            break;
        case 8:
            text = "Out of memory opening ";
            break;
        case 31:
            text = "No program is installed that opens ";
            break;
        default:
            text = "Could not be opened: ";
            break;
    }
    return Error{code, text + std::string(document)};
}

}  // namespace zelvaret
