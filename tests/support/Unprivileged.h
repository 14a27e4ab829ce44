#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace zelvaret::testing {

// The ordinary user the checks run as when the tests run as root.
inline constexpr uid_t kUnprivilegedUser = 65534;   // nobody
inline constexpr gid_t kUnprivilegedGroup = 65534;  // nogroup

// Runs check in a forked child that holds no privileges over files: when the
// tests run as root, the child gives up root for nobody (all groups, then the
// user ids, so no capability is left) before check runs; as an ordinary user
// the child keeps that user. Permission bits then bind as they bind any
// user, and a check that needs a read-only file or an unreadable directory
// never has to skip. The paths in handOver (with everything below them)
// become the child's user's first, so that the child owns the files it
// works on as a user owns their own. check uses the usual EXPECT and
// ASSERT macros; its failures are reported from the child and fail the
// test. The child's changes to memory are lost with it: check looks at its
// results itself.
inline void runUnprivileged(const std::function<void()>& check,
                            std::initializer_list<std::string> handOver = {}) {
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const std::string& top : handOver) {
            ASSERT_EQ(::lchown(top.c_str(), kUnprivilegedUser, kUnprivilegedGroup), 0) << top;
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(top, error);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                ::lchown(it->path().c_str(), kUnprivilegedUser, kUnprivilegedGroup);
        }
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (root && (::setgroups(0, nullptr) != 0 ||
                     ::setresgid(kUnprivilegedGroup, kUnprivilegedGroup, kUnprivilegedGroup) != 0 ||
                     ::setresuid(kUnprivilegedUser, kUnprivilegedUser, kUnprivilegedUser) != 0)) {
            std::fprintf(stderr, "could not give up root\n");
            ::_exit(2);
        }
        const ::testing::TestResult* result =
            ::testing::UnitTest::GetInstance()->current_test_info()->result();
        const int partsBefore = result->total_part_count();
        check();
        bool failed = false;
        for (int i = partsBefore; i < result->total_part_count(); ++i)
            failed = failed || result->GetTestPartResult(i).failed();
        std::fflush(nullptr);
        ::_exit(failed ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged check did not end normally";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged check failed (see above)";
}

}  // namespace zelvaret::testing
