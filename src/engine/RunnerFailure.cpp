/*
 * Translates failure numbers into fixed texts for the user, by one table for failed runner steps
 * and another for documents that would not open; neither keeps any state.
 */
#include "engine/RunnerFailure.h"

namespace zelvaret {

std::string runnerFailureText(const Error& error, std::string_view description,
                              std::string_view routine) {
    // Copied into a string because the view cannot be joined to the literals below with +.
    std::string name(description);
    switch (error.number) {
        case 5:
            return " Error in " + name + " keystrokes, possibly illegal character usage.";
        case 7:
            return " Error in " + name + " loading, out of memory.";
        case 53:
            return " Error in " + name + " loading, specified program not found.";
        case 75:
            return " Error in " + name + " loading, path/file access error.";
        case 76:
            return " Error in " + name + " loading, invalid program path.";
        // Error 13 with the description "Type mismatch" in DoTask gives " Error #13 Type mismatch
        // In Sub DoTask"; the record's description is not used here.
        default:
            return " Error #" + std::to_string(error.number) + " " + error.description +
                   " In Sub " + std::string(routine);
    }
}

// The returned views refer to string literals, so they stay valid for the whole run. Codes without
// a case of their own, such as 1, get the last text.
std::string_view documentFailureReason(int code) {
    switch (code) {
        case 0:
        case 11:
        case 14:
            return "Unknown or Invalid Executable.";
        case 2:
        case 3:
            return "File/Path not found.";
        case 5:
            return "Sharing or network error.";
        case 8:
            return "Insufficient memory.";
        case 10:
        case 12:
        case 13:
        case 15:
        case 21:
            return "Program designed for different OS or Windows version.";
        default:
            return "Hideous unknown error!";
    }
}

}  // namespace zelvaret
