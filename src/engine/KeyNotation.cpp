/*
 * Turns a line of key notation into a flat list of press, release and tap events. The parser walks
 * the text once from left to right: a sequence is made of units, a unit is a key with its
 * modifiers, and a group is a sequence again, read by recursion. The first refusal stops the walk
 * and travels up through the returned status, while its offset stays in the parser for
 * findKeyNotationFault. Each addition is checked against the event limit beforehand, so the list
 * cannot outgrow it.
 */
#include "engine/KeyNotation.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// The largest repeat count and key code the notation takes; more is a typing
// mistake, not a wish for a million key presses.
constexpr int kMaxRepeat = 9999;
constexpr int kMaxKeyCode = 255;

struct KeyName {
    std::string_view name;
    NamedKey key;
};

// Names stand in capitals because lookUpKeyName raises its argument before comparing; several
// spellings may lead to one key.
constexpr std::array kKeyNames{
    KeyName{"ENTER", NamedKey::Enter},
    KeyName{"TAB", NamedKey::Tab},
    KeyName{"ESC", NamedKey::Escape},
    KeyName{"ESCAPE", NamedKey::Escape},
    KeyName{"BS", NamedKey::Backspace},
    KeyName{"BKSP", NamedKey::Backspace},
    KeyName{"BACKSPACE", NamedKey::Backspace},
    KeyName{"DEL", NamedKey::Delete},
    KeyName{"DELETE", NamedKey::Delete},
    KeyName{"INS", NamedKey::Insert},
    KeyName{"INSERT", NamedKey::Insert},
    KeyName{"HOME", NamedKey::Home},
    KeyName{"END", NamedKey::End},
    KeyName{"PGUP", NamedKey::PageUp},
    KeyName{"PGDN", NamedKey::PageDown},
    KeyName{"UP", NamedKey::Up},
    KeyName{"DOWN", NamedKey::Down},
    KeyName{"LEFT", NamedKey::Left},
    KeyName{"RIGHT", NamedKey::Right},
    KeyName{"CAPSLOCK", NamedKey::CapsLock},
    KeyName{"NUMLOCK", NamedKey::NumLock},
    KeyName{"SCROLLLOCK", NamedKey::ScrollLock},
    KeyName{"BREAK", NamedKey::Break},
    KeyName{"CLEAR", NamedKey::Clear},
    KeyName{"HELP", NamedKey::Help},
    KeyName{"PRTSC", NamedKey::PrintScreen},
    KeyName{"F1", NamedKey::F1},
    KeyName{"F2", NamedKey::F2},
    KeyName{"F3", NamedKey::F3},
    KeyName{"F4", NamedKey::F4},
    KeyName{"F5", NamedKey::F5},
    KeyName{"F6", NamedKey::F6},
    KeyName{"F7", NamedKey::F7},
    KeyName{"F8", NamedKey::F8},
    KeyName{"F9", NamedKey::F9},
    KeyName{"F10", NamedKey::F10},
    KeyName{"F11", NamedKey::F11},
    KeyName{"F12", NamedKey::F12},
    KeyName{"F13", NamedKey::F13},
    KeyName{"F14", NamedKey::F14},
    KeyName{"F15", NamedKey::F15},
    KeyName{"F16", NamedKey::F16},
};

// A refusal inside braces; the parser places it at the opening brace.
Error refusedInBraces(std::string what) {
    return Error{kKeystrokesNotAccepted, std::move(what)};
}

std::optional<NamedKey> lookUpKeyName(std::string_view name) {
    const std::string upper = upperAscii(name);
    for (const auto& entry : kKeyNames) {
        if (entry.name == upper) return entry.key;
    }
    return std::nullopt;
}

