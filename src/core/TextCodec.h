#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvaret {

// Text inside the program is UTF-8. Files on disk are UTF-8 with CR LF line
// ends; a line that is not valid UTF-8 was written in the Windows code page and
// is read as Windows-1252, so files of the original Windows program (with their
// 0xA4 "¤" list separators) read back unchanged, and one such line in a file
// that is UTF-8 otherwise leaves the other lines as they are.

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class SourceEncoding { Utf8, Windows1252, Utf16 };

struct DecodedText {
    std::string text;  // UTF-8, without a byte order mark
    // Windows1252: at least one line was read as Windows-1252.
    SourceEncoding encoding = SourceEncoding::Utf8;
    bool hadBom = false;  // the bytes began with a UTF-8 byte order mark
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// The check of bytes from..to, for text that comes a part at a time: where
// the check stopped (to, or past it when a sequence that begins before to
// ends after it), or nullopt when the bytes are not valid UTF-8. A sequence
// that the bytes cut short is invalid: to should leave room for one.
std::optional<std::size_t> validUtf8Until(std::string_view bytes, std::size_t from, std::size_t to);

// Every byte has a character: the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same
// number, as Windows itself maps them, so no byte is lost.
std::string decodeWindows1252(std::string_view bytes);

// One leading UTF-8 byte order mark is dropped (a second one is a character of
// the text, U+FEFF). The rest is read line by line: a line that is valid UTF-8
// is taken as it is, any other line as Windows-1252; the line ends are kept.
// Bytes that begin with a UTF-16 byte order mark (a settings file saved as
// "Unicode" by a Windows editor) are read as UTF-16 of that byte order.
// Unpaired surrogates become U+FFFD.
DecodedText decodeFileText(std::string_view bytes);

// Whether text written to the start of a file would be taken for a byte order
// mark when read back (it begins with U+FEFF). A writer puts a byte order mark
// before such a text, so that the reader drops that one and keeps the text's.
bool readsAsByteOrderMark(std::string_view text);

// The number of characters (code points) of valid UTF-8 text.
std::size_t characterCount(std::string_view utf8);
// The first maxCharacters characters of UTF-8 text, never cutting a character.
std::string_view firstCharacters(std::string_view utf8, std::size_t maxCharacters);

// Upper case for comparing file names without regard to case: the small
// letters of Windows-1252 are raised (ASCII, Latin-1's à..þ except ÷, ÿ, and
// š œ ž); everything else is kept as it is.
std::string upperCaseForCompare(std::string_view utf8);

// Walks the lines of a text. A line ends at CR LF, at LF or at a lone CR (the
// line end of every system the files may have passed through); the line end is
// not part of the line. A last line without a line end still counts; an empty
// text has no lines, and a text that ends with a line end has no empty line
// after it.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line and its line end (empty for a last line without one);
    // false when the text is used up. Inline, so that a caller's loop keeps
    // the reader in registers.
    bool next(std::string_view& line, std::string_view& ending) {
        if (position_ >= text_.size()) return false;
        const std::size_t start = position_;
        if (breaks_ == 0 && !loadBreaks()) {
            line = text_.substr(start);
            ending = {};
            position_ = text_.size();
            return true;
        }
        const std::size_t stop = blockStart_ + static_cast<std::size_t>(std::countr_zero(breaks_));
        breaks_ &= breaks_ - 1;
        std::size_t endLength = 1;
        if (text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') {
            endLength = 2;
            // Within the block the LF is the next break; across the boundary
            // loadBreaks leaves it out.
            if (stop + 1 < scanned_) breaks_ &= breaks_ - 1;
        }
        line = std::string_view(text_.data() + start, stop - start);
        ending = std::string_view(text_.data() + stop, endLength);
        position_ = stop + endLength;
        return true;
    }
    bool next(std::string_view& line) {
        std::string_view ending;
        return next(line, ending);
    }

  private:
    // Loads the breaks of the next block that has one at or after position_;
    // false when no CR or LF is left.
    bool loadBreaks();

    // The text is searched for CR and LF a block of 64 bytes at a time; each
    // line then costs only a bit scan, not a search of its own.
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t blockStart_ = 0;  // the block that breaks_ describes
    std::size_t scanned_ = 0;     // where the next block begins
    std::uint64_t breaks_ = 0;    // bit i: a CR or LF at blockStart_ + i, not yet passed
};

// The number of lines that LineReader finds in text, counted a block at a
// time (to size the storage for them up front).
std::size_t lineCount(std::string_view text);
// The line ends (as LineReader finds them) that begin from..to of text; a CR
// at to - 1 is one unless an LF follows it in text.
std::size_t lineEndsBetween(std::string_view text, std::size_t from, std::size_t to);

}  // namespace zelvaret
