/*
 * Runs pairs of texts and sets of blanks through the helpers that compare, raise, search, order
 * and trim text. Only the letters A to Z and a to z may change case, so the bytes of UTF-8
 * characters have to come out as they went in. Most checks are rows of a table, with the inputs
 * put into the failure trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/AsciiText.h"

namespace zelvaret {
namespace {

TEST(AsciiText, OnlyAsciiLettersFold) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"By Day", "by day", true},
        {"ON", "On", true},
        {"", "", true},
        {"On", "Off", false},
        {"On", "On ", false},
        // "é" and "É" are different bytes and stay different; so do "@" and "`",
        // which sit 32 below and above the letter ranges.
        {"\xC3\xA9", "\xC3\x89", false},
        {"@", "`", false},
        {"[", "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal);
    }
    // The two bytes of "é" stay as they are, while the letters on both sides of it are raised.
    EXPECT_EQ(upperAscii("/r caf\xC3\xA9 z"), "/R CAF\xC3\xA9 Z");
}

TEST(AsciiText, FindsAPartAndOrdersWithoutRegardToCase) {
    EXPECT_TRUE(containsIgnoreCase("ubuntu:GNOME", "gnome"));
    EXPECT_TRUE(containsIgnoreCase("KDE", "kde"));
    EXPECT_TRUE(containsIgnoreCase("anything", ""));
    EXPECT_FALSE(containsIgnoreCase("XFC", "XFCE"));

    EXPECT_TRUE(lessIgnoreCase("apple", "Banana"));
    EXPECT_FALSE(lessIgnoreCase("Banana", "apple"));
    // Texts that differ only in case are equal in this order, so neither is less; a sort needs
    // that to be consistent.
    EXPECT_FALSE(lessIgnoreCase("ABC", "abc"));
    // "ab" matches the start of "ABC" once case is ignored, so the shorter text comes first.
    EXPECT_TRUE(lessIgnoreCase("ab", "ABC"));
    // A byte above 127 comes after every ASCII letter, as in code point order.
    EXPECT_TRUE(lessIgnoreCase("Zebra", "\xC3\x84pfel"));
}

TEST(AsciiText, TrimsTheGivenBlanksAtBothEndsOnly) {
    struct Case {
        std::string text;
        std::string blanks;
        std::string expected;
    };
    // The caller's set decides what is cut: "\nDesk.cpl\n" keeps its line breaks because only
    // space and tab are given.
    const Case cases[] = {
        {"  09:30\t", " \t", "09:30"},
        {"a b", " \t", "a b"},
        {" \t ", " \t", ""},
        {"", " \t", ""},
        {"\r\nKey = 1\x1A", " \t\v\f\x1A\r\n", "Key = 1"},
        {"\nDesk.cpl\n", " \t", "\nDesk.cpl\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmed(c.text, c.blanks), c.expected);
    }
    EXPECT_EQ(trimmed("  both  "), "both");
}

}  // namespace
}  // namespace zelvaret
