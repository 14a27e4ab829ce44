#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zelvaret {

// Whether one of the lines of a text file holds a text (case-sensitive; an
// empty text is held by the first line, so by any file with a line). The file
// is decoded as a whole (not line by line, as the data and settings files are,
// since it is read in pieces): UTF-8 when the whole file is valid
// UTF-8 (after a byte order mark), else Windows-1252, and UTF-16 after its
// byte order mark. Lines end at CR LF, LF or a lone CR.
//
// The file is read in pieces of chunkBytes, never whole, so a file of any
// size is searched to its end (or to the first line that holds the text):
// a first pass tells its encoding, the second looks for the text. False when
// the file cannot be read.
bool fileHasLineContaining(const std::filesystem::path& path, std::string_view text,
                           std::size_t chunkBytes = std::size_t{1} << 20);

}  // namespace zelvaret
