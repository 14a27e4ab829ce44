#pragma once

#include <array>
#include <string_view>

namespace zelvaret {

// The content of the Keystroke Formatting Reference picture: the key codes of
// the keystroke text, read row by row, left half then right half, the
// modifier signs, how a key is repeated, and which characters need braces.
struct KeyCodeEntry {
    std::string_view key;
    std::string_view code;
};

struct KeyCodeRow {
    KeyCodeEntry left;
    KeyCodeEntry right;
};

struct KeystrokeReference {
    static const std::array<KeyCodeRow, 11>& keyCodes();
    // The header of each half of the table.
    static constexpr std::string_view kKeyHeader = "Key";
    static constexpr std::string_view kCodeHeader = "Code";
    // The modifiers' box: sign by modifier.
    static const std::array<KeyCodeEntry, 3>& modifiers();
    static constexpr std::string_view kModifiersTitle = "Modifiers";
    // The repeat box: a title, its explanation and an example.
    static constexpr std::string_view kRepeatTitle = "Repeating a key";
    static constexpr std::string_view kRepeatText =
        "Put the number of repeats inside the braces, after a space:";
    static constexpr std::string_view kRepeatExample = "{BS 10}";
    static constexpr std::string_view kRepeatExampleMeaning = "backspace ten times";
    // The note under both boxes.
    static constexpr std::string_view kLiteralNote =
        "The plus sign +, caret ^, percent sign %, tilde ~ and parentheses ( ) must be "
        "enclosed in braces to be used literally: {+} {^} {%} {~} {(} {)}";
};

}  // namespace zelvaret
