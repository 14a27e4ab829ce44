#include <gtest/gtest.h>

#include <string>

#include "password/Scrambler.h"

namespace zelvaret {
namespace {

// Fixed phrases of 31 letters, as a key file holds them.
constexpr std::string_view kAlphabetPhrase = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
constexpr std::string_view kMixedPhrase = "qZxWvUtSrQpOnMlKjIhGfEdCbAzyxwv";

bool hasControlOrLineBreak(std::string_view line) {
    for (char c : line) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return true;
    }
    return false;
}

// The bytes the original program wrote: entry code plus key code, position by position.
TEST(Scrambler, WindowsCodePageEntriesGiveTheOriginalBytes) {
    struct Case {
        const char* entry;  // UTF-8
        std::string_view phrase;
        std::string expected;
    };
    const Case cases[] = {
        {"False", kAlphabetPhrase, "\x87\xA3\xAF\xB7\xAA"},
        {"AlwFile", kAlphabetPhrase, "\x82\xAE\xBA\x8A\xAE\xB2\xAC"},
        {"8", kAlphabetPhrase, "\x79"},
        {"\xE2\x82\xAC"
         "5",
         kAlphabetPhrase, "\xC1\x77"},  // € is 0x80 in Windows-1252
        {"True", kMixedPhrase,
         std::string{char(84 + 113), char(114 + 90), char(117 + 120), char(101 + 87)}},
        {"", kMixedPhrase, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scrambleEntry(c.entry, c.phrase), c.expected) << c.entry;
        EXPECT_EQ(unscrambleLine(c.expected, c.phrase), c.entry) << c.entry;
    }
}

std::size_t characterCountOf(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(Scrambler, EveryKindOfEntryRoundTripsWithoutControlCharacters) {
    // Plain: the original form, one byte per character. Encoded: "#" and
    // letters. Any: the form depends on the phrase's letters.
    enum class Form { Plain, Encoded, Any };
    struct Case {
        const char* name;
        std::string entry;
        Form form;
    };
    const Case cases[] = {
        {"empty", "", Form::Plain},
        {"restriction word", "DisRun", Form::Plain},
        {"password of 25 characters", "Aa1!Bb2@Cc3#Dd4$Ee5%Ff6^G", Form::Any},
        {"printable ASCII punctuation", " ~`{}|\\\"'<>?,./;:[]", Form::Any},
        {"31 characters", std::string(31, 'x'), Form::Plain},
        {"32 characters cycle the phrase", std::string(32, 'x'), Form::Encoded},
        {"Windows-1252 that fits", "\xE2\x82\xAC\xE2\x80\x9A", Form::Plain},      // "€‚"
        {"Latin-1 above the sum limit", "M\xC3\xBCller\xC3\xBF", Form::Encoded},  // "Müllerÿ"
        {"Cyrillic", "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", Form::Encoded},
        {"emoji", "pw\xF0\x9F\x94\x91", Form::Encoded},
        {"CJK", "\xE5\xAF\x86\xE7\xA0\x81", Form::Encoded},
        {"tab inside", "a\tb", Form::Plain},
        {"starts with the encoded mark", "#hash", Form::Plain},
        {"not valid UTF-8", "\xFF\xFE", Form::Encoded},
    };
    for (std::string_view phrase : {kAlphabetPhrase, kMixedPhrase}) {
        for (const auto& c : cases) {
            std::string line = scrambleEntry(c.entry, phrase);
            EXPECT_EQ(unscrambleLine(line, phrase), c.entry) << c.name << " / " << phrase;
            EXPECT_FALSE(hasControlOrLineBreak(line)) << c.name << " / " << phrase;
            bool encoded = !line.empty() && line.front() == '#';
            if (c.form == Form::Plain) {
                EXPECT_FALSE(encoded) << c.name << " / " << phrase;
                EXPECT_EQ(line.size(), characterCountOf(c.entry)) << c.name << " / " << phrase;
            }
            if (c.form == Form::Encoded) {
                EXPECT_TRUE(encoded) << c.name << " / " << phrase;
            }
        }
    }
}

// A sum that lands on DEL (0x7F) would put a control character into the
// file; such an entry takes the encoded form. The codes that Windows-1252
// leaves undefined stay as the original wrote them.
TEST(Scrambler, OnlySumsOnDelTakeTheEncodedForm) {
    struct Case {
        const char* why;
        std::string entry;
        std::string expectedLine;  // empty: the encoded form
    };
    const Case cases[] = {
        {"'>' (62) + 'A' (65) is DEL", ">", ""},
        {"'x' + 'A', then '=' (61) + 'B' (66) is DEL", "x=", ""},
        {"'@' (64) + 'A' (65) is 0x81, undefined but no control", "@", "\x81"},
        {"'O' (79) + 'A' (65) is 0x90", "O", "\x90"},
        {"'L' (76) + 'B' (66) is 0x8E", "xL", "\xB9\x8E"},
    };
    for (const auto& c : cases) {
        std::string line = scrambleEntry(c.entry, kAlphabetPhrase);
        if (c.expectedLine.empty()) {
            EXPECT_EQ(line.front(), '#') << c.why;
        } else {
            EXPECT_EQ(line, c.expectedLine) << c.why;
        }
        EXPECT_EQ(unscrambleLine(line, kAlphabetPhrase), c.entry) << c.why;
    }
}

TEST(Scrambler, AsciiEntriesChangeInEveryPosition) {
    for (std::string_view entry : {"True", "MySecret99", "AlwExit", "Zz Zz Zz"}) {
        std::string line = scrambleEntry(entry, kMixedPhrase);
        ASSERT_EQ(line.size(), entry.size());
        for (std::size_t i = 0; i < entry.size(); ++i) EXPECT_NE(line[i], entry[i]) << entry;
        EXPECT_EQ(line.find(entry), std::string::npos);
    }
    // An encoded line holds only letters after its mark, never the entry.
    std::string encoded = scrambleEntry(std::string(40, 's'), kMixedPhrase);
    EXPECT_EQ(encoded.find("sss"), std::string::npos);
}

TEST(Scrambler, DamagedEncodedLinesGiveAnEmptyEntry) {
    for (std::string_view line : {"#A", "#AZ", "#ab", "#A\xC0"}) {
        EXPECT_EQ(unscrambleLine(line, kAlphabetPhrase), "") << line;
    }
}

}  // namespace
}  // namespace zelvaret
