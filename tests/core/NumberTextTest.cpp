/*
 * Checks how a number is taken from the start of a text, with one table of texts and results.
 */
#include <gtest/gtest.h>

#include "core/NumberText.h"

namespace zelvaret {
namespace {

// Leading blanks are skipped, reading stops at the first character that does not fit, and no
// number gives 0. Halves go to the even neighbour (2.5 to 2, 3.5 to 4), and values out of range
// stop at the int limits.
TEST(NumberText, LeadingNumberRoundedToInt32) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"", 0},
        {"True", 0},
        {"-1", -1},
        {"+7", 7},
        {"  42", 42},
        {"\t42", 42},
        {"12abc", 12},
        {"1 2", 1},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.51", 1},
        {".5", 0},
        {"-", 0},
        {"1e3", 1},
        {"&H10", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1},
        {"00250", 250},
    };
    for (const auto& c : cases) EXPECT_EQ(leadingInteger(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zelvaret
