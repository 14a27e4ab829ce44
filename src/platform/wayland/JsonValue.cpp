/*
 * Turns a JSON text into a tree of JsonValue by recursive descent and answers lookups on that
 * tree. The parser holds the text and one read position; the parse steps move it forward and
 * return false at the first error, which document() turns into an empty result, so a half-filled
 * value does not reach the caller. parseValue chooses the step by the next character, and objects
 * and arrays call it again one level deeper. The text is only viewed, so it must stay alive during
 * the parse, while the values own copies of their strings.
 */
#include "platform/wayland/JsonValue.h"

#include <cmath>
#include <cstdlib>

namespace zelvaret::wayland {

namespace {

class JsonParser {
  public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    // Only white space may follow the value: "1 2" is refused because the position stops at the 2.
    std::optional<JsonValue> document() {
        JsonValue value;
        if (!parseValue(value, 0)) return std::nullopt;
        skipSpace();
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    // Deeper documents than this are refused rather than overflowing the stack.
    static constexpr int kMaxDepth = 200;

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }

    // When another character comes next, only white space has been passed, so the caller can try a
    // different one: after an element first ',' and then the closing bracket.
    bool take(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // parseValue has made sure that pos_ is inside the text, as substr throws past the end. What
    // follows the word is left to the caller: of "trueish" the rest "ish" remains, and no caller
    // accepts that.
    bool takeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Expects a value fresh from its defaults: "null" sets nothing, and "false" sets only the
    // kind. The depth counts the containers around the value, 0 for the document itself; 200 still
    // passes, 201 fails.
    bool parseValue(JsonValue& value, int depth) {
        if (depth > kMaxDepth) return false;
        skipSpace();
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_];
        if (c == '{') return parseObject(value, depth);
        if (c == '[') return parseArray(value, depth);
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return parseString(value.string);
        }
        if (takeWord("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            return true;
        }
        if (takeWord("false")) {
            value.kind = JsonValue::Kind::Boolean;
            return true;
        }
        if (takeWord("null")) return true;
        return parseNumber(value);
    }

    // Starts on the opening brace. A comma must be followed by another member, so {"a":1,} fails
    // when the loop finds '}' where a quoted name is due.
    bool parseObject(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Object;
        ++pos_;
        if (take('}')) return true;
        do {
            skipSpace();
            std::string name;
            // parseString steps over one character without looking at it, so the quote has to be
            // checked here.
            if (pos_ >= text_.size() || text_[pos_] != '"' || !parseString(name)) return false;
            if (!take(':')) return false;
            JsonValue member;
            if (!parseValue(member, depth + 1)) return false;
            // A name that occurs twice keeps its last value.
            value.object[std::move(name)] = std::move(member);
        } while (take(','));
        return take('}');
    }

    // Starts on the opening bracket. [1,] fails as well: parseValue meets ']' and ends in
    // parseNumber, which finds no digit.
    bool parseArray(JsonValue& value, int depth) {
        value.kind = JsonValue::Kind::Array;
        ++pos_;
        if (take(']')) return true;
        do {
            JsonValue element;
            if (!parseValue(element, depth + 1)) return false;
            value.array.push_back(std::move(element));
        } while (take(','));
        return take(']');
    }

    // Gathers the characters a number can hold and lets strtod judge them: "1-2" is gathered
    // whole, strtod stops after the 1, and the end check refuses it. The copy is needed because
    // strtod wants a closing zero, which a string_view does not promise.
    bool parseNumber(JsonValue& value) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) !=
                                          std::string_view::npos)
            ++pos_;
        if (pos_ == start) return false;
        const std::string digits(text_.substr(start, pos_ - start));
        char* end = nullptr;
        value.number = std::strtod(digits.c_str(), &end);
        value.kind = JsonValue::Kind::Number;
        return end == digits.c_str() + digits.size();
    }

    // Splits the code point into groups of six bits, the lowest in the last byte. U+00E9 takes the
    // second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // Reads four digits, the highest first, each shifting the earlier ones up by four bits: "00e9"
    // gives 0xE9. Digits of either case are accepted.
    bool parseHex4(char32_t& out) {
        if (pos_ + 4 > text_.size()) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            out <<= 4;
            if (h >= '0' && h <= '9') out |= static_cast<char32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') out |= static_cast<char32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') out |= static_cast<char32_t>(h - 'A' + 10);
            else return false;
        }
        return true;
    }

    // Appends to out, so callers pass an empty string. Bytes other than the quote and the
    // backslash are copied as they are, which lets UTF-8 text through unchanged.
    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return false;
            const char escaped = text_[pos_++];
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    char32_t unit = 0;
                    if (!parseHex4(unit)) return false;
                    // A surrogate pair is one character.
                    if (unit >= 0xD800 && unit < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        char32_t low = 0;
                        if (!parseHex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, unit);
                    break;
                }
                default:
                    return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// The pointer leads into this value's own map, so it holds only while the value lives and the
// member is not removed.
const JsonValue* JsonValue::member(std::string_view name) const {
    if (kind != Kind::Object) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &it->second;
}

std::optional<std::string> JsonValue::stringMember(std::string_view name) const {
    const JsonValue* value = member(name);
    if (!value || value->kind != Kind::String) return std::nullopt;
    return value->string;
}

// A number counts as whole by its value, not its spelling: 3.0 gives 3, 3.5 gives nothing. Since
// numbers are kept as double, integers are exact up to 2^53.
std::optional<std::int64_t> JsonValue::integerMember(std::string_view name) const {
    const JsonValue* value = member(name);
    if (!value || value->kind != Kind::Number || std::floor(value->number) != value->number)
        return std::nullopt;
    return static_cast<std::int64_t>(value->number);
}

std::optional<JsonValue> parseJson(std::string_view text) {
    return JsonParser(text).document();
}

}  // namespace zelvaret::wayland
