#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "core/LineSplit.h"
#include "core/TextCodec.h"
#include "core/TextScan.h"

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
}

// The encoding is decided line by line: a line that is valid UTF-8 is UTF-8
// (so one Windows-1252 line never double-encodes the rest of the file), any
// other line is Windows-1252, whatever its line end.
TEST(TextCodec, EachLineIsUtf8OrWindows1252OnItsOwn) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8 line, then a Windows-1252 line", "caf\xC3\xA9\r\n\xA4", "caf\xC3\xA9\r\n\xC2\xA4"},
        {"Windows-1252 line between UTF-8 lines", "\xC3\xA9\n/home/Andr\xE9\n\xE2\x82\xAC\r",
         "\xC3\xA9\n/home/Andr\xC3\xA9\n\xE2\x82\xAC\r"},
        {"a line mixing both is Windows-1252 whole", "\xC3\xA9 \xE9\r\nok",
         "\xC3\x83\xC2\xA9 \xC3\xA9\r\nok"},
        {"a UTF-8 sequence cut by a line end", "\xC3\r\n\xA9", "\xC3\x83\r\n\xC2\xA9"},
        {"byte order mark, then a Windows-1252 line", "\xEF\xBB\xBF\xC3\xA9\r\n\xE9",
         "\xC3\xA9\r\n\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText decoded = decodeFileText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, SourceEncoding::Windows1252);
    }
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

// Long texts are decoded a word at a time into a buffer sized for the worst
// case; they must give what decoding each byte alone gives, whatever the
// mix and wherever the high bytes fall.
TEST(TextCodec, Windows1252TextDecodesAsItsBytesOneByOne) {
    std::mt19937 random(1252);
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 100, 'a');
        const unsigned highShare = round % 4;  // none, some, most, all
        for (char& ch : text)
            if (random() % 3 < highShare) ch = static_cast<char>(0x80 + random() % 128);
        std::string expected;
        for (char ch : text) expected += decodeWindows1252(std::string_view(&ch, 1));
        ASSERT_EQ(decodeWindows1252(text), expected) << ::testing::PrintToString(text);
    }
}

TEST(TextCodec, Utf8IsKeptAndItsByteOrderMarkDropped) {
    const DecodedText plain = decodeFileText("\xC2\xA4 ok");
    EXPECT_EQ(plain.encoding, SourceEncoding::Utf8);
    EXPECT_FALSE(plain.hadBom);
    EXPECT_EQ(plain.text, "\xC2\xA4 ok");

    const DecodedText marked = decodeFileText("\xEF\xBB\xBF[zelvaret]");
    EXPECT_TRUE(marked.hadBom);
    EXPECT_EQ(marked.text, "[zelvaret]");
    // Only one mark is dropped: a second is the text's own U+FEFF.
    const DecodedText twice = decodeFileText("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n\xE9");
    EXPECT_TRUE(twice.hadBom);
    EXPECT_EQ(twice.text, "\xEF\xBB\xBFx\r\n\xC3\xA9");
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

// A plain character-by-character splitter, to hold the block-wise reader
// and counter against.
std::vector<std::string> simpleSplit(std::string_view text) {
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
}

std::vector<std::string> readerLines(std::string_view text) {
    LineReader reader(text);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    return lines;
}

std::vector<std::string> visitedLines(std::string_view text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::size_t start, std::size_t size) {
        lines.emplace_back(text.substr(start, size));
    });
    return lines;
}

// The scan of a text fed to it in parts of partSize bytes, as a read gives them.
TextScan scanInParts(std::string_view text, std::size_t partSize) {
    TextScan scan;
    for (std::size_t end = partSize; end < text.size(); end += partSize)
        scan.add(text.substr(0, end));
    scan.finish(text);
    return scan;
}

// The splitter, the counter and the scan in parts against the plain splitter.
void expectLinesOf(const std::string& text, const std::string& where) {
    const std::vector<std::string> expected = simpleSplit(text);
    ASSERT_EQ(readerLines(text), expected) << where;
    ASSERT_EQ(visitedLines(text), expected) << where;
    ASSERT_EQ(lineCount(text), expected.size()) << where;
    for (const std::size_t part : {1, 2, 3, 5, 17, 64, 1000})
        ASSERT_EQ(scanInParts(text, part).lines(), expected.size())
            << where << ", parts of " << part;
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
        EXPECT_EQ(readerLines(c.text), c.lines) << c.name;
        EXPECT_EQ(visitedLines(c.text), c.lines) << c.name;
        EXPECT_EQ(lineCount(c.text), c.lines.size()) << c.name;
        EXPECT_EQ(scanInParts(c.text, 1).lines(), c.lines.size()) << c.name;
    }

    LineReader reader("a\r\nb\nc\rd");
    std::string_view line, ending;
    std::vector<std::string> endings;
    while (reader.next(line, ending)) endings.emplace_back(ending);
    EXPECT_EQ(endings, (std::vector<std::string>{"\r\n", "\n", "\r", ""}));
}

