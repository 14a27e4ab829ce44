#pragma once

#include <cstdint>
#include <optional>

#include "platform/KeyStroke.h"

namespace zelvaret::x11 {

// The keysym of a named key ({ENTER} is Return, {CLEAR} the keypad 5 with
// Num Lock off, which X calls KP_Begin).
std::uint32_t keysymOfNamedKey(NamedKey key);

// The keysym of a Windows virtual-key code ({12}, {13}, {65} ...): letters and
// digits are their keys (unshifted), nothing when the code has no key here.
std::optional<std::uint32_t> keysymOfVirtualCode(int code);

// The key that types a control character (tab, line end, backspace, escape,
// delete); nothing for other characters.
std::optional<std::uint32_t> keysymOfControlCharacter(char32_t character);

}  // namespace zelvaret::x11
