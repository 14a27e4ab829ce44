#pragma once

#include <string_view>

namespace zelvaret {

// Comparison of the fixed words of a record ("On", "By Day", "Event", "T" ...)
// without regard to letter case, as the scheduler and the list commands
// compare them. Only ASCII letters fold; the words are ASCII.
constexpr char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

}  // namespace zelvaret
