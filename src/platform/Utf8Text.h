#pragma once

#include <cstddef>
#include <string>

namespace zelvaret {

// Cuts UTF-8 text after maxCharacters characters (not bytes), never inside
// a character: what a window title is cut to when the caller asks for less.
inline std::string cutToCharacters(const std::string& text, int maxCharacters) {
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == maxCharacters) return text.substr(0, i);
    }
    return text;
}

}  // namespace zelvaret
