#pragma once

#include <cstdint>

namespace zelvaret::x11 {

// The character a keysym types, 0 when it types none (function keys,
// modifiers, dead keys, keypad keys).
char32_t keysymToUnicode(std::uint32_t keysym);

// The keysym to bind for a character that no key of the keymap types: the
// traditional keysym when there is one (what layouts use), else the Unicode
// keysym 0x01000000 + code point.
std::uint32_t unicodeToKeysym(char32_t character);

}  // namespace zelvaret::x11
