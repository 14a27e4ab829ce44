/*
 * Checks the conversion between X keysyms and Unicode characters in both directions, and the
 * keysyms given for virtual key codes and named keys. Several keysyms can type one character, so
 * the two directions are tested with separate tables; only the way from character to keysym and
 * back must always return its start.
 */
#include <gtest/gtest.h>

#include "platform/x11/KeyKeysyms.h"
#include "platform/x11/KeysymUnicode.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {
namespace {

// A character of 0 stands for a keysym that types nothing.
struct Pair {
    std::uint32_t keysym;
    char32_t character;
};

TEST(KeysymUnicodeTest, KeysymsTypeTheirCharacters) {
    const Pair cases[] = {
        {XK_a, U'a'},
        {XK_asciitilde, U'~'},
        {XK_eacute, U'é'},
        {XK_Eacute, U'É'},
        {XK_ssharp, U'ß'},
        {XK_Cyrillic_ya, U'я'},
        {XK_Cyrillic_IO, U'Ё'},
        {XK_EuroSign, U'€'},
        {0xaa9 /* emdash */, U'—'},
        {0x1002713, U'✓'},
        {XK_F5, 0},
        {XK_dead_circumflex, 0},
        {XK_KP_5, 0},
        {XK_Shift_L, 0},
    };
    // 0x1002713 is the direct form, 0x1000000 plus the code point U+2713.
    for (const Pair& c : cases) {
        EXPECT_EQ(keysymToUnicode(c.keysym), c.character) << std::hex << c.keysym;
    }
}

TEST(KeysymUnicodeTest, CharactersGetTheKeysymsLayoutsUse) {
    // Layouts put the traditional keysyms on their keys (the Russian layout
    // has Cyrillic_ya, not U+044F), so those are preferred when binding.
    const Pair cases[] = {
        {'A', U'A'},
        {0xe9, U'é'},
        {XK_Cyrillic_ya, U'я'},
        {XK_EuroSign, U'€'},
        {0xaf3 /* checkmark */, U'✓'},
        {0x1010394, U'𐎔'},
    };
    // The check mark gets 0xaf3 here, although 0x1002713 types it too. U+10394 is expected in the
    // direct form, 0x1010394.
    for (const Pair& c : cases) {
        EXPECT_EQ(unicodeToKeysym(c.character), c.keysym)
            << static_cast<std::uint32_t>(c.character);
    }
}

TEST(KeysymUnicodeTest, DeadKeysTypeNothingAndTheirCharactersAreBoundAsCharacters) {
    // A dead key only changes the next key: a layout that has "^" only as
    // dead_circumflex lacks the character, which is bound as asciicircum.
    for (std::uint32_t keysym = XK_dead_grave; keysym <= 0xfe93; ++keysym) {
        // The loop includes its upper end, so it covers 68 codes, 0xfe50 to 0xfe93.
        EXPECT_EQ(keysymToUnicode(keysym), 0u) << std::hex << keysym;
    }
    const Pair cases[] = {
        {XK_asciicircum, U'^'}, {XK_grave, U'`'},       {XK_acute, U'´'},    {XK_diaeresis, U'¨'},
        {XK_asciitilde, U'~'},  {XK_cedilla, U'¸'},     {XK_ogonek, U'˛'},   {XK_breve, U'˘'},
        {XK_caron, U'ˇ'},       {XK_doubleacute, U'˝'}, {XK_abovedot, U'˙'}, {XK_macron, U'¯'},
        {XK_apostrophe, U'\''}, {XK_quotedbl, U'"'},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(unicodeToKeysym(c.character), c.keysym)
            << static_cast<std::uint32_t>(c.character);
        EXPECT_EQ(keysymToUnicode(c.keysym), c.character) << std::hex << c.keysym;
    }
}

TEST(KeysymUnicodeTest, EveryCharacterSurvivesTheRoundTrip) {
    for (char32_t c :
         {U' ', U'~', U'¡', U'ÿ', U'Ā', U'Ω', U'ж', U'א', U'ก', U'€', U'→', U'中', U'😀'}) {
        // The opposite round trip need not hold: 0x1002713 gives the check mark, which comes back
        // as 0xaf3.
        EXPECT_EQ(keysymToUnicode(unicodeToKeysym(c)), c) << static_cast<std::uint32_t>(c);
    }
}

TEST(KeysymUnicodeTest, VirtualKeyCodesNameTheirKeys) {
    EXPECT_EQ(keysymOfVirtualCode(12), XK_KP_Begin);
    EXPECT_EQ(keysymOfVirtualCode(13), XK_Return);
    // Code 65 is the capital A in ASCII, yet the unshifted keysym is expected.
    EXPECT_EQ(keysymOfVirtualCode(65), XK_a);
    EXPECT_EQ(keysymOfVirtualCode(0x70), XK_F1);
    EXPECT_EQ(keysymOfVirtualCode(0x65), XK_KP_5);
    // A code without a key gives an empty optional, not a keysym of 0.
    EXPECT_EQ(keysymOfVirtualCode(0xFF), std::nullopt);
    EXPECT_EQ(keysymOfNamedKey(NamedKey::Clear), XK_KP_Begin);
    EXPECT_EQ(keysymOfNamedKey(NamedKey::F16), XK_F16);
    EXPECT_EQ(keysymOfNamedKey(NamedKey::PageDown), XK_Next);
}

}  // namespace
}  // namespace zelvaret::x11
