#pragma once

#include <vector>

namespace zelvaret {

// Keys that have a name in the keystroke notation, plus the three modifiers.
enum class NamedKey {
    Shift,
    Control,
    Alt,
    Enter,
    Tab,
    Escape,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    CapsLock,
    NumLock,
    ScrollLock,
    Break,
    Clear,
    Help,
    PrintScreen,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
};

// One key: a character to produce exactly, a named key, or a Windows
// virtual-key code given in braces ({12} is the keypad 5 with Num Lock off).
struct Key {
    enum class Kind { Character, Named, VirtualCode };
    Kind kind = Kind::Character;
    char32_t character = 0;
    NamedKey named = NamedKey::Enter;
    int virtualCode = 0;

    static Key characterKey(char32_t c) { return {Kind::Character, c, NamedKey::Enter, 0}; }
    static Key namedKey(NamedKey k) { return {Kind::Named, 0, k, 0}; }
    static Key code(int vk) { return {Kind::VirtualCode, 0, NamedKey::Enter, vk}; }
    friend bool operator==(const Key&, const Key&) = default;
};

// A step of typing: tap a key (press and release), or press / release one and
// keep it held in between (modifiers around a key or a group).
struct KeyEvent {
    enum class Action { Tap, Press, Release };
    Action action = Action::Tap;
    Key key;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

using KeySequence = std::vector<KeyEvent>;

}  // namespace zelvaret
