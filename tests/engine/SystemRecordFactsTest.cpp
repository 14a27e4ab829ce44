/*
 * Asks SystemRecordFacts about real files in a temporary directory and checks the state it reports
 * for programs, documents, files, condition files and settings panels. SetUp() lays out an
 * executable script, a plain file and a file with a mixed-case name; the tests ask about these and
 * about names that do not exist. Where an answer depends on PATH or on the desktop in use, the
 * test sets that environment itself, so it does not vary with what the machine has installed.
 */
#include <gtest/gtest.h>

#include "engine/SystemRecordFacts.h"
#include "posix/PosixTestSupport.h"

namespace zelvaret {
namespace {

using zelvaret::testing::ScopedEnv;
using zelvaret::testing::TempDir;
using zelvaret::testing::writeFile;
using zelvaret::testing::writeScript;

// The answers of the real file system, found as the runners find programs,
// documents and condition files.
class SystemRecordFactsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeScript(dir.path("tool"), "exit 0");
        writeFile(dir.path("plain.txt"), "text\n", 0644);
        writeFile(dir.path("Flag.TXT"), "", 0644);
    }

    TempDir dir;
    SystemRecordFacts facts;
};

TEST_F(SystemRecordFactsTest, ProgramsAreResolvedAsAProgramStartResolvesThem) {
    // PATH holds the test directory alone, which is why even sh counts as missing below.
    ScopedEnv path("PATH", dir.path());
    struct Case {
        std::string commandLine;
        PathState expected;
    };
    // Arguments, quoted ones included, are split off before the program is looked up. A missing
    // parent directory is told apart from a missing file, and both a file without execute
    // permission and a directory come out as NotPermitted.
    const Case cases[] = {
        {dir.path("tool"), PathState::Usable},
        {dir.path("tool") + " --flag \"two words\"", PathState::Usable},
        {"tool -x", PathState::Usable},  // found in PATH
        {"sh", PathState::Missing},      // not in this PATH
        {dir.path("none"), PathState::Missing},
        {dir.path("gone/tool"), PathState::DirectoryMissing},
        {dir.path("plain.txt"), PathState::NotPermitted},
        {dir.path(), PathState::NotPermitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(facts.program(c.commandLine), c.expected);
    }
}

TEST_F(SystemRecordFactsTest, DocumentsFilesAndDirectories) {
    // A relative name is looked up in the given directory, while an absolute one gets by with an
    // empty directory.
    EXPECT_EQ(facts.document("plain.txt", dir.path()), PathState::Usable);
    EXPECT_EQ(facts.document("other.txt", dir.path()), PathState::Missing);
    EXPECT_EQ(facts.document(dir.path("gone/a.txt"), ""), PathState::DirectoryMissing);
    // A web address counts as usable with no file behind it.
    EXPECT_EQ(facts.document("https://example.invalid/page", ""), PathState::Usable);

    EXPECT_EQ(facts.file(dir.path("plain.txt")), PathState::Usable);
    EXPECT_EQ(facts.file(dir.path("bell.wav")), PathState::Missing);
    EXPECT_EQ(facts.file(dir.path() + "/"), PathState::Directory);

    EXPECT_TRUE(facts.directoryExists(dir.path()));
    EXPECT_FALSE(facts.directoryExists(dir.path("plain.txt")));
    // An empty name is no directory; it does not stand for the current one.
    EXPECT_FALSE(facts.directoryExists(""));

    // A condition file's name is compared without regard to case.
    EXPECT_TRUE(facts.conditionFileListed(dir.path() + "/", "flag.txt"));
    EXPECT_FALSE(facts.conditionFileListed(dir.path() + "/", "other.txt"));
}

TEST_F(SystemRecordFactsTest, SettingsPanelsOfTheDesktopWeRunOn) {
    // This is the one settings tool that PATH can offer. Desk.cpl finds it, Main.cpl has a
    // counterpart on XFCE whose tool is absent here, and the last two have no counterpart at all.
    writeScript(dir.path("xfce4-display-settings"), "exit 0");
    ScopedEnv path("PATH", dir.path());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "XFCE");
    EXPECT_EQ(facts.settingsPanel("Desk.cpl"), PanelState::Available);
    EXPECT_EQ(facts.settingsPanel("Main.cpl"), PanelState::NotInstalled);
    EXPECT_EQ(facts.settingsPanel("Timedate.cpl"), PanelState::NoCounterpart);
    EXPECT_EQ(facts.settingsPanel("Modem.cpl"), PanelState::NoCounterpart);
}

}  // namespace
}  // namespace zelvaret
