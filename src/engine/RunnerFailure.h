#pragma once

#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// The routine names that close the catch-all row of the failure table.
inline constexpr std::string_view kEventRoutine = "DoEvent";
inline constexpr std::string_view kTaskRoutine = "DoTask";

// The error line text of a failed runner step: a fixed text for unreadable
// keystrokes (5), out of memory (7), program not found (53), path or file
// access (75) and an invalid path (76), each naming the record's description;
// any other error gives its number, description and " In Sub " + routine.
std::string runnerFailureText(const Error& error, std::string_view description,
                              std::string_view routine);

// Why a document could not be opened, by the opener's failure code (32 or less).
std::string_view documentFailureReason(int code);

}  // namespace zelvaret
