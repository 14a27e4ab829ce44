#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "support/FilePermissionsBind.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::TempDir;

unsigned permissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(AtomicFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "first\r\n").ok());
    EXPECT_EQ(dir.read("a.dat"), "first\r\n");
    ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "second").ok());
    EXPECT_EQ(dir.read("a.dat"), "second");
    ASSERT_TRUE(writeFileAtomically(dir.path("empty"), "").ok());
    EXPECT_EQ(dir.read("empty"), "");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.dat", "empty"}));
}

TEST(AtomicFile, KeepsPermissionsOrSetsTheRequestedOnes) {
    TempDir dir;
    dir.write("kept", "x");
    ASSERT_EQ(::chmod(dir.path("kept").c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("kept"), "y").ok());
    EXPECT_EQ(permissionsOf(dir.path("kept")), 0640u);

    ASSERT_TRUE(writeFileAtomically(dir.path("secret"), "pw", FileMode{0600}).ok());
    EXPECT_EQ(permissionsOf(dir.path("secret")), 0600u);
    dir.write("open", "x");
    ASSERT_EQ(::chmod(dir.path("open").c_str(), 0666), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("open"), "pw", FileMode{0600}).ok());
    EXPECT_EQ(permissionsOf(dir.path("open")), 0600u);
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempDir dir;
    dir.write("target.dat", "old");
    ASSERT_EQ(::symlink(dir.path("target.dat").c_str(), dir.path("link.dat").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("link.dat"), "new").ok());
    EXPECT_EQ(dir.read("target.dat"), "new");
    struct stat status {};
    ASSERT_EQ(::lstat(dir.path("link.dat").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST(AtomicFile, FailureKeepsTheOldFileAndNamesTheCall) {
    TempDir dir;
    {
        const Status missingDir = writeFileAtomically(dir.path("no/such/dir/a.dat"), "x");
        ASSERT_FALSE(missingDir.ok());
        EXPECT_EQ(missingDir.error().number, 76);
        EXPECT_NE(missingDir.error().description.find("open"), std::string::npos);
    }
    {
        // A directory in the file's place: the rename over it fails.
        ASSERT_EQ(::mkdir(dir.path("busy.dat").c_str(), 0700), 0);
        dir.write("busy.dat/inside", "kept");
        const Status overDirectory = writeFileAtomically(dir.path("busy.dat"), "x");
        ASSERT_FALSE(overDirectory.ok());
        EXPECT_NE(overDirectory.error().description.find("rename"), std::string::npos);
        EXPECT_EQ(dir.read("busy.dat/inside"), "kept");
    }
    {
        // A name so long that no temporary name fits beside it.
        const std::string longName = std::string(250, 'n') + ".dat";
        dir.write(longName, "old");
        const Status tooLong = writeFileAtomically(dir.path(longName), "new");
        ASSERT_FALSE(tooLong.ok());
        EXPECT_EQ(dir.read(longName), "old");
    }
    EXPECT_EQ(dir.entries().size(), 2u) << "a temporary file was left behind";
}

// A read-only directory, and a file the user made read-only in a writable
// directory (to freeze a schedule or the settings): a plain write would be
// refused, so the replacing write is refused too.
TEST(AtomicFile, ReadOnlyDirectoryOrFileKeepsTheOldFile) {
    testing::FilePermissionsBind asAnOrdinaryUser;
    struct Case {
        const char* name;
        unsigned directoryMode;
        unsigned fileMode;
    };
    const Case cases[] = {
        {"read-only directory", 0500, 0600},
        {"read-only file", 0700, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.dat", "old");
        ASSERT_EQ(::chmod(dir.path("a.dat").c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(dir.dir().c_str(), c.directoryMode), 0);
        const Status status = writeFileAtomically(dir.path("a.dat"), "new");
        ::chmod(dir.dir().c_str(), 0700);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, 75);
        EXPECT_EQ(dir.read("a.dat"), "old");
        EXPECT_EQ(permissionsOf(dir.path("a.dat")), c.fileMode);
        EXPECT_EQ(dir.entries().size(), 1u) << "a temporary file was left behind";
    }
}

}  // namespace
}  // namespace zelvaret
