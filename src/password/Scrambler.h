#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

// Turns one entry of the password settings into one line of the password
// settings file and back, with one key phrase.
//
// Plain form (the only form older files have): character n of the line is
// the Windows-1252 code of character n of the entry plus the code of letter n
// of the phrase. It is used when the entry has at most 31 characters, all of
// them in Windows-1252, and every sum is at most 255 and not DEL (0x7F), the
// one control character a sum can reach. Since phrase letters have codes
// from 65 up, a plain line never starts below 'A'.
//
// Encoded form, for every other entry: "#" and then, for each byte n of the
// entry's UTF-8, the byte plus the code of phrase letter n (the phrase
// repeated as often as needed), modulo 256, as two letters "A".."P" (high
// half first). It holds letters only, so no line break or control character.
//
// The result of scrambleEntry is the line's bytes, without its line end.
std::string scrambleEntry(std::string_view entry, std::string_view keyPhrase);

// The entry of a line in either form. A damaged encoded line gives an empty
// entry; a plain line always gives something, as the original program did.
std::string unscrambleLine(std::string_view line, std::string_view keyPhrase);

}  // namespace zelvaret
