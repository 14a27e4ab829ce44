/*
 * Checks that a limit given in characters cuts UTF-8 text at a character boundary, and that a
 * limit beyond the end returns the whole text.
 */
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvaret {
namespace {

TEST(Utf8Text, CutsAfterCharactersNeverInsideOne) {
    // Eight characters in eleven bytes: "é" takes two and "€" three, so a limit of 6 keeps nine
    // bytes.
    const std::string title = "Caf\xC3\xA9 \xE2\x82\xAC 5";  // "Café € 5"
    struct Case {
        int maxCharacters;
        std::string expected;
    };
    const Case cases[] = {
        {0, ""},
        {3, "Caf"},
        {4, "Caf\xC3\xA9"},
        {5, "Caf\xC3\xA9 "},
        {6, "Caf\xC3\xA9 \xE2\x82\xAC"},
        {8, title},
        {100, title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCharacters);
        EXPECT_EQ(cutToCharacters(title, c.maxCharacters), c.expected);
    }
}

}  // namespace
}  // namespace zelvaret
