/*
 * Converts between X keysyms and Unicode characters in both directions. Printable Latin-1 maps to
 * itself, and other values are looked up by binary search in a compiled-in table, or in a copy of
 * it sorted by character for the way back. A character the table lacks becomes a keysym offset by
 * 0x01000000, which the other direction undoes by subtraction.
 */
#include "platform/x11/KeysymUnicode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelvaret::x11 {

namespace {

struct Pair {
    std::uint32_t keysym;
    std::uint32_t unicode;
};

// Sorted by keysym.
constexpr Pair kTable[] = {
#include "KeysymUnicodeTable.inc"
};

constexpr std::uint32_t kUnicodeKeysymBase = 0x01000000;
constexpr std::uint32_t kFirstDeadKeysym = 0xfe50;
constexpr std::uint32_t kLastDeadKeysym = 0xfe93;

// The copy is sorted on first use and then shared by every later lookup.
const std::vector<Pair>& byUnicode() {
    static const std::vector<Pair> table = [] {
        std::vector<Pair> sorted(std::begin(kTable), std::end(kTable));
        // Stable: of keysyms that type the same character, the lowest wins.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Pair& a, const Pair& b) { return a.unicode < b.unicode; });
        return sorted;
    }();
    return table;
}

}  // namespace

char32_t keysymToUnicode(std::uint32_t keysym) {
    // Dead keys (dead_grave 0xfe50 ... dead_longsolidusoverlay 0xfe93) type
    // nothing by themselves, whatever a keysym table pairs them with.
    if (keysym >= kFirstDeadKeysym && keysym <= kLastDeadKeysym) return 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        return keysym;
    }
    // For example, 0x010020ac less the base is 0x20ac, the euro sign.
    if (keysym >= kUnicodeKeysymBase + 0x100 && keysym <= kUnicodeKeysymBase + 0x10ffff) {
        return keysym - kUnicodeKeysymBase;
    }
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), keysym,
                               [](const Pair& p, std::uint32_t k) { return p.keysym < k; });
    // lower_bound stops at the first entry not below the keysym, which may be a different one,
    // hence the equality test.
    if (it != std::end(kTable) && it->keysym == keysym) return it->unicode;
    return 0;
}

std::uint32_t unicodeToKeysym(char32_t character) {
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)) {
        return character;
    }
    const auto& table = byUnicode();
    auto it = std::lower_bound(table.begin(), table.end(), static_cast<std::uint32_t>(character),
                               [](const Pair& p, std::uint32_t u) { return p.unicode < u; });
    if (it != table.end() && it->unicode == character) return it->keysym;
    // U+1F600 becomes 0x0101f600, which keysymToUnicode() turns back into the same character.
    return kUnicodeKeysymBase + character;
}

}  // namespace zelvaret::x11
