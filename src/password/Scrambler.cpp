/*
 * Adds the codes of key phrase letters to an entry to make a file line, and subtracts them to read
 * it back. scrambleEntry tries the plain form first and falls back to the encoded one, which takes
 * any bytes. unscrambleLine chooses by a leading '#', so scramblePlain must refuse a line that
 * would begin with it. The plain form works on Windows-1252 bytes and the encoded form on the
 * entry's own bytes, so only the plain path converts text.
 */
#include "password/Scrambler.h"

#include <array>
#include <optional>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

constexpr char kEncodedMark = '#';

// The code point of each Windows-1252 byte, as the file reader decodes it.
const std::array<char32_t, 256>& windows1252CodePoints() {
    // Built once, on first use, from decodeWindows1252 itself, so that scrambling and unscrambling
    // agree on each byte's character.
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8 = decodeWindows1252(std::string(1, static_cast<char>(b)));
            char32_t cp = 0;
            auto lead = static_cast<unsigned char>(utf8[0]);
            if (utf8.size() == 1) cp = lead;
            if (utf8.size() == 2) cp = (lead & 0x1Fu) << 6;
            if (utf8.size() == 3) cp = (lead & 0x0Fu) << 12;
            for (std::size_t i = 1; i < utf8.size(); ++i) {
                // Each continuation byte adds six bits, the last one unshifted. Byte 0x80, the
                // euro sign, decodes to E2 82 AC: 0x2000, 0x80 and 0x2C make 0x20AC.
                cp |= (static_cast<unsigned char>(utf8[i]) & 0x3Fu) << (6 * (utf8.size() - 1 - i));
            }
            t[b] = cp;
        }
        return t;
    }();
    return table;
}

// The next code point of valid UTF-8 at pos, or nullopt.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    if (length == 0 || pos + length > text.size()) return std::nullopt;
    // The shifted mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(pos + i) & 0x3Fu);
    }
    pos += length;
    return cp;
}

// The Windows-1252 byte of a code point, or nullopt when it has none.
std::optional<unsigned char> windows1252Byte(char32_t cp) {
    const auto& table = windows1252CodePoints();
    for (int b = 0; b < 256; ++b) {
        if (table[b] == cp) return static_cast<unsigned char>(b);
    }
    return std::nullopt;
}

// C0 controls and DEL. The bytes 0x80..0xFF are all characters of the code
// page; the five it leaves undefined are written as the original wrote them.
bool isControlCode(unsigned code) {
    return code < 0x20 || code == 0x7F;
}

unsigned keyCode(std::string_view keyPhrase, std::size_t position) {
    // The phrase repeats: with 31 letters, position 31 uses letter 0 again. It must not be empty,
    // or the modulo divides by zero; both public functions return early for that case.
    return static_cast<unsigned char>(keyPhrase[position % keyPhrase.size()]);
}

// The plain form, or nullopt when the entry does not fit it.
std::optional<std::string> scramblePlain(std::string_view entry, std::string_view keyPhrase) {
    if (!isValidUtf8(entry)) return std::nullopt;
    std::string line;
    std::size_t pos = 0;
    while (pos < entry.size()) {
        // One phrase letter serves one character here, without repeating, so with 31 letters an
        // entry's 32nd character sends it to the encoded form.
        if (line.size() == keyPhrase.size()) return std::nullopt;
        std::optional<char32_t> cp = nextCodePoint(entry, pos);
        if (!cp) return std::nullopt;
        std::optional<unsigned char> code = windows1252Byte(*cp);
        if (!code) return std::nullopt;
        unsigned sum = *code + keyCode(keyPhrase, line.size());
        // A sum must fit one byte and not be a control code: 255 plus 'A' (65) is 320, and '='
        // (61) plus 'B' (66) is 127, DEL, so both are refused.
        if (sum > 255 || isControlCode(sum)) return std::nullopt;
        // Only a phrase that is not all letters could start a plain line so.
        if (line.empty() && sum == static_cast<unsigned char>(kEncodedMark)) return std::nullopt;
        line.push_back(static_cast<char>(sum));
    }
    return line;
}

std::string scrambleEncoded(std::string_view entry, std::string_view keyPhrase) {
    std::string line(1, kEncodedMark);
    for (std::size_t i = 0; i < entry.size(); ++i) {
        // The sum wraps at 256 and is split into two letters: byte C3 with phrase letter 'A'
        // (0x41) gives 0x104, kept as 04 and written "AE".
        unsigned value = (static_cast<unsigned char>(entry[i]) + keyCode(keyPhrase, i)) & 0xFFu;
        line.push_back(static_cast<char>('A' + (value >> 4)));
        line.push_back(static_cast<char>('A' + (value & 0x0Fu)));
    }
    return line;
}

std::string unscramblePlain(std::string_view line, std::string_view keyPhrase) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A line byte below its phrase letter's code wraps round instead of failing: 'A' (65) less
        // 'B' (66) becomes 255.
        unsigned value = static_cast<unsigned char>(line[i]) - keyCode(keyPhrase, i);
        bytes.push_back(static_cast<char>(value & 0xFFu));
    }
    return decodeWindows1252(bytes);
}

std::string unscrambleEncoded(std::string_view digits, std::string_view keyPhrase) {
    if (digits.size() % 2 != 0) return {};
    std::string entry;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned high = static_cast<unsigned char>(digits[i]) - 'A';
        unsigned low = static_cast<unsigned char>(digits[i + 1]) - 'A';
        // A character below 'A' wraps to a huge unsigned value, so this one test refuses both
        // sides of 'A'..'P'.
        if (high > 15 || low > 15) return {};
        // entry.size() is the index of the byte being restored, matching i in scrambleEncoded:
        // "AE" is 04, and less 0x41 it is C3 again.
        unsigned value = (high << 4 | low) - keyCode(keyPhrase, entry.size());
        entry.push_back(static_cast<char>(value & 0xFFu));
    }
    return entry;
}

}  // namespace

std::string scrambleEntry(std::string_view entry, std::string_view keyPhrase) {
    if (keyPhrase.empty()) return {};
    if (std::optional<std::string> plain = scramblePlain(entry, keyPhrase)) return *plain;
    return scrambleEncoded(entry, keyPhrase);
}

std::string unscrambleLine(std::string_view line, std::string_view keyPhrase) {
    if (keyPhrase.empty()) return {};
    if (!line.empty() && line.front() == kEncodedMark) {
        return unscrambleEncoded(line.substr(1), keyPhrase);
    }
    return unscramblePlain(line, keyPhrase);
}

}  // namespace zelvaret
