/*
 * Translates three ways of naming a key into X keysyms: the program's NamedKey values, Windows
 * virtual-key codes and control characters. These are plain lookups that never ask the X server,
 * so a result does not mean that the current keymap has such a key. A named key always yields a
 * keysym, while the other two functions return nothing for input they do not cover.
 */
#include "platform/x11/KeyKeysyms.h"

#include <map>

#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// The key must be listed in the switch or lie in the F1 to F16 run. Any other value would still
// come out as some keysym by arithmetic, so a new enumerator outside that run needs its own case.
std::uint32_t keysymOfNamedKey(NamedKey key) {
    switch (key) {
        case NamedKey::Shift:
            return XK_Shift_L;
        case NamedKey::Control:
            return XK_Control_L;
        case NamedKey::Alt:
            return XK_Alt_L;
        case NamedKey::Enter:
            return XK_Return;
        case NamedKey::Tab:
            return XK_Tab;
        case NamedKey::Escape:
            return XK_Escape;
        case NamedKey::Backspace:
            return XK_BackSpace;
        case NamedKey::Delete:
            return XK_Delete;
        case NamedKey::Insert:
            return XK_Insert;
        case NamedKey::Home:
            return XK_Home;
        case NamedKey::End:
            return XK_End;
        // X calls Page Up Prior and Page Down Next.
        case NamedKey::PageUp:
            return XK_Prior;
        case NamedKey::PageDown:
            return XK_Next;
        case NamedKey::Up:
            return XK_Up;
        case NamedKey::Down:
            return XK_Down;
        case NamedKey::Left:
            return XK_Left;
        case NamedKey::Right:
            return XK_Right;
        case NamedKey::CapsLock:
            return XK_Caps_Lock;
        case NamedKey::NumLock:
            return XK_Num_Lock;
        case NamedKey::ScrollLock:
            return XK_Scroll_Lock;
        case NamedKey::Break:
            return XK_Break;
        case NamedKey::Clear:
            return XK_KP_Begin;
        case NamedKey::Help:
            return XK_Help;
        case NamedKey::PrintScreen:
            return XK_Print;
        // Function keys arrive here: F3 lies two after F1, so the sum below is XK_F1 + 2, which is
        // XK_F3.
        default:
            break;
    }
    // F1 to F16 are consecutive in both enumerations.
    return XK_F1 +
           static_cast<std::uint32_t>(static_cast<int>(key) - static_cast<int>(NamedKey::F1));
}

std::optional<std::uint32_t> keysymOfVirtualCode(int code) {
    // Code, ASCII value and keysym are the same number for digits: 0x35 is 5 in all three.
    if (code >= 0x30 && code <= 0x39) return static_cast<std::uint32_t>(code);         // 0-9
    // Letter codes equal the capitals in ASCII, and adding 0x20 gives the small letter: 0x41
    // becomes 0x61, the keysym of an unshifted a.
    if (code >= 0x41 && code <= 0x5A) return static_cast<std::uint32_t>(code + 0x20);  // a-z
    // Keypad digits keep their own keysyms: 0x65 gives XK_KP_5, not the 5 of the main row.
    if (code >= 0x60 && code <= 0x69) return XK_KP_0 + static_cast<std::uint32_t>(code - 0x60);
    // The range spans F1 to F24, beyond the F16 of the named keys; 0x7B is 11 past the start and
    // gives XK_F12.
    if (code >= 0x70 && code <= 0x87) return XK_F1 + static_cast<std::uint32_t>(code - 0x70);
    // Built once, on the first call that gets past the ranges above. The modifier codes without a
    // side (0x10 to 0x12) share the left key with 0xA0, 0xA2 and 0xA4. The punctuation from 0xBA
    // on follows the US layout.
    static const std::map<int, std::uint32_t> kCodes = {
        {0x03, XK_Break},       {0x08, XK_BackSpace},   {0x09, XK_Tab},
        {0x0C, XK_KP_Begin},    {0x0D, XK_Return},      {0x10, XK_Shift_L},
        {0x11, XK_Control_L},   {0x12, XK_Alt_L},       {0x13, XK_Pause},
        {0x14, XK_Caps_Lock},   {0x1B, XK_Escape},      {0x20, XK_space},
        {0x21, XK_Prior},       {0x22, XK_Next},        {0x23, XK_End},
        {0x24, XK_Home},        {0x25, XK_Left},        {0x26, XK_Up},
        {0x27, XK_Right},       {0x28, XK_Down},        {0x29, XK_Select},
        {0x2A, XK_Print},       {0x2B, XK_Execute},     {0x2C, XK_Print},
        {0x2D, XK_Insert},      {0x2E, XK_Delete},      {0x2F, XK_Help},
        {0x5B, XK_Super_L},     {0x5C, XK_Super_R},     {0x5D, XK_Menu},
        {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},      {0x6C, XK_KP_Separator},
        {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},  {0x6F, XK_KP_Divide},
        {0x90, XK_Num_Lock},    {0x91, XK_Scroll_Lock}, {0xA0, XK_Shift_L},
        {0xA1, XK_Shift_R},     {0xA2, XK_Control_L},   {0xA3, XK_Control_R},
        {0xA4, XK_Alt_L},       {0xA5, XK_Alt_R},       {0xBA, XK_semicolon},
        {0xBB, XK_equal},       {0xBC, XK_comma},       {0xBD, XK_minus},
        {0xBE, XK_period},      {0xBF, XK_slash},       {0xC0, XK_grave},
        {0xDB, XK_bracketleft}, {0xDC, XK_backslash},   {0xDD, XK_bracketright},
        {0xDE, XK_apostrophe},
    };
    auto it = kCodes.find(code);
    if (it == kCodes.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> keysymOfControlCharacter(char32_t character) {
    switch (character) {
        case U'\b':
            return XK_BackSpace;
        case U'\t':
            return XK_Tab;
        // Either line end is a Return, so a CR LF pair passed in one character at a time yields
        // two.
        case U'\n':
        case U'\r':
            return XK_Return;
        case 0x1B:
            return XK_Escape;
        case 0x7F:
            return XK_Delete;
        default:
            return std::nullopt;
    }
}

}  // namespace zelvaret::x11
