#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/posix/SingleInstanceGuard.h"

extern char** environ;

namespace zelvaret {
namespace {

namespace fs = std::filesystem;

class SingleInstanceGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelvaret-guard-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        lock_ = (dir_ / "zelvaret.lock").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Tries the lock in a forked child: 1 acquired, 0 refused, 2 error.
    int acquireInChild() {
        pid_t pid = ::fork();
        if (pid == 0) {
            Result<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(lock_);
            ::_exit(!guard ? 2 : guard.value().acquired() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string lock_;
};

TEST_F(SingleInstanceGuardTest, SecondCopyIsRefusedWhileTheFirstRuns) {
    Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
    ASSERT_TRUE(first.ok()) << first.error().description;
    EXPECT_TRUE(first.value().acquired());
    EXPECT_TRUE(fs::exists(lock_));

    EXPECT_EQ(acquireInChild(), 0);

    // A second lock in the same process is refused too (flock is per open file).
    Result<SingleInstanceGuard> second = SingleInstanceGuard::acquire(lock_);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value().acquired());
}

TEST_F(SingleInstanceGuardTest, TheLockIsFreeAgainAfterTheFirstEnds) {
    {
        Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
        ASSERT_TRUE(first.ok() && first.value().acquired());
    }
    EXPECT_EQ(acquireInChild(), 1);
}

TEST_F(SingleInstanceGuardTest, AKilledHolderLeavesNoStaleLock) {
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
    EXPECT_EQ(acquireInChild(), 1);
}

TEST_F(SingleInstanceGuardTest, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    pid_t sleeper = 0;
    {
        Result<SingleInstanceGuard> first = SingleInstanceGuard::acquire(lock_);
        ASSERT_TRUE(first.ok() && first.value().acquired());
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
        SingleInstanceGuard::acquire((dir_ / "missing" / "zelvaret.lock").string());
    ASSERT_FALSE(guard.ok());
    EXPECT_EQ(guard.error().number, ENOENT);
    EXPECT_NE(guard.error().description.find("zelvaret.lock"), std::string::npos);
}

}  // namespace
}  // namespace zelvaret
