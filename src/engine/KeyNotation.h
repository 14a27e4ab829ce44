#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/KeyStroke.h"

namespace zelvaret {

// The failure number of a keystroke text that the notation does not accept.
inline constexpr int kKeystrokesNotAccepted = 5;

// Limits far beyond any real keystroke text, which keep a hostile one from
// exhausting the stack or the memory: groups in parentheses nest at most
// kMaxGroupDepth deep, and one text types at most kMaxKeyEvents key events
// (presses and releases of the modifiers included).
inline constexpr int kMaxGroupDepth = 100;
inline constexpr std::size_t kMaxKeyEvents = 100'000;

// Reads one piece of keystroke notation into the key events that type it.
//
// - A character types itself ("a", "A", "é"; the text is UTF-8).
// - "+", "^" and "%" hold Shift, Control and Alt for the next key, or for a
//   group in parentheses: "+(ab)" types "AB" on most layouts. They combine
//   ("^+a") and apply to every repeat of a braced key ("+{LEFT 3}").
// - "~" is the Enter key.
// - Braces hold a key name ({ENTER}, {DOWN}, {F5}, ... in any letter case),
//   a single character made literal ({+}, {{}, {}}, {~}, { } for a space), or a
//   decimal key code of any length ({12}, {9}); a space and a count repeat it
//   ({DOWN 7}, {a 5}).
// - Parentheses and braces must balance; an unknown name, an empty pair of
//   braces, a modifier with nothing after it, text that is not UTF-8 and a text
//   past the limits above are refused with the failure number
//   kKeystrokesNotAccepted.
Result<KeySequence> parseKeyNotation(std::string_view text);

// Where and why parseKeyNotation refuses a text: the byte offset of the unit
// it refuses (the opening brace of a braced key, the "(" of a group that is
// not closed, the first modifier of one with no key) and its reason, the
// description of the Error it returns.
struct KeyNotationFault {
    std::size_t offset = 0;
    std::string reason;
};
std::optional<KeyNotationFault> findKeyNotationFault(std::string_view text);

}  // namespace zelvaret
