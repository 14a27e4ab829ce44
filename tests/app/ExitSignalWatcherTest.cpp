#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "ui/ExitSignalWatcher.h"
#include "ui/QtEventPump.h"

namespace zelvaret {
namespace {

// Pumps events until the watcher has reported the expected number of signals
// (a generous limit keeps a failure from hanging the suite).
bool pumpUntilCount(const std::vector<int>& seen, std::size_t count) {
    QtEventPump pump;
    QElapsedTimer elapsed;
    elapsed.start();
    while (seen.size() < count && elapsed.elapsed() < 5000) pump.waitForEvents(50);
    return seen.size() == count;
}

TEST(ExitSignalWatcher, DeliversTermAndHupOnTheEventLoop) {
    std::vector<int> seen;
    {
        ExitSignalWatcher watcher([&](int signalNumber) { seen.push_back(signalNumber); });
        ASSERT_TRUE(watcher.install().ok());
        ::raise(SIGTERM);  // the process lives on: the handler only notes it
        ::raise(SIGHUP);
        EXPECT_TRUE(seen.empty()) << "nothing runs inside the signal handler";
        ASSERT_TRUE(pumpUntilCount(seen, 2));
        EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGHUP}));
    }
    // Gone with the watcher: the default action is back.
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace zelvaret
