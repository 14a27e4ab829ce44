#include "core/TextCodec.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zelvaret {

namespace {

// Unicode code points of the bytes 0x80..0x9F in Windows-1252.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

enum class ByteOrder { Little, Big };

std::string decodeUtf16(std::string_view bytes, ByteOrder order) {
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(order == ByteOrder::Little ? a | (b << 8) : (a << 8) | b);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? kReplacement : first);
    }
    if (i < bytes.size()) appendUtf8(out, kReplacement);  // an odd last byte
    return out;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of bytes, 0 if invalid.
std::size_t sequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char minSecond = 0x80;
    unsigned char maxSecond = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) minSecond = 0xA0;  // overlong
        if (lead == 0xED) maxSecond = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) minSecond = 0x90;  // overlong
        if (lead == 0xF4) maxSecond = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (available < length) return 0;
    if (p[1] < minSecond || p[1] > maxSecond) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(p[i])) return 0;
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Skip ASCII quickly, eight bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t block;
            std::memcpy(&block, p + i, sizeof block);
            if (block & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= size) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(p + i, size - i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string decodeWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80)
            out.push_back(ch);
        else if (byte < 0xA0)
            appendUtf8(out, kWindows1252High[byte - 0x80]);
        else
            appendUtf8(out, byte);
    }
    return out;
}

DecodedText decodeFileText(std::string_view bytes) {
    DecodedText decoded;
    if (bytes.size() >= 2 &&
        (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        decoded.encoding = SourceEncoding::Utf16;
        decoded.text =
            decodeUtf16(bytes.substr(2), bytes[0] == '\xFF' ? ByteOrder::Little : ByteOrder::Big);
        return decoded;
    }
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        decoded.hadBom = true;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    if (isValidUtf8(bytes)) {
        decoded.text.assign(bytes);
    } else {
        decoded.encoding = SourceEncoding::Windows1252;
        decoded.text = decodeWindows1252(bytes);
    }
    return decoded;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (char ch : utf8)
        if (!isContinuation(static_cast<unsigned char>(ch))) ++count;
    return count;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t maxCharacters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(utf8[i]))) continue;
        if (count == maxCharacters) return utf8.substr(0, i);
        ++count;
    }
    return utf8;
}

std::string upperCaseForCompare(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 'a' && byte <= 'z') {
            out.push_back(static_cast<char>(byte - ('a' - 'A')));
            continue;
        }
        if (byte == 0xC3 && i + 1 < utf8.size()) {
            // U+00E0..U+00FE are 0xC3 0xA0..0xBE, their capitals 0x20 lower;
            // U+00F7 is the division sign. U+00FF becomes U+0178.
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            if (second == 0xBF) {
                out += "\xC5\xB8";
                ++i;
                continue;
            }
            if (second >= 0xA0 && second <= 0xBE && second != 0xB7) {
                out.push_back(utf8[i]);
                out.push_back(static_cast<char>(second - 0x20));
                ++i;
                continue;
            }
        }
        if (byte == 0xC5 && i + 1 < utf8.size()) {
            // The other small letters of Windows-1252: š, œ and ž, each one
            // above its capital.
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            if (second == 0xA1 || second == 0x93 || second == 0xBE) {
                out.push_back(utf8[i]);
                out.push_back(static_cast<char>(second - 1));
                ++i;
                continue;
            }
        }
        out.push_back(utf8[i]);
    }
    return out;
}

namespace {

// A word with the high bit set in exactly those bytes of v that are zero.
std::uint64_t zeroBytes(std::uint64_t v) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// The first CR or LF at or after from, or npos. Eight bytes are tested at a
// time; the lines of the files are short, so this beats a memchr per line.
std::size_t findLineBreak(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const char* data = text.data();
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            const std::uint64_t hits =
                zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
            if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        }
    }
    for (; i < text.size(); ++i)
        if (data[i] == '\n' || data[i] == '\r') return i;
    return std::string_view::npos;
}

}  // namespace

bool LineReader::next(std::string_view& line, std::string_view& ending) {
    if (position_ >= text_.size()) return false;
    const std::size_t start = position_;
    const std::size_t stop = findLineBreak(text_, start);
    if (stop == std::string_view::npos) {
        line = text_.substr(start);
        ending = {};
        position_ = text_.size();
        return true;
    }
    line = text_.substr(start, stop - start);
    std::size_t endLength = 1;
    if (text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') endLength = 2;
    ending = text_.substr(stop, endLength);
    position_ = stop + endLength;
    return true;
}

}  // namespace zelvaret
