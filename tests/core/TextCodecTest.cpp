#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "core/TextCodec.h"

namespace zelvaret {
namespace {

TEST(TextCodec, ValidUtf8IsStrict) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "Event.dat", true},
        {"two, three and four bytes", "\xC2\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"long ascii run then a two byte char", std::string(40, 'a') + "\xC3\xA9", true},
        {"lone 1252 currency sign",
         "a\xA4"
         "b",
         false},
        {"lone continuation byte", "\x80", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"sequence cut at the end", "abc\xE2\x82", false},
        {"lead byte followed by ascii",
         "\xC3"
         "A",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(TextCodec, FilesOfTheWindowsProgramReadAsWindows1252) {
    // A Multi list with 0xA4 separators, written in the Windows code page.
    const DecodedText list = decodeFileText(
        "<ML>1\xA4"
        "2\xA4"
        "3");
    EXPECT_EQ(list.encoding, SourceEncoding::Windows1252);
    EXPECT_EQ(list.text,
              "<ML>1\xC2\xA4"
              "2\xC2\xA4"
              "3");

    EXPECT_EQ(decodeFileText("\x80 \x9F \xE9").text, "\xE2\x82\xAC \xC5\xB8 \xC3\xA9");

    // One invalid byte makes the whole file Windows-1252, never line by line.
    const DecodedText mixed = decodeFileText("caf\xC3\xA9\r\n\xA4");
    EXPECT_EQ(mixed.text, "caf\xC3\x83\xC2\xA9\r\n\xC2\xA4");
}

TEST(TextCodec, EveryWindows1252ByteHasItsOwnCharacter) {
    std::set<std::string> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string decoded = decodeWindows1252(std::string(1, static_cast<char>(byte)));
        EXPECT_TRUE(isValidUtf8(decoded)) << byte;
        EXPECT_TRUE(seen.insert(decoded).second) << "byte " << byte << " shares its character";
    }
    EXPECT_EQ(decodeWindows1252("\x81\x8D\x8F\x90\x9D"),
              "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(TextCodec, Utf8IsKeptAndItsByteOrderMarkDropped) {
    const DecodedText plain = decodeFileText("\xC2\xA4 ok");
    EXPECT_EQ(plain.encoding, SourceEncoding::Utf8);
    EXPECT_FALSE(plain.hadBom);
    EXPECT_EQ(plain.text, "\xC2\xA4 ok");

    const DecodedText marked = decodeFileText("\xEF\xBB\xBF[zelvaret]");
    EXPECT_TRUE(marked.hadBom);
    EXPECT_EQ(marked.text, "[zelvaret]");
}

TEST(TextCodec, Utf16WithByteOrderMarkIsRead) {
    using namespace std::string_literals;
    const DecodedText little = decodeFileText("\xFF\xFE[\0z\0]\0\r\0\n\0\xA4\0\xAC\x20"s);
    EXPECT_EQ(little.encoding, SourceEncoding::Utf16);
    EXPECT_EQ(little.text, "[z]\r\n\xC2\xA4\xE2\x82\xAC");
    // Big endian, a surrogate pair (U+1F600), an unpaired surrogate, an odd byte.
    const DecodedText big = decodeFileText("\xFE\xFF\0a\xD8\x3D\xDE\x00\xDC\x00\0b\x01"s);
    EXPECT_EQ(big.text,
              "a\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(TextCodec, LinesEndAtCrLfLfOrLoneCr) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty text", "", {}},
        {"one line without an end", "a", {"a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"empty lines", "\r\n\n\r", {"", "", ""}},
        {"LF then CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"no empty line after the last end", "a\r\n\r\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        LineReader reader(c.text);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.next(line)) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
    }

    LineReader reader("a\r\nb\nc\rd");
    std::string_view line, ending;
    std::vector<std::string> endings;
    while (reader.next(line, ending)) endings.emplace_back(ending);
    EXPECT_EQ(endings, (std::vector<std::string>{"\r\n", "\n", "\r", ""}));
}

// The reader tests eight bytes at a time; a plain character-by-character
// splitter must agree with it on texts where line ends fall at every offset.
TEST(TextCodec, LineReaderAgreesWithASimpleSplitterAtEveryOffset) {
    const auto simpleSplit = [](std::string_view text) {
        std::vector<std::string> lines;
        std::string current;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n') {
                current += text[i];
                continue;
            }
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(current);
            current.clear();
        }
        if (!current.empty()) lines.push_back(current);
        return lines;
    };
    std::mt19937 random(30);
    const char alphabet[] = {'a', 'b', '\xC2', '\xA4', '\r', '\n'};
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 100, ' ');
        for (char& ch : text) ch = alphabet[random() % (random() % 3 == 0 ? 6 : 4)];
        LineReader reader(text);
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.next(line)) lines.emplace_back(line);
        ASSERT_EQ(lines, simpleSplit(text)) << "round " << round;
    }
}

TEST(TextCodec, CutsAndComparesByCharacterNotByte) {
    EXPECT_EQ(firstCharacters("a\xC2\xA4"
                              "b",
                              2),
              "a\xC2\xA4");
    EXPECT_EQ(firstCharacters("abc", 5), "abc");
    EXPECT_EQ(characterCount("a\xC2\xA4\xE2\x82\xAC"), 3u);

    EXPECT_EQ(upperCaseForCompare("my event.dat"), "MY EVENT.DAT");
    EXPECT_EQ(upperCaseForCompare("f\xC3\xA9te \xC3\xBF \xC3\xB7"),
              "F\xC3\x89TE \xC5\xB8 \xC3\xB7");
    EXPECT_EQ(upperCaseForCompare("\xE2\x82\xAC"), "\xE2\x82\xAC");
    // The small letters of Windows-1252 outside Latin-1: š œ ž.
    EXPECT_EQ(upperCaseForCompare("\xC5\xA1\xC5\x93\xC5\xBE"), "\xC5\xA0\xC5\x92\xC5\xBD");
}

}  // namespace
}  // namespace zelvaret
