/*
 * Checks that addBackslash puts a slash on a text that lacks one at the end, changing the caller's
 * string and returning a reference to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PathText.h"

namespace zelvaret {
namespace {

TEST(AddBackslash, AppendsTheSeparatorOnlyWhenMissing) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", "/"},
        {"/", "/"},
        {"/home/user", "/home/user/"},
        {"/home/user/", "/home/user/"},
        {"dir\\", "dir\\/"},  // a backslash is an ordinary character here
        {"a//", "a//"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(addBackslash(text), c.out) << "input '" << c.in << "'";
        EXPECT_EQ(text, c.out) << "changed in place, input '" << c.in << "'";
    }
}

TEST(AddBackslash, ReturnsTheVariableItChanged) {
    std::string text = "dir";
    std::string& result = addBackslash(text);
    // Compares addresses, since a returned copy would have an equal text and pass a comparison of
    // values.
    EXPECT_EQ(&result, &text);
}

}  // namespace
}  // namespace zelvaret
