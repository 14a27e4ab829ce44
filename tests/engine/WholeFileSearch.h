#pragma once

// The search of a whole file in memory, decoded as the text search decodes it
// (UTF-16 after its mark, else UTF-8 when the whole file is valid UTF-8 after
// a UTF-8 mark, else Windows-1252 as a whole): the reference that the search
// in pieces must agree with, in the tests and in the fuzz harness.

#include <string>
#include <string_view>

#include "core/TextCodec.h"

namespace zelvaret::test {

inline bool wholeFileHolds(std::string_view bytes, std::string_view text) {
    std::string decoded;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        decoded = decodeFileText(bytes).text;
    } else {
        if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
        decoded = isValidUtf8(bytes) ? std::string(bytes) : decodeWindows1252(bytes);
    }
    LineReader lines(decoded);
    std::string_view line;
    while (lines.next(line))
        if (line.find(text) != std::string_view::npos) return true;
    return false;
}

}  // namespace zelvaret::test
