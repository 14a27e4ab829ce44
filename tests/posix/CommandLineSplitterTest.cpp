#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/CommandLineSplitter.h"

namespace zelvaret {
namespace {

struct CandidateCase {
    const char* line;
    std::vector<std::string> programs;  // in the order they are tried
    std::vector<std::string> rests;
};

TEST(CommandLineSplitter, ReadsTheProgramAsAWindowsStartDoes) {
    const CandidateCase cases[] = {
        {"", {}, {}},
        {"   ", {}, {}},
        {"/bin/true", {"/bin/true"}, {""}},
        {"  /bin/echo hi", {"/bin/echo", "/bin/echo hi"}, {" hi", ""}},
        {"/opt/my app/run -x",
         {"/opt/my", "/opt/my app/run", "/opt/my app/run -x"},
         {" app/run -x", " -x", ""}},
        // Runs of blanks end one reading, and trailing blanks belong to none.
        {"a  b\t", {"a", "a  b"}, {"  b\t", "\t"}},
        // A quoted program is the only reading, whatever it holds.
        {"\"/opt/my app/run\" -x \"y z\"", {"/opt/my app/run"}, {" -x \"y z\""}},
        {"\"/opt/unclosed", {"/opt/unclosed"}, {""}},
        {"\"\" x", {""}, {" x"}},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<ProgramCandidate> found = programCandidates(c.line);
        ASSERT_EQ(found.size(), c.programs.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].program, c.programs[i]);
            EXPECT_EQ(found[i].arguments, c.rests[i]);
        }
    }
}

struct ArgumentCase {
    const char* text;
    std::vector<std::string> arguments;
};

TEST(CommandLineSplitter, SplitsArgumentsAsTheWindowsRuntimeDoes) {
    const ArgumentCase cases[] = {
        {"", {}},
        {"  a b\tc  ", {"a", "b", "c"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"mid dle\"post", {"premid dlepost"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        // Backslashes are literal unless a quote follows.
        {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},
        {"a\\\\b", {"a\\\\b"}},
        // Before a quote: pairs give one backslash each; an odd one escapes it.
        {"\\\"x\\\"", {"\"x\""}},
        {"\\\\\"x y\"", {"\\x y"}},
        {"\\\\\\\"x", {"\\\"x"}},
        {"\"dir\\\\\" next", {"dir\\", "next"}},
        // A doubled quote inside quotes is one literal quote.
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"open ended", {"open ended"}},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitArguments(c.text), c.arguments);
    }
}

}  // namespace
}  // namespace zelvaret
