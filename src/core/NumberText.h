#pragma once

#include <cstdint>
#include <string_view>

namespace zelvaret {

// The number at the start of a text, as the settings reader and the schedule
// fields read numbers: leading spaces and tabs are skipped, then an optional
// sign, digits and an optional fraction ("12abc" is 12, "-1" is -1, "2.5" is
// 2.5, "True" and "" are 0). Exponents and hexadecimal forms are not read.
double leadingNumber(std::string_view text);

// A number rounded to a 32-bit integer, halves to the even neighbour (2.5 is 2,
// 3.5 is 4), held within the 32-bit range.
std::int32_t roundToInt32(double value);

// leadingNumber followed by roundToInt32.
inline std::int32_t leadingInteger(std::string_view text) {
    return roundToInt32(leadingNumber(text));
}

}  // namespace zelvaret
