/*
 * Checks fileHasLineContaining(), which reads a file in pieces of a given size, against a table of
 * expected answers and against wholeFileHolds(), which gets all the bytes at once. The answer must
 * not depend on where the pieces end.
 */
#include <gtest/gtest.h>

#include <string>

#include "WholeFileSearch.h"
#include "core/TextCodec.h"
#include "engine/TextFileSearch.h"
#include "support/TempDir.h"

namespace zelvaret::testing {
namespace {

using test::wholeFileHolds;

struct SearchCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool holds;
};

TEST(TextFileSearch, FindsTheTextInALineWhereverThePiecesEnd) {
    const std::string bom = "\xEF\xBB\xBF";
    // The encoding is decided for the whole file. A bad byte in line two turns the "\xC3\xA9" of
    // line one into two Windows-1252 characters, the first of which is "\xC3\x83" in UTF-8. In the
    // late bad byte case, a match already seen as UTF-8 must be given up again.
    const SearchCase cases[] = {
        {"second line", "first\r\nthe backup is done\r\n", "backup is", true},
        {"case matters", "first\r\nthe backup is done\r\n", "Backup", false},
        {"no line end at the end", "one\r\ntwo", "two", true},
        {"across a CR LF", "ab\r\ncd", "b\r\nc", false},
        {"across a lone CR", "ab\rcd", "bc", false},
        {"across an LF", "ab\ncd\n", "bc", false},
        {"a CR LF is one line end", "ab\r\n\r\ncd", "cd", true},
        {"empty text, one line", "x", "", true},
        {"empty text, an empty line", "\r\n", "", true},
        {"empty text, empty file", "", "", false},
        {"empty text, only a mark", bom, "", false},
        {"the mark is not text", bom + "abc\r\n",
         "\xEF\xBB\xBF"
         "a",
         false},
        {"after the mark", bom + "abc\r\n", "abc", true},
        {"UTF-8 text", "caf\xC3\xA9 au lait\r\n", "caf\xC3\xA9 au", true},
        {"Windows-1252 text", "caf\xE9 au lait\r\n", "caf\xC3\xA9 au", true},
        {"Windows-1252 is the whole file's",
         "caf\xC3\xA9\r\nna\xEF"
         "ve\r\n",
         "caf\xC3\x83", true},
        {"a late bad byte", "caf\xC3\xA9\r\n" + std::string(40, 'x') + "\xFF\r\n", "caf\xC3\xA9",
         false},
        {"a cut sequence at the end", "abc\xC3", "abc", true},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "a\0b\0\r\0\n\0c\0",
                     12),
         "c", true},
        {"short file", "ab", "b", true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.write("f.txt", c.bytes);
        // Tests the table itself first, so a wrong expectation is not mistaken for a fault in the
        // search.
        ASSERT_EQ(wholeFileHolds(c.bytes, c.text), c.holds) << c.name;
        // The small sizes split CR LF pairs, the mark and multi-byte characters; the last takes
        // each file in one piece.
        for (std::size_t chunk : {1, 2, 3, 4, 5, 7, 1 << 20}) {
            EXPECT_EQ(fileHasLineContaining(dir.path("f.txt"), c.text, chunk), c.holds)
                << c.name << ", pieces of " << chunk;
        }
    }
}

TEST(TextFileSearch, ALongLineIsSearchedAsItGrows) {
    // A file without line ends, larger than what a line keeps between pieces.
    TempDir dir;
    std::string bytes(3 << 20, 'x');
    // Replaces six bytes with six, so the size stays at 3 MiB.
    bytes.replace(bytes.size() / 2, 6, "needle");
    dir.write("long.bin", bytes);
    EXPECT_TRUE(fileHasLineContaining(dir.path("long.bin"), "needle", 4096));
    // A match that straddles two pieces and the trimmed tail.
    EXPECT_TRUE(fileHasLineContaining(dir.path("long.bin"), "xneedlex", (1 << 20) + 3));
    // "needle" is followed by "x", so this near match must fail.
    EXPECT_FALSE(fileHasLineContaining(dir.path("long.bin"), "needles", 4096));
}

// Empty text is found in any line, so false here can only come from the file not being readable,
// whether it is missing or a directory.
TEST(TextFileSearch, AFileThatCannotBeReadHoldsNothing) {
    TempDir dir;
    EXPECT_FALSE(fileHasLineContaining(dir.path("missing.txt"), ""));
    EXPECT_FALSE(fileHasLineContaining(dir.dir(), ""));
}

}  // namespace
}  // namespace zelvaret::testing