std::optional<int> parseNumber(std::string_view digits, int max) {
    // Five digits make at most 99999, so the sum below cannot overflow an int. Leading zeros count
    // as digits: "00012" is 12, but "000012" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

// Decodes the UTF-8 character at text[pos]; advances pos past it.
std::optional<char32_t> decodeCharacter(std::string_view text, std::size_t& pos) {
    // A plain char may be signed, and a byte such as 0xC3 would then be negative and pass as below
    // 0x80.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = 0;
    char32_t value = 0;
    // The high bits of the first byte give the length, and its remaining bits begin the value. For
    // the bytes C3 A9 the length is 2 and the value starts at 3; A9 then makes it (3 << 6) | 0x29
    // = 0xE9.
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Checked before the following bytes are read, so a character cut off at the end of the text
    // is refused and not read past.
    if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs so many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as too long a form; surrogates and values above 0x10FFFF are refused
    // too.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    // The position moves on success alone, so a refusal can still point at the character's first
    // byte.
    pos += static_cast<std::size_t>(length);
    return value;
}

std::optional<NamedKey> modifierKey(char c) {
    switch (c) {
        case '+':
            return NamedKey::Shift;
        case '^':
            return NamedKey::Control;
        case '%':
            return NamedKey::Alt;
        default:
            return std::nullopt;
    }
}

// Holds the text and the reading position for one pass. Since pos_ is not set back, an object
// serves a single parseAll.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    Result<KeySequence> parseAll() {
        KeySequence out;
        if (auto status = parseSequence(out, kNoGroup); !status) return status.error();
        return out;
    }

    // The byte offset of the unit that the last refusal is about.
    std::size_t faultAt() const { return faultAt_; }

  private:
    // npos can never be the offset of a "(", so it can stand for the top level.
    static constexpr std::size_t kNoGroup = std::string_view::npos;

    bool atEnd() const { return pos_ >= text_.size(); }

    // Adds count events, unless the text would then type more than
    // kMaxKeyEvents keys.
    Status append(KeySequence& out, KeyEvent event, std::size_t count) {
        // Written as a subtraction so that a large count cannot overflow a sum. It relies on out
        // never holding more than the limit, which the checks before each addition ensure.
        if (count > kMaxKeyEvents - out.size()) return tooManyKeys();
        out.insert(out.end(), count, event);
        return {};
    }
    Status appendTaps(KeySequence& out, const Key& key, std::size_t count) {
        return append(out, {KeyEvent::Action::Tap, key}, count);
    }
    Error tooManyKeys() {
        return refuse(pos_, "more than " + std::to_string(kMaxKeyEvents) + " key events");
    }

    Error refuse(std::size_t at, std::string what) {
        faultAt_ = at;
        return Error{kKeystrokesNotAccepted, std::move(what)};
    }

    // Reads units until the end of the text or, inside the group that opens
    // at groupStart, its ")".
    Status parseSequence(KeySequence& out, std::size_t groupStart) {
        const bool inGroup = groupStart != kNoGroup;
        while (!atEnd()) {
            if (text_[pos_] == ')') {
                if (!inGroup) return refuse(pos_, "a \")\" without its \"(\"");
                // The ")" is left unread here; the group's own case in parseKeyOrGroup steps over
                // it.
                return {};
            }
            if (auto status = parseUnit(out); !status) return status;
        }
        // Points at the opening bracket, since the end of the text would not show which group is
        // open.
        if (inGroup) return refuse(groupStart, "a \"(\" without its \")\"");
        return {};
    }

    // One unit: modifiers, then a key, a braced key or a group.
    Status parseUnit(KeySequence& out) {
        // Kept so that a refusal points at the first modifier rather than the place where a key
        // was expected.
        const std::size_t unitStart = pos_;
        std::vector<NamedKey> modifiers;
        while (!atEnd()) {
            const std::optional<NamedKey> modifier = modifierKey(text_[pos_]);
            if (!modifier) break;
            // Each modifier is pressed and released: two events.
            if (2 * (modifiers.size() + 1) > kMaxKeyEvents - out.size()) return tooManyKeys();
            modifiers.push_back(*modifier);
            ++pos_;
        }
        // The test for ")" catches "(+)", where the modifier would otherwise be followed by the
        // end of its group.
        if (atEnd() || (!modifiers.empty() && text_[pos_] == ')')) {
            return refuse(unitStart, "a modifier with no key after it");
        }
        // Modifiers go down in the order written and come up in reverse: "^+a" gives press
        // Control, press Shift, tap a, release Shift, release Control. Before a group they stay
        // down for its whole length, so "+(ab)" shifts both letters.
        for (NamedKey m : modifiers) out.push_back({KeyEvent::Action::Press, Key::namedKey(m)});
        if (auto status = parseKeyOrGroup(out); !status) return status;
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
            // The room was checked before the keys were read, and a group may have used it up
            // since, so a release is checked again.
            if (auto status = append(out, {KeyEvent::Action::Release, Key::namedKey(*it)}, 1);
                !status)
                return status;
        }
        return {};
    }

    Status parseKeyOrGroup(KeySequence& out) {
        // parseUnit has made sure that a character is left to read.
        char c = text_[pos_];
        switch (c) {
            case '(': {
                // Groups are read by recursion, so their depth is bounded.
                if (depth_ == kMaxGroupDepth) {
                    return refuse(pos_, "groups nested more than " +
                                            std::to_string(kMaxGroupDepth) + " deep");
                }
                const std::size_t groupStart = pos_++;
                std::size_t before = out.size();
                ++depth_;
                Status status = parseSequence(out, groupStart);
                // Lowered before the status is looked at, so that the depth is right on both ways
                // out.
                --depth_;
                if (!status) return status;
                // Compares event counts, not text: "({a 0})" is refused like "()", because a
                // repeat count of 0 adds nothing.
                if (out.size() == before) return refuse(groupStart, "a group with no keys");
                ++pos_;  // the ")"
                return {};
            }
            case '{':
                return parseBraces(out);
            case '}':
                return refuse(pos_, "a \"}\" without its \"{\"");
            case '~':
                ++pos_;
                return appendTaps(out, Key::namedKey(NamedKey::Enter), 1);
            default: {
                auto character = decodeCharacter(text_, pos_);
                if (!character) return refuse(pos_, "text that is not UTF-8");
                return appendTaps(out, Key::characterKey(*character), 1);
            }
        }
    }

    // "{" content "}": the content's first character may itself be a brace,
    // so the closing brace is looked for after it ({}} and {{} are literal).
    Status parseBraces(KeySequence& out) {
        const std::size_t open = pos_;
        std::size_t start = pos_ + 1;
        if (start >= text_.size()) return refuse(open, "a \"{\" without its \"}\"");
        std::size_t firstEnd = start;
        if (!decodeCharacter(text_, firstEnd)) return refuse(start, "text that is not UTF-8");
        // For "{}}" the first character ends at offset 2, the search finds the brace there, and
        // the content is "}".
        std::size_t close = text_.find('}', firstEnd);
        if (close == std::string_view::npos) {
            // In "{}" the only closing brace was taken as content, so none is found after it.
            if (text_[start] == '}') return refuse(open, "empty braces");
            return refuse(open, "a \"{\" without its \"}\"");
        }
        std::string_view content = text_.substr(start, close - start);
        pos_ = close + 1;
        Status status = parseBraceContent(content, out);
        // Replaces whatever offset was noted inside, so a fault in the content is shown at its
        // opening brace.
        if (!status) faultAt_ = open;
        return status;
    }

    Status parseBraceContent(std::string_view content, KeySequence& out) {
        std::string_view name = content;
        int count = 1;
        std::size_t space = content.rfind(' ');
        // The last space splits off a repeat count: "{LEFT 3}" is three taps of Left. A space at
        // the very start or end does not split, so "{ }" is the space key, while "{  3}" types
        // three spaces.
        if (space != std::string_view::npos && space > 0 && space + 1 < content.size()) {
            auto repeat = parseNumber(content.substr(space + 1), kMaxRepeat);
            if (!repeat) return refusedInBraces("a repeat count that is not a number");
            name = content.substr(0, space);
            count = *repeat;
        }
        auto key = braceKey(name);
        if (!key) return key.error();
        return appendTaps(out, key.value(), static_cast<std::size_t>(count));
    }

    // The name has at least one character: the braces hold one, and a split leaves one before the
    // space.
    static Result<Key> braceKey(std::string_view name) {
        // A number, even of one digit, is a key code: {8} is Backspace and
        // {9} Tab; a digit itself is typed without braces.
        if (name[0] >= '0' && name[0] <= '9') {
            auto code = parseNumber(name, kMaxKeyCode);
            // "{0}" and "{256}" are refused here, and so is "{1a}", because a leading digit
            // commits the name to being a number.
            if (!code || *code == 0) return refusedInBraces("a key code out of range");
            return Key::code(*code);
        }
        std::size_t pos = 0;
        auto character = decodeCharacter(name, pos);
        if (!character) return refusedInBraces("text that is not UTF-8");
        // A single character stands for itself, which is how "{+}" or "{~}" types a sign that has
        // a meaning outside braces.
        if (pos == name.size()) return Key::characterKey(*character);
        if (auto named = lookUpKeyName(name)) return Key::namedKey(*named);
        return refusedInBraces("an unknown key name {" + std::string(name) + "}");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t faultAt_ = 0;
    int depth_ = 0;  // the groups open at pos_
};

}  // namespace

Result<KeySequence> parseKeyNotation(std::string_view text) {
    return Parser(text).parseAll();
}

// Runs the full parse and drops the keys, so a text passes here exactly when parseKeyNotation
// accepts it. The offset counts bytes, not characters.
std::optional<KeyNotationFault> findKeyNotationFault(std::string_view text) {
    Parser parser(text);
    Result<KeySequence> keys = parser.parseAll();
    if (keys) return std::nullopt;
    return KeyNotationFault{parser.faultAt(), keys.error().description};
}

}  // namespace zelvaret
