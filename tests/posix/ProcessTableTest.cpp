#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "PosixTestSupport.h"
#include "platform/posix/ProcessIdentity.h"
#include "platform/posix/ProcessTable.h"
#include "platform/posix/ProgramStarter.h"

namespace zelvaret {
namespace {

using testing::eventually;
using testing::GroupKiller;
using testing::readFile;
using testing::TempDir;

class ProcessTableTest : public ::testing::Test {
  protected:
    // Starts a command line and returns its handle; the process group is
    // killed when the test ends, whatever happened.
    StartedProcess start(const std::string& commandLine, const std::string& directory = {}) {
        Result<SpawnedChild> child = startCommandLine(commandLine, directory);
        EXPECT_TRUE(child.ok()) << (child.ok() ? "" : child.error().description);
        if (!child.ok()) return {};
        pid_t pid = child.value().pid;
        killers.emplace_back(std::make_unique<GroupKiller>(pid, GroupKiller::Scope::OurChild));
        return StartedProcess{pid, table.adopt(std::move(child).value())};
    }

    std::uint32_t exitCodeWhenEnded(ProcessHandle handle) {
        EXPECT_TRUE(eventually([&] { return table.exitCode(handle) != kStillActive; }));
        return table.exitCode(handle);
    }

    TempDir dir;
    ProcessTable table;
    // Declared last so they go first: every process group a test started is
    // killed before the table lets go of its children.
    std::vector<std::unique_ptr<GroupKiller>> killers;
};

TEST_F(ProcessTableTest, ReturnsAtOnceAndReportsStillActiveUntilTheEnd) {
    StartedProcess sleeper = start("/bin/sleep 30");
    ASSERT_GT(sleeper.pid, 0);
    ASSERT_NE(sleeper.handle, kNoProcess);
    EXPECT_EQ(table.exitCode(sleeper.handle), kStillActive);
    EXPECT_TRUE(table.terminate(sleeper.handle, 0));
    // Ending returns once the process is gone: the caller reads the code
    // right after it (the termination queue logs "Closed" or "Unable to close").
    EXPECT_EQ(table.exitCode(sleeper.handle), 0u);
    table.release(sleeper.handle);
}

TEST_F(ProcessTableTest, ReportsHowAProgramEnded) {
    StartedProcess exits = start("/bin/sh -c \"exit 42\"");
    EXPECT_EQ(exitCodeWhenEnded(exits.handle), 42u);
    // Asking again gives the same answer: the child is kept until released.
    EXPECT_EQ(table.exitCode(exits.handle), 42u);

    StartedProcess ended = start("/bin/sleep 30");
    EXPECT_TRUE(table.terminate(ended.handle, 7));
    EXPECT_EQ(exitCodeWhenEnded(ended.handle), 7u);
    EXPECT_FALSE(table.terminate(ended.handle, 8)) << "already ended";

    StartedProcess signalled = start("/bin/sleep 30");
    ASSERT_EQ(::kill(static_cast<pid_t>(signalled.pid), SIGTERM), 0);
    EXPECT_EQ(exitCodeWhenEnded(signalled.handle), 128u + SIGTERM);
}

TEST_F(ProcessTableTest, StartsInTheWorkingDirectoryInItsOwnSession) {
    StartedProcess child = start("/bin/sh -c \"pwd > where.txt\"", dir.path());
    EXPECT_EQ(exitCodeWhenEnded(child.handle), 0u);
    EXPECT_EQ(readFile(dir.path("where.txt")), dir.path() + "\n");

    StartedProcess leader = start("/bin/sleep 30");
    std::optional<ProcessIdentity> identity = readProcessIdentity(leader.pid);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->session, leader.pid);
    EXPECT_EQ(identity->processGroup, leader.pid);
    EXPECT_EQ(identity->parent, ::getpid());
}

TEST_F(ProcessTableTest, ChildGetsNullInputNoStrayDescriptorsAndDefaultSignals) {
    int stray = ::open("/dev/null", O_RDONLY);  // deliberately inheritable
    ASSERT_GE(stray, 0);
    ASSERT_GE(::dup2(stray, 50), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldUsr1 {};
    ::sigaction(SIGUSR1, &ignore, &oldUsr1);
    sigset_t blocked, oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &oldMask);

    // The signal sets are grep's own: the shell itself blocks everything for
    // a moment whenever it starts a command.
    std::string script =
        "{ readlink /proc/self/fd/0; if [ -e /proc/$$/fd/50 ]; then echo open; else echo closed; "
        "fi; grep -E '^Sig(Blk|Ign)' /proc/self/status; } > report.txt";
    StartedProcess child = start("/bin/sh -c \"" + script + "\"", dir.path());
    std::uint32_t code = exitCodeWhenEnded(child.handle);

    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGUSR1, &oldUsr1, nullptr);
    ::close(50);
    ::close(stray);

