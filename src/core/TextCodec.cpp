#include "core/TextCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelvaret {

namespace {

// Unicode code points of the bytes 0x80..0x9F in Windows-1252.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The UTF-8 form of a character of at most three bytes.
struct Utf8Character {
    std::array<char, 3> bytes{};
    std::size_t length = 0;
};

constexpr Utf8Character utf8Character(char32_t c) {
    Utf8Character character;
    if (c < 0x80) {
        character.bytes = {static_cast<char>(c)};
        character.length = 1;
    } else if (c < 0x800) {
        character.bytes = {static_cast<char>(0xC0 | (c >> 6)),
                           static_cast<char>(0x80 | (c & 0x3F))};
        character.length = 2;
    } else {
        character.bytes = {static_cast<char>(0xE0 | (c >> 12)),
                           static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
        character.length = 3;
    }
    return character;
}

// The characters of the bytes 0x80..0xFF in Windows-1252, as UTF-8.
constexpr std::array<Utf8Character, 128> kWindows1252Utf8 = [] {
    std::array<Utf8Character, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = utf8Character(i < kWindows1252High.size() ? kWindows1252High[i]
                                                             : static_cast<char32_t>(0x80 + i));
    return table;
}();

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t loadWord(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// How many of a word's eight bytes have their high bit set: the bits moved
// to the bottom of each byte and summed into the top byte by a multiply.
std::size_t highBytesIn(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    return static_cast<std::size_t>((((word & kHighBits) >> 7) * kOnes) >> 56);
}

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

std::optional<std::size_t> validUtf8Until(std::string_view bytes, std::size_t from,
                                          std::size_t to) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = from;
    while (i < to) {
        // Skip ASCII quickly, a block at a time.
#if defined(__SSE2__)
        while (i + 32 <= to) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
            if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) break;
            i += 32;
        }
#endif
        while (i + 8 <= to) {
            std::uint64_t block;
            std::memcpy(&block, p + i, sizeof block);
            if (block & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= to) break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // A sequence that begins before to may end after it.
        const std::size_t length = sequenceLength(p + i, size - i);
        if (length == 0) return std::nullopt;
        i += length;
    }
    return std::max(i, to);
}

bool isValidUtf8(std::string_view bytes) {
    return validUtf8Until(bytes, 0, bytes.size()).has_value();
}

std::string decodeWindows1252(std::string_view bytes) {
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    // Each byte from 0x80 on becomes at most three; sized for that, the
    // output needs no checks as it fills.
    std::size_t highBytes = 0;
    const char* p = in;
    for (; end - p >= 8; p += 8) highBytes += highBytesIn(loadWord(p));
    for (; p < end; ++p) highBytes += static_cast<unsigned char>(*p) >> 7;
    std::string out(bytes.size() + 2 * highBytes, '\0');
    char* o = out.data();
    while (in < end) {
        // ASCII is copied a word at a time.
        while (end - in >= 8) {
            const std::uint64_t word = loadWord(in);
            if (word & kHighBits) break;
            std::memcpy(o, &word, sizeof word);
            in += 8;
            o += 8;
        }
        if (in == end) break;
        const auto byte = static_cast<unsigned char>(*in++);
        if (byte < 0x80) {
            *o++ = static_cast<char>(byte);
            continue;
        }
        // All three bytes are written; the next character overwrites those
        // past this one's end, and the bound above leaves room for them.
        const Utf8Character& character = kWindows1252Utf8[byte - 0x80];
        std::memcpy(o, character.bytes.data(), character.bytes.size());
        o += character.length;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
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
        return decoded;
    }
    // Line by line: a CR or LF byte means the same in both encodings and never
    // lies inside a UTF-8 sequence, so the lines can be cut before decoding.
    decoded.encoding = SourceEncoding::Windows1252;
    decoded.text.reserve(bytes.size() + bytes.size() / 2);
    LineReader reader(bytes);
    std::string_view line;
    std::string_view ending;
    while (reader.next(line, ending)) {
        if (isValidUtf8(line))
            decoded.text += line;
        else
            decoded.text += decodeWindows1252(line);
        decoded.text += ending;
    }
    return decoded;
}

bool readsAsByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8Bom);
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

constexpr std::size_t kBlockSize = 64;

// Bit i set where bytes[i] is a CR or an LF, for the first count bytes (at
// most kBlockSize).
[[gnu::always_inline]] inline std::uint64_t lineBreaks(const char* bytes, std::size_t count) {
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    if (count == kBlockSize) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (std::size_t part = 0; part < kBlockSize / 16; ++part) {
            const __m128i chunk =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
            mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))}
                    << (16 * part);
        }
        return mask;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n') mask |= std::uint64_t{1} << i;
    return mask;
}

}  // namespace

std::size_t lineEndsBetween(std::string_view text, std::size_t from, std::size_t to) {
    // Every LF ends a line, and so does every CR that no LF follows.
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t count = 0;
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each line end adding one to its byte's lane of
    // a counter that is summed before a lane can overflow. The byte after the
    // sixteen is needed too, to see whether a CR is followed by an LF.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= to && i + 17 <= size) {
        __m128i lanes = zero;
        for (int round = 0; round < 255 && i + 16 <= to && i + 17 <= size; ++round, i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
            const __m128i ends = _mm_or_si128(
                _mm_cmpeq_epi8(chunk, lf),
                _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(chunk, cr)));
            lanes = _mm_sub_epi8(lanes, ends);  // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < to; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n')))
            ++count;
    return count;
}

std::size_t lineCount(std::string_view text) {
    const std::size_t size = text.size();
    std::size_t count = lineEndsBetween(text, 0, size);
    // A last line without a line end.
    if (size != 0 && text[size - 1] != '\r' && text[size - 1] != '\n') ++count;
    return count;
}

bool LineReader::loadBreaks() {
    while (breaks_ == 0) {
        if (scanned_ >= text_.size()) return false;
        blockStart_ = scanned_;
        const std::size_t count = std::min(kBlockSize, text_.size() - blockStart_);
        breaks_ = lineBreaks(text_.data() + blockStart_, count);
        scanned_ = blockStart_ + count;
        // The LF of a CR LF that straddles two blocks is part of the line
        // end already passed.
        if (position_ > blockStart_) breaks_ &= ~std::uint64_t{0} << (position_ - blockStart_);
    }
    return true;
}

}  // namespace zelvaret
