/*
 * Checks how a line of command text becomes start settings, and how single words are read as
 * numbers. parse() hands the parser a state that already names an older data file, so each table
 * row shows both what the line sets and what it must leave alone. The two number functions are
 * then tested by themselves, first for which texts count as numbers and then for the value read,
 * out to the limits of a double.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/CommandLine.h"

namespace zelvaret {
namespace {

// One command line and the state expected after it. A row whose line names no data file expects
// kOldDir and kOldName back, together with an empty commandLineDataFile.
struct ParseCase {
    const char* name;
    std::string line;
    // Expected outcome.
    std::string commandLineDataFile;
    std::string dataFileDir;
    std::string dataFileName;
    bool runAtStart;
    std::vector<std::string> runList;
    bool exitAtStart;
    int exitDelay;
};

// Ends with the separator because a bare file name takes this text unchanged as its dataFileDir.
constexpr const char* kAppDir = "/opt/zelvaret/";
constexpr const char* kOldDir = "/old/";
constexpr const char* kOldName = "Old.dat";

// The directory and name must be filled in before parsing: "/r3" leaves /old/ and Old.dat in
// place, while "NEW.DAT" replaces them with /opt/zelvaret/ and NEW.DAT.
AppState parse(const std::string& line) {
    AppState state;
    state.appDir = kAppDir;
    state.dataFileDir = kOldDir;
    state.dataFileName = kOldName;
    parseCommandLine(line, state);
    return state;
}

TEST(ParseCommandLine, TableOfCommandLines) {
    // The space that ends a run list stays in its last piece. "/R1,2 3,4" gives "1" and "2 " and
    // drops the rest, and "/data/MY.DAT /R2,5 /X10" gives "2" and "5 ", while a list at the end of
    // the line has no such space. runAtStart is set even when no piece is numeric, as for
    // "/Rabc,def".
    const ParseCase cases[] = {
        {"full example",
         "/data/MY.DAT /R2,5 /X10",
         "/data/MY.DAT",
         "/data/",
         "MY.DAT",
         true,
         {"2", "5 "},
         true,
         10},
        {"switch in lower case", "/r3", "", kOldDir, kOldName, true, {"3"}, false, 0},
        {"run list of words only", "/Rabc,def", "", kOldDir, kOldName, true, {}, false, 0},
        {"non-numeric pieces skipped",
         "/R1,x,3,,4y,7",
         "",
         kOldDir,
         kOldName,
         true,
         {"1", "3", "7"},
         false,
         0},
        {"run list ends at the first space",
         "/R1,2 3,4",
         "",
         kOldDir,
         kOldName,
         true,
         {"1", "2 "},
         false,
         0},
        {"exit switch without a number", "/X", "", kOldDir, kOldName, false, {}, true, 0},
        {"exit switch with a word", "/xsoon", "", kOldDir, kOldName, false, {}, true, 0},
        {"exit delay rounds half to even", "/X2.5", "", kOldDir, kOldName, false, {}, true, 2},
        {"exit delay too large for 16 bits", "/X40000", "", kOldDir, kOldName, false, {}, true, 0},
        {"negative exit delay", "/X-3", "", kOldDir, kOldName, false, {}, true, -3},
        {"name without a separator is in AppDir",
         "NEW.DAT",
         "NEW.DAT",
         kAppDir,
         "NEW.DAT",
         false,
         {},
         false,
         0},
        {"last word before .DAT, case kept",
         "open my events.Dat now",
         "events.Dat",
         kAppDir,
         "events.Dat",
         false,
         {},
         false,
         0},
        {"first .DAT wins", "a.dat b.dat", "a.dat", kAppDir, "a.dat", false, {}, false, 0},
        {"switches before the file",
         "/X5 /R1 /srv/e.dat",
         "/srv/e.dat",
         "/srv/",
         "e.dat",
         true,
         {"1 "},
         true,
         5},
        {"path holding /r and /x is no switch",
         "/root/x.dat",
         "/root/x.dat",
         "/root/",
         "x.dat",
         false,
         {},
         false,
         0},
        {"switch inside a word is no switch",
         "a/R2 b/X3",
         "",
         kOldDir,
         kOldName,
         false,
         {},
         false,
         0},
        {"garbage", "%$#@!  ,,, ..DA", "", kOldDir, kOldName, false, {}, false, 0},
        {"only spaces", "   ", "", kOldDir, kOldName, false, {}, false, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state = parse(c.line);
        EXPECT_EQ(state.commandLineDataFile, c.commandLineDataFile);
        EXPECT_EQ(state.dataFileDir, c.dataFileDir);
        EXPECT_EQ(state.dataFileName, c.dataFileName);
        EXPECT_EQ(state.runAtStart, c.runAtStart);
        EXPECT_EQ(state.runList, c.runList);
        EXPECT_EQ(state.exitAtStart, c.exitAtStart);
        EXPECT_EQ(state.exitDelay, c.exitDelay);
    }
}

TEST(IsNumericText, PlainDecimalNumbersOnly) {
    struct Case {
        const char* text;
        bool numeric;
    };
    // Blanks are allowed around a number but not inside it, and a digit is needed on at least one
    // side of the point. An exponent needs digits both before and after its letter.
    const Case cases[] = {
        {"5", true},      {" 5 ", true},    {"\t12\t", true}, {"-3", true},   {"+3", true},
        {"2.5", true},    {".5", true},     {"5.", true},     {"1e3", true},  {"1E-2", true},
        {"", false},      {" ", false},     {".", false},     {"-", false},   {"1e", false},
        {"1,000", false}, {"&H10", false},  {"0x10", false},  {"5 5", false}, {"$5", false},
        {"abc", false},   {"1.2.3", false}, {"--1", false},   {"e5", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNumericText(c.text), c.numeric) << "'" << c.text << "'";
    }
}

TEST(NumericValue, ReadsTheNumberOrNothing) {
    EXPECT_EQ(numericValue(" 42 "), 42.0);
    EXPECT_EQ(numericValue("+2.5"), 2.5);
    EXPECT_EQ(numericValue("-1e2"), -100.0);
    EXPECT_FALSE(numericValue("4x").has_value());
    EXPECT_GT(*numericValue("1e999"), 1e300);  // too large for a double: still a huge number
}

// Beyond the range of a double a number is infinite when it is too large and
// 0 when it is too small, whichever way the digits and the exponent put it.
TEST(NumericValue, TooLargeIsInfiniteAndTooSmallIsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double value;
    };
    // What counts is the value after digits and exponent are combined: 0.001e312 is 1e309 and so
    // infinite, while 1000e-2000000 is still 0 despite its larger digits.
    const Case cases[] = {
        {"6e-626", 0.0},
        {"-6e-626", 0.0},
        {"0.0000001e-400", 0.0},
        {"123e-700", 0.0},
        {"1e-99999999999999999999", 0.0},
        {"1e309", inf},
        {"-1e309", -inf},
        {"0.001e312", inf},
        {"1000e-2000000", 0.0},
        {"1e99999999999999999999", inf},
        {"4.9e-324", 4.9e-324},  // the smallest double still reads as itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = numericValue(c.text);
        // Ends the test before an empty optional could be dereferenced.
        ASSERT_TRUE(value.has_value());
        // Zero compares equal to minus zero, so the row -6e-626 accepts either sign.
        EXPECT_EQ(*value, c.value);
    }
    // A digit string of 400 places after the point is as small as its exponent.
    EXPECT_EQ(numericValue("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(numericValue("1" + std::string(400, '0')), inf);
}

}  // namespace
}  // namespace zelvaret
