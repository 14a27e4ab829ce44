/*
 * Checks how text in the key notation becomes key events, and how unreadable text is refused.
 * Readable texts are parsed and then written back in a compact form, so a wrong row shows up as
 * two short strings that can be compared by eye. Refused texts go through both parseKeyNotation
 * and findKeyNotationFault, which must give the same reason. The last test builds long or deeply
 * nested texts around the two limits and compares only the number of events, since writing them
 * out would be useless.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/KeyNotation.h"

namespace zelvaret {
namespace {

// A compact writing of key events for the table: "a" taps a character,
// "<Enter>" taps a named key, "#12" taps a key code, "+Shift" / "-Shift"
// press and release a modifier; events are separated by single spaces.
std::string describe(const KeySequence& keys) {
    // Indexed by the numeric value of the named key, so the order must follow that enumeration
    // exactly. A key added in the middle there needs its name at the same place here, or the later
    // names shift.
    static const char* const kNames[] = {
        "Shift",  "Control", "Alt",         "Enter",    "Tab",     "Escape",     "Backspace",
        "Delete", "Insert",  "Home",        "End",      "PageUp",  "PageDown",   "Up",
        "Down",   "Left",    "Right",       "CapsLock", "NumLock", "ScrollLock", "Break",
        "Clear",  "Help",    "PrintScreen", "F1",       "F2",      "F3",         "F4",
        "F5",     "F6",      "F7",          "F8",       "F9",      "F10",        "F11",
        "F12",    "F13",     "F14",         "F15",      "F16",
    };
    std::string out;
    for (const auto& event : keys) {
        // The space goes before an event, not after it, so an empty sequence gives an empty
        // string; the rows for "" and "{BS 0}" rely on that.
        if (!out.empty()) out += ' ';
        if (event.action == KeyEvent::Action::Press) out += '+';
        if (event.action == KeyEvent::Action::Release) out += '-';
        switch (event.key.kind) {
            case Key::Kind::Character:
                // Only ASCII fits in one char unchanged. Other characters are written as their
                // code point in decimal, so é, which is 0xE9, reads "U+233".
                if (event.key.character < 0x80) {
                    out += static_cast<char>(event.key.character);
                } else {
                    out += "U+" + std::to_string(static_cast<unsigned>(event.key.character));
                }
                break;
            case Key::Kind::Named: {
                std::string name = kNames[static_cast<int>(event.key.named)];
                // Only a tapped name gets angle brackets. That keeps "<Enter>" apart from
                // "+Shift", where the sign has already been written.
                out += event.action == KeyEvent::Action::Tap ? "<" + name + ">" : name;
                break;
            }
            case Key::Kind::VirtualCode:
                out += "#" + std::to_string(event.key.virtualCode);
                break;
        }
    }
    return out;
}

// One readable text and the exact string that describe must make of its events.
struct GoodCase {
    const char* text;
    const char* keys;
};

TEST(KeyNotation, ReadsTheNotation) {
    // A modifier covers just the next key or group: "%FS" releases Alt before S, while "+(ab)c"
    // holds Shift over a and b. Nested modifiers are released in reverse order, so in "^+a"
    // Control goes down first and comes up last. In the row "A1 " the expected text ends in two
    // spaces, the separator and the typed space itself.
    const GoodCase cases[] = {
        {"", ""},
        {"ab", "a b"},
        {"A1 ", "A 1  "},
        {"~", "<Enter>"},
        {"x~~", "x <Enter> <Enter>"},
        {"+a", "+Shift a -Shift"},
        {"^c", "+Control c -Control"},
        {"%FS", "+Alt F -Alt S"},
        {"^+a", "+Control +Shift a -Shift -Control"},
        {"+(ab)c", "+Shift a b -Shift c"},
        {"(ab)", "a b"},
        {"%(f(s))", "+Alt f s -Alt"},
        {"+~", "+Shift <Enter> -Shift"},
        {"{ENTER}{TAB}{ESC}{BS}{DEL}{INSERT}",
         "<Enter> <Tab> <Escape> <Backspace> <Delete> <Insert>"},
        {"{HOME}{END}{PGUP}{PGDN}", "<Home> <End> <PageUp> <PageDown>"},
        {"{UP}{DOWN}{LEFT}{RIGHT}{CAPSLOCK}", "<Up> <Down> <Left> <Right> <CapsLock>"},
        {"{F1}{F12}{F13}{F16}", "<F1> <F12> <F13> <F16>"},
        {"{BREAK}{CLEAR}{HELP}{NUMLOCK}{SCROLLLOCK}{PRTSC}",
         "<Break> <Clear> <Help> <NumLock> <ScrollLock> <PrintScreen>"},
        {"{BKSP}{BACKSPACE}{INS}{DELETE}{ESCAPE}",
         "<Backspace> <Backspace> <Insert> <Delete> <Escape>"},
        {"{Down 3}", "<Down> <Down> <Down>"},
        {"{down}{eNtEr}", "<Down> <Enter>"},
        {"{BS 0}", ""},
        {"{a 3}", "a a a"},
        {"+{LEFT 2}", "+Shift <Left> <Left> -Shift"},
        {"{12}", "#12"},
        {"{12 2}", "#12 #12"},
        // A number in braces is a key code whatever its length: {8} and {9}
        // are Backspace and Tab, not the digits.
        {"{5}", "#5"},
        {"{8}{9}", "#8 #9"},
        {"{9 2}", "#9 #9"},
        {"{012}", "#12"},
        {"{ }", " "},
        {"{+}{^}{%}{~}", "+ ^ % ~"},
        {"{(}{)}{[}{]}", "( ) [ ]"},
        {"{{}{}}", "{ }"},
        {"{} 2}", "} }"},
        {"[x]", "[ x ]"},
        {"\xC3\xA9{\xC3\xA9}", "U+233 U+233"},
        {"&FO", "& F O"},
    };
    for (const auto& c : cases) {
        // The value is read only after ok() has held; the assertion leaves the test at the first
        // text that is refused.
        auto result = parseKeyNotation(c.text);
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.error().description;
        EXPECT_EQ(describe(result.value()), c.keys) << c.text;
    }
}

TEST(KeyNotation, RefusesWhatItCannotRead) {
    // The two NOVERIFY texts are refused because the notation does not know them as key names; the
    // sender has to take such markers out before it parses keys. "{DOWN 10000}" is one past the
    // largest repeat count used elsewhere here, 9999. "\xC3" opens a two-byte UTF-8 character that
    // never finishes, and "\xFF" cannot occur in UTF-8.
    const char* const cases[] = {
        "(ab",         "ab)",          "+(a",      "{ENTER", "a}",       "{}",      "{}abc",
        "{NOVERIFYW}", "{novERIFYp}",  "{F17}",    "{F0}",   "{DOWN x}", "{DOWN }", "{ENTER 1 2}",
        "+",           "a^",           "+()",      "(+)",    "()",       "{00}",    "{0}",
        "{256}",       "{DOWN 10000}", "{NOSUCH}", "\xC3",   "\xFF",     "{\xC3}",
    };
    for (const char* text : cases) {
        auto result = parseKeyNotation(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error().number, kKeystrokesNotAccepted) << text;
        EXPECT_FALSE(result.error().description.empty()) << text;
    }
}

// Where the parser says a text goes wrong: the unit it refuses, and the
// same reason that parseKeyNotation gives.
TEST(KeyNotation, NamesTheUnitItRefuses) {
    struct Case {
        const char* text;
        std::size_t offset;
        const char* reason;
    };
    // Offsets count bytes, not characters: in "\xC3\xA9{NOSUCH}" the é takes two bytes, so the
    // brace is at 2. An unclosed group is reported at its opening parenthesis. In "a(b(c)" the
    // only ")" closes the inner group, which leaves the outer one at 1 as the fault. With several
    // dangling modifiers, as in "x+^", the first one is named.
    const Case cases[] = {
        {"ab(cd", 2, "a \"(\" without its \")\""},
        {"a(b(c)", 1, "a \"(\" without its \")\""},
        {"abc)", 3, "a \")\" without its \"(\""},
        {"x+^", 1, "a modifier with no key after it"},
        {"(a+)", 2, "a modifier with no key after it"},
        {"a()", 1, "a group with no keys"},
        {"ab}", 2, "a \"}\" without its \"{\""},
        {"ab{ENTER", 2, "a \"{\" without its \"}\""},
        {"a{}", 1, "empty braces"},
        {"abc{DOWN x}", 3, "a repeat count that is not a number"},
        {"~{256}", 1, "a key code out of range"},
        {"\xC3\xA9{NOSUCH}", 2, "an unknown key name {NOSUCH}"},
        {"ab\xFF", 2, "text that is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<KeyNotationFault> fault = findKeyNotationFault(c.text);
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->offset, c.offset);
        EXPECT_EQ(fault->reason, c.reason);
        auto parsed = parseKeyNotation(c.text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().description, fault->reason);
    }
    // A readable text that mixes modifiers, a repeat, a group and a special character yields no
    // fault at all.
    EXPECT_FALSE(findKeyNotationFault("%fs{DOWN 3}+(ab)~").has_value());
}

// Joins the given number of copies of a piece, so repeated("ab", 2) gives "abab".
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Puts the inner text inside that many pairs of parentheses: nested(2, "a") gives "((a))".
std::string nested(std::size_t depth, std::string_view inner) {
    return std::string(depth, '(') + std::string(inner) + std::string(depth, ')');
}

// Groups nest up to the limit, and a text types up to the limit of key
// events; one past either is refused like any text the notation cannot read,
// however far past it lies (a stack overflow or gigabytes of events
// otherwise).
TEST(KeyNotation, TextsPastTheLimitsAreRefused) {
    // Ten repeats of 9999 make 99,990 events and the last piece adds what is left to reach the
    // limit exactly. This works only while that remainder is a repeat count the braces accept, so
    // a changed kMaxKeyEvents may need another number of full pieces.
    const std::string atEventLimit =
        repeated("{a 9999}", 10) + "{a " + std::to_string(kMaxKeyEvents - 99990) + "}";
    // Each "+" costs two events, a press and a release, and the "a" costs one. With an even limit
    // the total is one below it: for a limit of 10, four signs and the key make 9 events. Two more
    // signs add four events and pass the limit.
    const std::string modifiersAtLimit = std::string(kMaxKeyEvents / 2 - 1, '+') + "a";
    struct Case {
        std::string name;
        std::string text;
        std::size_t events;  // 0: refused
    };
    // The row with 5 events counts Shift down, Control down, a, Control up and Shift up; the
    // parentheses themselves cost nothing. In the last row eleven repeats of 9999 make 109,989
    // events before the two for Shift are added.
    const Case cases[] = {
        {"groups at the depth limit", nested(kMaxGroupDepth, "a"), 1},
        {"modifiers on groups at the depth limit", "+" + nested(kMaxGroupDepth, "^a"), 5},
        {"one group deeper", nested(kMaxGroupDepth + 1, "a"), 0},
        {"200,000 open groups", std::string(200'000, '('), 0},
        {"200,000 nested groups", nested(200'000, "a"), 0},
        {"key events at the limit", atEventLimit, kMaxKeyEvents},
        {"one key event more", atEventLimit + "a", 0},
        {"a repeat past the limit", repeated("{a 9999}", 20'000), 0},
        {"modifiers at the limit", modifiersAtLimit, kMaxKeyEvents - 1},
        {"modifiers past the limit", "++" + modifiersAtLimit, 0},
        {"modifiers on a group past the limit", "+(" + repeated("{b 9999}", 10) + "{b 9999})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = parseKeyNotation(c.text);
        // Zero stands for a refusal, so a text that is readable but types nothing cannot be a row
        // in this table.
        if (c.events == 0) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().number, kKeystrokesNotAccepted);
        } else {
            ASSERT_TRUE(result.ok()) << result.error().description;
            EXPECT_EQ(result.value().size(), c.events);
        }
    }
}

}  // namespace
}  // namespace zelvaret
