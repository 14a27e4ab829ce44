// The bounded start of an over-long text that the windows draw.
#include <gtest/gtest.h>

#include <string>

#include "ui/presenters/DisplayPrefix.h"

namespace zelvaret {
namespace {

TEST(DisplayPrefix, KeepsShortTextsAndCutsLongOnesOnACharacterBoundary) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        const char* name;
        std::string text;
        std::size_t expectedSize;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"short", "Backup", 6},
        {"exactly the bound", std::string(kDisplayPrefixBytes, 'a'), kDisplayPrefixBytes},
        {"fifteen megabytes", std::string(15 * 1024 * 1024, 'x'), kDisplayPrefixBytes},
        // 1023 bytes of 'a', then a euro sign across the bound: it is left out.
        {"sequence across the bound", std::string(kDisplayPrefixBytes - 1, 'a') + euro + "tail",
         kDisplayPrefixBytes - 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string_view shown = displayPrefix(row.text);
        EXPECT_EQ(shown.size(), row.expectedSize);
        EXPECT_EQ(shown, std::string_view(row.text).substr(0, row.expectedSize));
    }
}

TEST(DisplayPrefix, CutsEachLineAndKeepsTheLineBreaks) {
    const std::string longLine(kDisplayPrefixBytes + 500, 'L');
    const std::string shownLine(kDisplayPrefixBytes, 'L');
    EXPECT_EQ(withLinePrefixes("\r\nfirst\r\n" + longLine + "\r\nlast"),
              "\r\nfirst\r\n" + shownLine + "\r\nlast");
    EXPECT_EQ(withLinePrefixes(longLine + "\n" + longLine), shownLine + "\n" + shownLine);
    EXPECT_EQ(withLinePrefixes("a\n\nb\n"), "a\n\nb\n");
}

}  // namespace
}  // namespace zelvaret
