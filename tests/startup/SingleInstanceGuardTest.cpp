/*
 * Checks that one holder at a time can own the lock file, and that the lock goes when its holder
 * does, even when the holder is killed. Forked children play the other copies of the program and
 * hand their result back as an exit code. The last tests make opening the file fail and check the
 * error that acquire returns in place of a guard.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/FileCalls.h"
#include "platform/posix/SingleInstanceGuard.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

extern char** environ;

namespace zelvaret {
namespace {

class SingleInstanceGuardTest : public ::testing::Test {
  protected:
    // Tries the lock in a forked child: 1 acquired, 0 refused, 2 error.
    int acquireInChild() {
        pid_t pid = ::fork();
        // The child leaves through _exit, so it runs neither the test program's exit handlers nor
        // the rest of the test.
        if (pid == 0) {
            Result<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(lock_);
            ::_exit(!guard ? 2 : guard.value().acquired() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which no expectation here takes for an answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Must stay above lock_, whose initial value is built from it; members are initialized in the
    // order of their declaration.
    testing::TempDir dir_;
    std::string lock_ = dir_.path("zelvaret.lock");
};

TEST_F(SingleInstanceGuardTest, SecondCopyIsRefusedWhileTheFirstRuns) {
    Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
    ASSERT_TRUE(first.ok()) << first.error().description;
    EXPECT_TRUE(first.value().acquired());
    EXPECT_TRUE(std::filesystem::exists(lock_));

    EXPECT_EQ(acquireInChild(), 0);

    // A second lock in the same process is refused too (flock is per open file).
    Result<SingleInstanceGuard> second = SingleInstanceGuard::acquire(lock_);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value().acquired());
}

TEST_F(SingleInstanceGuardTest, TheLockIsFreeAgainAfterTheFirstEnds) {
    {
        // The block ends the guard's life, and with it the lock, before the child tries.
        Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
        ASSERT_TRUE(first.ok() && first.value().acquired());
    }
    EXPECT_EQ(acquireInChild(), 1);
}

TEST_F(SingleInstanceGuardTest, AKilledHolderLeavesNoStaleLock) {
    // The holder sends one byte after its attempt and the parent waits for it; otherwise
    // acquireInChild could get to the lock first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        Result<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(lock_);
        char byte = guard.ok() && guard.value().acquired() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_EQ(acquireInChild(), 0);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL lets no destructor run, so the lock can only have gone with the descriptors the
    // kernel closed.
    EXPECT_EQ(acquireInChild(), 1);
}

TEST_F(SingleInstanceGuardTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    pid_t sleeper = 0;
    {
        Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
        ASSERT_TRUE(first.ok() && first.value().acquired());
        // A started program inherits each descriptor that is not marked close-on-exec, and a copy
        // left open there can keep an flock alive after the holder is gone. Sleeping 30 seconds
        // keeps it running during the check.
        char sleepPath[] = "/bin/sleep";
        char seconds[] = "30";
        char* argv[] = {sleepPath, seconds, nullptr};
        ASSERT_EQ(::posix_spawn(&sleeper, sleepPath, nullptr, nullptr, argv, environ), 0);
    }
    // The holder has ended (its guard is gone); its child still runs.
    EXPECT_EQ(acquireInChild(), 1);
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

TEST_F(SingleInstanceGuardTest, AnUnusableLockFileIsAnError) {
    Result<SingleInstanceGuard> guard =
        SingleInstanceGuard::acquire(dir_.path("missing/zelvaret.lock"));
    ASSERT_FALSE(guard.ok());
    EXPECT_EQ(guard.error().number, 76);  // path not found, as for every file
    EXPECT_NE(guard.error().description.find("zelvaret.lock"), std::string::npos);
}

// The lock file's failures carry the numbers of every other file's.
TEST_F(SingleInstanceGuardTest, ALockFileInAReadOnlyDirectoryIsAnAccessError) {
    // Root is not bound by permission bits, so the attempt is made through runUnprivileged for
    // mode 0555 to count.
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    const std::string lock = lock_;
    testing::runUnprivileged(
        [&lock] {
            Result<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(lock);
            ASSERT_FALSE(guard.ok());
            EXPECT_EQ(guard.error().number, 75) << guard.error().description;
            EXPECT_NE(guard.error().description.find("Path/File access error (open " + lock),
                      std::string::npos)
                << guard.error().description;
        },
        {dir_.path()});
}

TEST_F(SingleInstanceGuardTest, ALockFileOnAReadOnlyFileSystemIsAnAccessError) {
    FileCalls calls = systemFileCalls();
    // Sets errno as the real open does, since a return of -1 alone does not tell the cause.
    calls.open = [](const char*, int, mode_t) {
        errno = EROFS;
        return -1;
    };
    FileCallsOverride readOnly(calls);
    Result<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(lock_);
    ASSERT_FALSE(guard.ok());
    EXPECT_EQ(guard.error().number, 75) << guard.error().description;
}

}  // namespace
}  // namespace zelvaret