// The reader looks for line ends a block of 64 bytes at a time and the
// counter sixteen bytes at a time: every kind of line end, at every offset
// across the first blocks, is where a CR LF can straddle two of them.
TEST(TextCodec, LineEndsAtEveryOffsetAcrossBlockBoundaries) {
    for (const std::string_view end : {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n"}) {
        for (std::size_t offset = 0; offset < 200; ++offset) {
            for (const std::string_view last : {"", "b"}) {
                const std::string text = std::string(offset, 'a') + std::string(end) + "b" +
                                         std::string(end) + std::string(last);
                expectLinesOf(text, "offset " + std::to_string(offset));
            }
        }
    }
}

TEST(TextCodec, LineSplittersAndCountersAgreeWithASimpleSplitterOnRandomTexts) {
    std::mt19937 random(30);
    const char alphabet[] = {'a', 'b', '\xC2', '\xA4', '\r', '\n'};
    // Short texts with many line ends, and long ones past the counter's
    // periodic summing (255 steps of sixteen bytes).
    for (int round = 0; round < 300; ++round) {
        const std::size_t size = round < 250 ? random() % 300 : 4000 + random() % 9000;
        std::string text(size, ' ');
        for (char& ch : text) ch = alphabet[random() % (random() % 3 == 0 ? 6 : 4)];
        expectLinesOf(text, "round " + std::to_string(round));
    }
    // A text of line ends only, more than 255 of them in one counter lane.
    const std::string ends(20000, '\n');
    EXPECT_EQ(lineCount(ends), ends.size());
    EXPECT_EQ(readerLines(ends).size(), ends.size());
    EXPECT_EQ(visitedLines(ends).size(), ends.size());
}

// A reference for the validity check, written the other way round: decode
// each sequence to its code point, then reject what is not a character.
bool referenceIsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = lead < 0x80         ? 1
                             : lead >> 5 == 0x6  ? 2
                             : lead >> 4 == 0xE  ? 3
                             : lead >> 3 == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The check skips ASCII 32 and 8 bytes at a time: each sequence, valid or
// not, is tried at every offset across those blocks, with ASCII before and
// after it, so that it ends a word, straddles a block or ends the text.
TEST(TextCodec, ValidityAtEveryAlignmentAgreesWithAReferenceDecoder) {
    const std::string_view sequences[] = {
        "\xC2\xA4",          // two bytes
        "\xE2\x82\xAC",      // three bytes
        "\xF0\x9F\x98\x80",  // four bytes
        "\xF4\x8F\xBF\xBF",  // U+10FFFF, the last character
        "\xED\x9F\xBF",      // U+D7FF, just below the surrogates
        "\xEE\x80\x80",      // U+E000, just above them
        "\x80",              // a lone continuation byte
        "\xBF",              // another
        "\xA4",              // Windows-1252 currency sign
        "\xC0\xAF",          // overlong two bytes
        "\xC1\xBF",          // overlong two bytes
        "\xE0\x80\xAF",      // overlong three bytes
        "\xE0\x9F\xBF",      // overlong three bytes, the largest
        "\xF0\x80\x80\xAF",  // overlong four bytes
        "\xF0\x8F\xBF\xBF",  // overlong four bytes, the largest
        "\xED\xA0\x80",      // surrogate
        "\xED\xBF\xBF",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // a lead byte that never begins a character
        "\xFF",              // never in UTF-8
        "\xE2\x82",          // a sequence cut short
        "\xF0\x9F\x98",      // a sequence cut short
        "\xC3"
        "A",             // a lead byte followed by ASCII
        "\xC3\xA9\xC3",  // a good sequence, then a cut one
    };
    for (const std::string_view sequence : sequences) {
        for (std::size_t offset = 0; offset < 72; ++offset) {
            for (const std::size_t after : {0, 1, 5, 40}) {
                const std::string text =
                    std::string(offset, 'a') + std::string(sequence) + std::string(after, 'b');
                const bool expected = referenceIsValidUtf8(text);
                ASSERT_EQ(isValidUtf8(text), expected)
                    << testing::PrintToString(std::string(sequence)) << " at offset " << offset
                    << ", " << after << " bytes after";
                // Read in parts, the sequence straddles a part's end too.
                for (const std::size_t part : {1, 3, 7})
                    ASSERT_EQ(scanInParts(text, part).validUtf8(), expected)
                        << testing::PrintToString(std::string(sequence)) << " at offset " << offset
                        << ", parts of " << part;
            }
        }
    }
}

TEST(TextCodec, ValidityOfRandomTextsAgreesWithAReferenceDecoder) {
    std::mt19937 random(1252);
    // Mostly ASCII with the bytes that begin and continue sequences, so
    // that valid and invalid texts both occur often.
    const unsigned char alphabet[] = {'a',  'b',  'c',  'd',  0x80, 0x9F, 0xA0, 0xBF,
                                      0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5};
    int valid = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 120, 'a');
        const bool sparse = round % 2 == 0;
        for (char& ch : text)
            if (!sparse || random() % 16 == 0) ch = static_cast<char>(alphabet[random() % 16]);
        const bool expected = referenceIsValidUtf8(text);
        valid += expected;
        ASSERT_EQ(isValidUtf8(text), expected) << testing::PrintToString(text);
        ASSERT_EQ(scanInParts(text, 1 + random() % 40).validUtf8(), expected)
            << testing::PrintToString(text);
    }
    EXPECT_GT(valid, 100);  // the texts are not all invalid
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
