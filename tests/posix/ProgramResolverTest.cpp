/*
 * Checks how resolveProgram turns a command line and a search path into an executable's path and
 * an argument vector. The fixture builds a small tree in a temporary directory, with names that
 * hold spaces, names that begin like other names, and files that cannot be run. The tests resolve
 * lines against that tree and compare path and argv on success, or the error number on failure.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "PosixTestSupport.h"
#include "platform/posix/ProgramResolver.h"

namespace zelvaret {
namespace {

using testing::TempDir;
using testing::writeFile;
using testing::writeScript;

class ProgramResolverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ::mkdir(dir.path("my dir").c_str(), 0755);
        ::mkdir(dir.path("bin").c_str(), 0755);
        writeScript(dir.path("my dir/my prog"), "exit 0");
        // Both "a" and "a b" exist, so that an unquoted line starting with "a b" has two possible
        // readings.
        writeScript(dir.path("a"), "exit 0");
        writeScript(dir.path("a b"), "exit 0");
        writeScript(dir.path("bin/tool"), "exit 0");
        writeFile(dir.path("bin/plain"), "data", 0644);
        writeFile(dir.path("notes.txt"), "data", 0644);
    }
    TempDir dir;
};

TEST_F(ProgramResolverTest, FindsAProgramWhosePathHoldsSpaces) {
    Result<ResolvedProgram> found =
        resolveProgram(dir.path("my dir/my prog one \"two words\""), "/usr/bin");
    ASSERT_TRUE(found.ok()) << found.error().description;
    EXPECT_EQ(found.value().path, dir.path("my dir/my prog"));
    EXPECT_EQ(found.value().argv,
              (std::vector<std::string>{dir.path("my dir/my prog"), "one", "two words"}));
}

TEST_F(ProgramResolverTest, TheShortestExistingPrefixWinsUnlessQuoted) {
    Result<ResolvedProgram> shortest = resolveProgram(dir.path("a b c"), "/usr/bin");
    ASSERT_TRUE(shortest.ok());
    EXPECT_EQ(shortest.value().path, dir.path("a"));
    EXPECT_EQ(shortest.value().argv, (std::vector<std::string>{dir.path("a"), "b", "c"}));

    Result<ResolvedProgram> quoted = resolveProgram("\"" + dir.path("a b") + "\" c", "/usr/bin");
    ASSERT_TRUE(quoted.ok());
    EXPECT_EQ(quoted.value().path, dir.path("a b"));
    EXPECT_EQ(quoted.value().argv, (std::vector<std::string>{dir.path("a b"), "c"}));
}

TEST_F(ProgramResolverTest, SearchesPathForABareNameOnly) {
    // The first entry does not exist, so the search has to go on past it to reach bin.
    std::string searchPath = "/nonexistent:" + dir.path("bin");
    Result<ResolvedProgram> bare = resolveProgram("tool --flag", searchPath);
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare.value().path, dir.path("bin/tool"));
    // The first argument stays as it was typed, while path holds the full location that the search
    // found.
    EXPECT_EQ(bare.value().argv, (std::vector<std::string>{"tool", "--flag"}));

    EXPECT_FALSE(resolveProgram("tool", "/nonexistent").ok());
}

TEST_F(ProgramResolverTest, TakesARelativePathFromTheCurrentDirectory) {
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    Result<ResolvedProgram> found = resolveProgram("bin/tool x", "");
    // The current directory belongs to the whole process, so it is put back before the next
    // assertion can leave the test early.
    ASSERT_EQ(::chdir(old), 0);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value().path, dir.path("bin/tool"));
}

TEST_F(ProgramResolverTest, GivesTheFailureNumberOfWhatIsWrong) {
    struct Case {
        std::string line;
        int number;
    };
    // A missing last name gives 53, a missing folder or a file in a folder's place gives 76, and a
    // name that exists but cannot be run gives 75. Arguments after the name do not change the
    // number.
    const Case cases[] = {
        {dir.path("missing"), 53},
        {dir.path("missing arg"), 53},
        {"no-such-program-anywhere", 53},
        {dir.path("no dir/prog"), 76},
        {dir.path("nodir/prog"), 76},
        {dir.path("notes.txt/prog"), 76},  // a file used as a directory
        {dir.path("notes.txt"), 75},       // not executable
        {dir.path("notes.txt with args"), 75},
        {dir.path("bin"), 75},  // a directory
        {"plain", 75},          // on PATH but not executable
        {"", 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // bin serves as the search path so that "plain" is found there without execute permission.
        Result<ResolvedProgram> found = resolveProgram(c.line, dir.path("bin"));
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error().number, c.number) << found.error().description;
    }
}

}  // namespace
}  // namespace zelvaret
