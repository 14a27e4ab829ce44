#pragma once

#include <string>

namespace zelvaret {

// The directory separator of this platform's paths.
inline constexpr char kDirSeparator = '/';

// Appends the directory separator unless the text already ends in one (an
// empty text becomes a lone separator). Changes the text in place and also
// returns it, so it can be used inside an expression.
std::string& addBackslash(std::string& text);

}  // namespace zelvaret
