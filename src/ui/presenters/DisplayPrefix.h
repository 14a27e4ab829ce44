#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvaret {

// A field may hold a text of any size (a description of megabytes is read
// and written back like any other), but the windows draw only its start:
// laying out and eliding a huge text would hold the one interface thread for
// many seconds. The bound is far more than any cell or line can show.
inline constexpr std::size_t kDisplayPrefixBytes = 1024;

// The start of a text, at most kDisplayPrefixBytes long and never ending
// inside a UTF-8 sequence; a shorter text is returned whole.
std::string_view displayPrefix(std::string_view text);

// The text with each of its lines cut to displayPrefix(); the line breaks
// (LF or CR LF) are kept.
std::string withLinePrefixes(std::string_view text);

}  // namespace zelvaret
