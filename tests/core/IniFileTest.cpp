/*
 * Checks the INI reader and writer on whole files held as byte strings, so no disk is touched. The
 * larger tests are tables: each case gives the bytes of a file, fromBytes parses them, and either
 * the value found or the bytes from toBytes are compared with the expected ones. Reading has to
 * cope with mixed case, quotes, several line ends and several encodings, while writing has to
 * leave alone the lines it has no reason to touch. The last tests join both directions and check
 * that written text reads back the same.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/IniFile.h"

namespace zelvaret {
namespace {

// One file and one key to look up in the section "zelvaret". The file is a std::string because the
// UTF-16 case contains NUL bytes, and the optional tells a missing key (nullopt) from a key that
// is present with an empty value ("").
struct ReadCase {
    const char* name;
    std::string file;
    std::string key;
    std::optional<std::string> expected;
};

// Only the first section of a name is searched, so B=3 in a second [zelvaret] is not found, and of
// two equal keys the first wins. The key ends at the first equals sign, so A=b=c gives b=c. One
// matching pair of quotes is removed, and blanks inside it stay. The UTF-16 case passes its length
// of 30 bytes, 2 for the mark and 2 for each of 14 characters, because the string would otherwise
// end at its first NUL.
TEST(IniFile, ReadsKeysAsThePrivateProfileFunctionsDo) {
    // Far beyond the 127 characters profileString returns: value() must hand back the whole line
    // uncut.
    const std::string longValue(10000, 'v');
    const ReadCase cases[] = {
        {"plain", "[zelvaret]\r\nCheckFreq=500\r\n", "CheckFreq", "500"},
        {"section and key in other case", "[ZelVaret]\r\nCHECKFREQ=5\r\n", "CheckFreq", "5"},
        {"spaces around key, equals and value", "[zelvaret]\r\n  CheckFreq \t=   500  \r\n",
         "CheckFreq", "500"},
        {"spaces inside the section brackets", "[ zelvaret ]\r\nA=1\r\n", "A", "1"},
        {"empty value is present", "[zelvaret]\r\nA=\r\n", "A", ""},
        {"double quotes are removed", "[zelvaret]\r\nA=\"  x  \"\r\n", "A", "  x  "},
        {"single quotes are removed", "[zelvaret]\r\nA='x'\r\n", "A", "x"},
        {"unmatched quote stays", "[zelvaret]\r\nA=\"x\r\n", "A", "\"x"},
        {"lone quote stays", "[zelvaret]\r\nA=\"\r\n", "A", "\""},
        {"only one pair is removed", "[zelvaret]\r\nA=\"\"x\"\"\r\n", "A", "\"x\""},
        {"equals sign inside the value", "[zelvaret]\r\nA=b=c\r\n", "A", "b=c"},
        {"comment line is no key", "[zelvaret]\r\n;A=1\r\n", "A", std::nullopt},
        {"line without equals is no key", "[zelvaret]\r\nA\r\n", "A", std::nullopt},
        {"key in another section", "[other]\r\nA=7\r\n[zelvaret]\r\nB=1\r\n", "A", std::nullopt},
        {"key before any section", "A=7\r\n[zelvaret]\r\n", "A", std::nullopt},
        {"the first of two sections counts", "[zelvaret]\r\nA=1\r\n[zelvaret]\r\nA=2\r\nB=3\r\n",
         "B", std::nullopt},
        {"the first of two keys counts", "[zelvaret]\r\nA=1\r\na=2\r\n", "A", "1"},
        {"section then other section then ours", "[x]\r\n[zelvaret]\r\nA=1\r\n[y]\r\nA=2\r\n", "A",
         "1"},
        {"blank lines and comments between", "\r\n; top\r\n[zelvaret]\r\n\r\n; about A\r\nA=1\r\n",
         "A", "1"},
        {"no line end at the end", "[zelvaret]\r\nA=1", "A", "1"},
        {"LF line ends", "[zelvaret]\nA=1\nB=2\n", "B", "2"},
        {"lone CR line ends", "[zelvaret]\rA=1\rB=2", "B", "2"},
        {"byte order mark", "\xEF\xBB\xBF[zelvaret]\r\nA=1\r\n", "A", "1"},
        {"Windows-1252 value", "[zelvaret]\r\nA=caf\xE9\r\n", "A", "caf\xC3\xA9"},
        {"UTF-16 file", std::string("\xFF\xFE[\0z\0e\0l\0v\0a\0r\0e\0t\0]\0\n\0A\0=\0\xE9\0", 30),
         "A", "\xC3\xA9"},
        {"very long line", "[zelvaret]\r\nA=" + longValue + "\r\n", "A", longValue},
        {"text after the closing bracket", "[zelvaret] ; main\r\nA=1\r\n", "A", "1"},
        {"empty file", "", "A", std::nullopt},
    };
    for (const auto& c : cases) {
        // The section is asked for in lower case throughout, so the [ZelVaret] case also proves
        // that section names match in any case.
        EXPECT_EQ(IniFile::fromBytes(c.file).value("zelvaret", c.key), c.expected) << c.name;
    }
}

// The cut belongs to profileString; the parsed file keeps the full value.
TEST(IniFile, ProfileStringGivesTheDefaultOrTheFirst127Characters) {
    const IniFile file = IniFile::fromBytes("[zelvaret]\r\nLong=" + std::string(200, 'x') +
                                            "\r\nWide=" + std::string(130, 'a') + "\xC2\xA4\r\n");
    EXPECT_EQ(profileString(file, "zelvaret", "Missing", "250"), "250");
    EXPECT_EQ(profileString(file, "zelvaret", "Long", ""), std::string(127, 'x'));
    EXPECT_EQ(profileString(file, "zelvaret", "Wide", ""), std::string(127, 'a'));
    // The limit counts characters, not bytes: 126 letters and one two-byte character are 127
    // characters in 128 bytes. A cut at 127 bytes would split that character and leave broken
    // UTF-8.
    const IniFile accents =
        IniFile::fromBytes("[zelvaret]\r\nA=" + std::string(126, 'a') + "\xC2\xA4\xC2\xA4\r\n");
    EXPECT_EQ(profileString(accents, "zelvaret", "A", ""), std::string(126, 'a') + "\xC2\xA4");
}

// The texts before and after are whole files compared byte for byte, so a stray change to a line
// end, blank line or comment fails the case.
struct WriteCase {
    const char* name;
    std::string before;
    std::string key;
    std::string value;
    std::string after;
};

// A changed line is rebuilt as key=value with the file's own spelling of the key but without the
// blanks around it, whereas a line whose value is already equal keeps its blanks. A new key goes
// after the last non-blank line of the first matching section, before the blank line that
// separates it from the next one. Line breaks are dropped from a value because they would start a
// new line in the file.
TEST(IniFile, WritesOnlyTheLinesItMust) {
    const WriteCase cases[] = {
        {"rewritten in place, all else kept",
         "; settings\r\n[zelvaret]\r\nA=1\r\nB=2\r\n[other]\r\nA=9\r\n", "A", "5",
         "; settings\r\n[zelvaret]\r\nA=5\r\nB=2\r\n[other]\r\nA=9\r\n"},
        {"new key after the last line of its section",
         "[zelvaret]\r\nA=1\r\n\r\n[other]\r\nX=1\r\n", "C", "3",
         "[zelvaret]\r\nA=1\r\nC=3\r\n\r\n[other]\r\nX=1\r\n"},
        {"new key in an empty section", "[zelvaret]\r\n[other]\r\n", "C", "3",
         "[zelvaret]\r\nC=3\r\n[other]\r\n"},
        {"missing section added at the end", "[other]\r\nA=9\r\n", "C", "3",
         "[other]\r\nA=9\r\n\r\n[zelvaret]\r\nC=3\r\n"},
        {"empty file", "", "C", "3", "[zelvaret]\r\nC=3\r\n"},
        {"no line end at the end", "[zelvaret]\r\nA=1", "B", "2", "[zelvaret]\r\nA=1\r\nB=2\r\n"},
        {"LF file stays LF", "[zelvaret]\nA=1\n", "B", "2", "[zelvaret]\nA=1\nB=2\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[zelvaret]\r\nA=1\r\n", "A", "2",
         "\xEF\xBB\xBF[zelvaret]\r\nA=2\r\n"},
        {"key keeps its spelling", "[ZELVARET]\r\n  checkfreq = 250\r\n", "CheckFreq", "500",
         "[ZELVARET]\r\ncheckfreq=500\r\n"},
        {"same value leaves the line alone", "[zelvaret]\r\n  A = 1  \r\n", "A", "1",
         "[zelvaret]\r\n  A = 1  \r\n"},
        {"first of two sections", "[zelvaret]\r\nA=1\r\n[zelvaret]\r\nB=2\r\n", "B", "3",
         "[zelvaret]\r\nA=1\r\nB=3\r\n[zelvaret]\r\nB=2\r\n"},
        {"line without equals kept, key added", "[zelvaret]\r\nA\r\n", "A", "1",
         "[zelvaret]\r\nA\r\nA=1\r\n"},
        {"spaces at the ends are quoted", "[zelvaret]\r\n", "A", " x ",
         "[zelvaret]\r\nA=\" x \"\r\n"},
        {"quoted value is quoted again", "[zelvaret]\r\n", "A", "\"q\"",
         "[zelvaret]\r\nA=\"\"q\"\"\r\n"},
        {"line breaks removed", "[zelvaret]\r\n", "A", "one\r\ntwo", "[zelvaret]\r\nA=onetwo\r\n"},
        {"Windows-1252 file written as UTF-8", "[zelvaret]\r\nName=Andr\xE9\r\nA=1\r\n", "A", "2",
         "[zelvaret]\r\nName=Andr\xC3\xA9\r\nA=2\r\n"},
    };
    for (const auto& c : cases) {
        IniFile file = IniFile::fromBytes(c.before);
        file.setValue("zelvaret", c.key, c.value);
        EXPECT_EQ(file.toBytes(), c.after) << c.name;
    }
}

// Values that the reader would trim or unquote must be protected by the writer: " leading" would
// lose its blank and "'single'" its quotes if they were written bare.
TEST(IniFile, WrittenValuesReadBackUnchanged) {
    const std::string values[] = {
        "",
        "plain",
        " leading",
        "trailing ",
        "\"quoted\"",
        "'single'",
        "\"",
        "a=b",
        "; not a comment",
        "[not a section]",
        "\xC2\xA4 list \xC2\xA4",
        "\t",
        std::string(127, 'z'),
    };
    for (const auto& value : values) {
        IniFile file = IniFile::fromBytes("[zelvaret]\r\nOther=1\r\n");
        file.setValue("zelvaret", "Key", value);
        // Parsing the produced bytes afresh makes the check depend on the file's text and not on
        // what the first object remembers.
        const IniFile reread = IniFile::fromBytes(file.toBytes());
        EXPECT_EQ(reread.value("zelvaret", "Key"), value) << "[" << value << "]";
        EXPECT_EQ(reread.value("zelvaret", "Other"), "1");
    }
}

// A file whose text begins with U+FEFF (a "Unicode" file saved with the mark
// twice) is written back with a byte order mark before it, so that the
// character is not taken for the mark when the file is read again.
TEST(IniFile, LeadingByteOrderMarkCharacterSurvivesAWrite) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes, which a plain literal would lose at the first one. The
    // first FF FE is the mark of the encoding and the second is the character U+FEFF.
    const IniFile utf16 = IniFile::fromBytes("\xFF\xFE\xFF\xFE;\0\r\0\n\0"s);
    const std::string written = utf16.toBytes();
    EXPECT_EQ(written, "\xEF\xBB\xBF\xEF\xBB\xBF;\r\n");
    // Reading removes one mark and writing puts one back, so a second round must not add or lose
    // any.
    EXPECT_EQ(IniFile::fromBytes(written).toBytes(), written);
    // A file that had no mark and does not begin with that character gets none.
    EXPECT_EQ(IniFile::fromBytes("[zelvaret]\r\n").toBytes(), "[zelvaret]\r\n");
}

}  // namespace
}  // namespace zelvaret
