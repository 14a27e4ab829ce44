/*
 * Shortens long texts for drawing, by whole text or line by line, without splitting a UTF-8
 * character.
 */
#include "ui/presenters/DisplayPrefix.h"

#include <algorithm>

namespace zelvaret {

namespace {

bool isContinuationByte(char byte) {
    // UTF-8 continuation bytes have the bit form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string_view displayPrefix(std::string_view text) {
    if (text.size() <= kDisplayPrefixBytes) return text;
    // If a three-byte character starts at byte 1023, byte 1024 is a continuation byte and end
    // moves back to 1023.
    std::size_t end = kDisplayPrefixBytes;
    // Back off to the first byte of the sequence that would be cut.
    while (end > 0 && isContinuationByte(text[end])) --end;
    return text.substr(0, end);
}

std::string withLinePrefixes(std::string_view text) {
    std::string shown;
    shown.reserve(std::min(text.size(), kDisplayPrefixBytes * 64));
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // Set aside so that the cut can't drop it.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) line.remove_suffix(1);
        shown += displayPrefix(line);
        if (lineEnd == std::string_view::npos) break;
        shown += carriageReturn ? "\r\n" : "\n";
        text.remove_prefix(lineEnd + 1);
    }
    return shown;
}

}  // namespace zelvaret
