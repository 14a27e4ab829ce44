#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

// " (" + description + ")", or " (" + kind + " #" + row + ")" for a record
// without a description: how the status line, the log and the queue name a run.
inline std::string nameTag(std::string_view description, std::string_view kind, int row) {
    if (description.empty()) return " (" + std::string(kind) + " #" + std::to_string(row) + ")";
    return " (" + std::string(description) + ")";
}

}  // namespace zelvaret