    EXPECT_EQ(code, 0u);
    std::string report = readFile(dir.path("report.txt"));
    EXPECT_NE(report.find("/dev/null\nclosed\n"), std::string::npos) << report;
    EXPECT_NE(report.find("SigBlk:\t0000000000000000"), std::string::npos) << report;
    // SIGUSR1 is bit 9 (value 0x200) of the ignored set.
    std::size_t ignored = report.find("SigIgn:\t");
    ASSERT_NE(ignored, std::string::npos);
    unsigned long long mask = std::stoull(report.substr(ignored + 8, 16), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGUSR1 - 1)), 0u) << report;
}

TEST_F(ProcessTableTest, EndingAProgramEndsItsGrandchildren) {
    struct Case {
        const char* script;
        bool leaderEnds;
    };
    // A program that waits for its helper, and a launcher that leaves it
    // running and exits: both helpers go with the program.
    const Case cases[] = {{"wait", false}, {"exit 4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string pidFile = dir.path("grandchild.pid");
        ::unlink(pidFile.c_str());
        StartedProcess parent = start(
            "/bin/sh -c \"sleep 300 & echo $! > grandchild.pid; " + std::string(c.script) + "\"",
            dir.path());
        std::string text;
        ASSERT_TRUE(eventually([&] {
            text = readFile(pidFile);
            return !text.empty() && text.back() == '\n';
        }));
        pid_t grandchild = static_cast<pid_t>(std::stol(text));
        GroupKiller alsoTheGrandchild(grandchild);
        if (c.leaderEnds) {
            EXPECT_EQ(exitCodeWhenEnded(parent.handle), 4u);
        }
        ASSERT_FALSE(testing::processEnded(grandchild));

        EXPECT_TRUE(table.terminate(parent.handle, 1));
        EXPECT_TRUE(eventually([&] { return testing::processEnded(grandchild); }));
        EXPECT_EQ(exitCodeWhenEnded(parent.handle), c.leaderEnds ? 4u : 1u);
        EXPECT_FALSE(table.terminate(parent.handle, 1)) << "nothing left to end";
        table.release(parent.handle);
    }
}

TEST_F(ProcessTableTest, WatchesAndEndsAProcessItDidNotStart) {
    // The grandchild is not our child: its handle comes from pidfd_open.
    start("/bin/sh -c \"sleep 300 & echo $! > grandchild.pid; wait\"", dir.path());
    std::string text;
    ASSERT_TRUE(eventually([&] {
        text = readFile(dir.path("grandchild.pid"));
        return !text.empty() && text.back() == '\n';
    }));
    pid_t grandchild = static_cast<pid_t>(std::stol(text));
    GroupKiller alsoTheGrandchild(grandchild);

    ProcessHandle handle = table.open(grandchild);
    ASSERT_NE(handle, kNoProcess);
    EXPECT_EQ(table.exitCode(handle), kStillActive);
    EXPECT_TRUE(table.terminate(handle, 5));
    EXPECT_EQ(table.exitCode(handle), 5u);
    EXPECT_FALSE(table.terminate(handle, 5)) << "already ended";
    table.release(handle);
}

TEST_F(ProcessTableTest, FailureNumbersOfAStart) {
    testing::writeFile(dir.path("data.txt"), "x", 0644);
    struct Case {
        std::string line;
        std::string directory;
        int number;
    };
    const Case cases[] = {
        {dir.path("missing"), "", 53},
        {dir.path("nodir/prog"), "", 76},
        {dir.path("data.txt"), "", 75},
        {dir.path(), "", 75},
        {"/bin/true", dir.path("no such dir"), 76},
        {"/bin/true", dir.path("data.txt"), 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " in " + c.directory);
        Result<SpawnedChild> child = startCommandLine(c.line, c.directory);
        ASSERT_FALSE(child.ok());
        EXPECT_EQ(child.error().number, c.number) << child.error().description;
    }
}

// The size of this process's address space now, from /proc.
rlim_t addressSpaceInUse() {
    std::string status = readFile("/proc/self/status");
    std::size_t at = status.find("VmSize:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7)) * 1024;
}

// With the address space capped at what is in use, posix_spawn cannot map
// the new process's stack and fails with ENOMEM. Exits with the number.
[[noreturn]] void startWithCappedAddressSpace() {
    rlimit limit{};
    limit.rlim_cur = addressSpaceInUse() + 4096;
    limit.rlim_max = RLIM_INFINITY;
    ::setrlimit(RLIMIT_AS, &limit);
    Result<SpawnedChild> child = startCommandLine("/bin/true", "");
    std::_Exit(child.ok() ? 0 : child.error().number);
}

TEST(ProcessStartOutOfMemory, IsFailureSeven) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs far more address space than a limit leaves";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWithCappedAddressSpace(), ::testing::ExitedWithCode(7), "");
#endif
}

TEST_F(ProcessTableTest, HandlesAreIndependentAndReleasedOnce) {
    StartedProcess child = start("/bin/sh -c \"exit 3\"");
    ProcessHandle second = table.open(child.pid);
    ASSERT_NE(second, kNoProcess);
    EXPECT_NE(second, child.handle);
    EXPECT_EQ(table.openHandleCount(), 2u);

    EXPECT_EQ(exitCodeWhenEnded(second), 3u);
    table.release(child.handle);
    // The second handle still names the ended child and reads its code.
    EXPECT_EQ(table.exitCode(second), 3u);
    table.release(second);
    EXPECT_EQ(table.openHandleCount(), 0u);
    // A released handle is gone for good, and releasing it again is harmless.
    EXPECT_EQ(table.exitCode(second), 0u);
    table.release(second);
    EXPECT_FALSE(table.terminate(second, 0));
    EXPECT_EQ(testing::countChildren().zombies, 0);
}

TEST_F(ProcessTableTest, OpensProcessesItDidNotStart) {
    EXPECT_EQ(table.open(0), kNoProcess);
    EXPECT_EQ(table.open(-5), kNoProcess);
    EXPECT_EQ(table.open(999999999), kNoProcess);

    ProcessHandle self = table.open(::getpid());
    ASSERT_NE(self, kNoProcess);
    EXPECT_EQ(table.exitCode(self), kStillActive);
    table.release(self);
}

TEST_F(ProcessTableTest, LeavesNoZombieAfterAThousandStarts) {
    for (int i = 0; i < 1000; ++i) {
        Result<SpawnedChild> child = startCommandLine("/bin/true", "");
        ASSERT_TRUE(child.ok()) << child.error().description;
        ProcessHandle handle = table.adopt(std::move(child).value());
        if (i % 2 == 0) {
            // Released at once, most likely while still running: the reaper's job.
            table.release(handle);
        } else {
            // Released after it ended: reaped on release.
            exitCodeWhenEnded(handle);
            table.release(handle);
        }
    }
    EXPECT_TRUE(eventually([] { return testing::countChildren().all == 0; }))
        << testing::countChildren().all << " children left, " << testing::countChildren().zombies
        << " of them zombies";
}

}  // namespace
}  // namespace zelvaret
