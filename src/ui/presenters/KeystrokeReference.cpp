/*
 * Supplies the tables of the keystroke reference as constant data. The functions hand out
 * references to static arrays, so the view can keep them without copying.
 */
#include "ui/presenters/KeystrokeReference.h"

namespace zelvaret {

const std::array<KeyCodeRow, 11>& KeystrokeReference::keyCodes() {
    // The order is the reading order on screen, left half before right half. The array size is
    // repeated in the return type and must change with it.
    static constexpr std::array<KeyCodeRow, 11> kRows{{
        {{"Backspace", "{BS}"}, {"Break", "{BREAK}"}},
        {{"Caps Lock", "{CAPSLOCK}"}, {"Clear", "{CLEAR}"}},
        {{"Del", "{DEL}"}, {"Down Arrow", "{DOWN}"}},
        {{"End", "{END}"}, {"Enter", "{ENTER} or ~"}},
        {{"Esc", "{ESC}"}, {"Help", "{HELP}"}},
        {{"Home", "{HOME}"}, {"Ins", "{INSERT}"}},
        {{"Left Arrow", "{LEFT}"}, {"Num Lock", "{NUMLOCK}"}},
        {{"Page Down", "{PGDN}"}, {"Page Up", "{PGUP}"}},
        {{"Space", "{ }"}, {"Right Arrow", "{RIGHT}"}},
        {{"Scroll Lock", "{SCROLLLOCK}"}, {"Tab", "{TAB}"}},
        {{"Up Arrow", "{UP}"}, {"F-Key", "{F#}"}},
    }};
    return kRows;
}

const std::array<KeyCodeEntry, 3>& KeystrokeReference::modifiers() {
    static constexpr std::array<KeyCodeEntry, 3> kModifiers{{
        {"Shift", "+"},
        {"Control", "^"},
        {"Alt", "%"},
    }};
    return kModifiers;
}

}  // namespace zelvaret
