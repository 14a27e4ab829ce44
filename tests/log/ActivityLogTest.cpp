/*
 * Drives an ActivityLog against a temporary directory and compares the bytes it leaves there and
 * the failures it reports. LogFixture joins the log to a settings state, a fixed clock and a
 * handler that collects messages in a vector. A test sets up the state, appends lines, then looks
 * at the directory and at the collected messages. Log and test share the state, so a changed
 * appDir or keepLog takes effect at the next append.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "../support/ScriptedHost.h"
#include "../support/TempDir.h"
#include "log/ActivityLog.h"
#include "platform/FileCalls.h"

namespace zelvaret {
namespace {

using zelvaret::testing::TempDir;

// Stamps can be compared as literal text because the time stands still: 3 January 2026, 14:03:07
// becomes "01/03/26 at 14:03:07", month first.
class FixedClock : public Clock {
  public:
    LocalDateTime t{2026, 1, 3, 14, 3, 7, 0, 7};
    LocalDateTime now() const override { return t; }
};

// Members are built in the order they are declared, and log is given state, clock and formats, so
// those three must stay above it.
struct LogFixture {
    TempDir dir;
    AppState state;
    FixedClock clock;
    DateTimeText formats{"C"};
    ActivityLog log{state, clock, formats};
    std::vector<std::string> failures;

    LogFixture() {
        state.appDir = dir.dir();
        state.settings.keepLog = 1;
        // The handler keeps a pointer to this fixture, so a fixture must not be copied or moved
        // once it is built.
        log.setFailureHandler([this](std::string_view m) { failures.emplace_back(m); });
    }
};

TEST(ActivityLog, AppendsLinesWithCrLfInOneGroupPerCall) {
    LogFixture f;
    // The empty third string must still produce a line, which is the bare CR LF after "End Event"
    // in the expected text.
    f.log.append({"Running Event : Backup " + f.log.headerStamp(), "End Event", ""});
    f.log.append(std::vector<std::string>{"Password attempt on : " + f.log.shortDate() + " at " +
                                          f.log.systemTime()});
    EXPECT_EQ(f.dir.read("zelvaret.log"),
              "Running Event : Backup 01/03/26 at 14:03:07\r\nEnd Event\r\n\r\n"
              "Password attempt on : 01/03/26 at 14:03:07\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(f.dir.path("zelvaret.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // it holds the keystrokes records send
    EXPECT_TRUE(f.failures.empty());
}

TEST(ActivityLog, WritesNothingWhileOffExceptTheOneLineThatAlwaysGoesIn) {
    LogFixture f;
    f.state.settings.keepLog = 0;
    f.log.append({"Running Alarm : x"});
    // No file may appear at all, not even an empty one, while the log is off.
    EXPECT_EQ(f.dir.entries(), std::vector<std::string>{});
    f.log.appendEvenWhenOff({"Unable to Exit Windows"});
    EXPECT_EQ(f.dir.read("zelvaret.log"), "Unable to Exit Windows\r\n");
    f.state.settings.keepLog = 1;  // the flag is read at every call
    f.log.append({"End Log"});
    EXPECT_EQ(f.dir.read("zelvaret.log"), "Unable to Exit Windows\r\nEnd Log\r\n");
}

TEST(ActivityLog, AppendsToTheLogWhateverTheCaseOfItsName) {
    LogFixture f;
    f.dir.write("Zelvaret.log", "old\r\n");
    f.log.append({"new"});
    EXPECT_EQ(f.dir.entries(), std::vector<std::string>{"Zelvaret.log"});
    EXPECT_EQ(f.dir.read("Zelvaret.log"), "old\r\nnew\r\n");
}

// The first failure mutes those that follow, and a successful append ends the muting. Five appends
// therefore give two messages: "one" is reported, "two" is not, "three" succeeds, and "four" is
// reported again.
TEST(ActivityLog, ReportsAFailureOnceAndGoesOn) {
    LogFixture f;
    f.state.appDir = f.dir.path("missing/");  // the directory does not exist
    f.log.append({"one"});
    f.log.append({"two"});
    ASSERT_EQ(f.failures.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(f.failures[0].rfind(" Error #76 Path not found (open " + f.state.appDir, 0), 0u)
        << f.failures[0];
    EXPECT_NE(f.failures[0].find(" In AppendToLog"), std::string::npos) << f.failures[0];
    // Once writing works again, a later failure is reported again.
    f.state.appDir = f.dir.dir();
    f.log.append({"three"});
    f.state.appDir = f.dir.path("missing/");
    f.log.append({"four"});
    EXPECT_EQ(f.failures.size(), 2u);
    EXPECT_EQ(f.dir.read("zelvaret.log"), "three\r\n");
}

// Each call of the append reports with the number every file error carries.
TEST(ActivityLog, AFailingCallIsReportedWithTheProgramsErrorNumber) {
    struct Case {
        const char* name;
        std::function<void(FileCalls&)> inject;
        std::string start;
    };
    // The generic lambda takes whatever arguments it is given, so one helper can stand in for
    // open, write and close despite their different signatures. It sets errno before returning -1,
    // as the real calls do.
    auto failWith = [](int error) {
        return [error](auto&&...) {
            errno = error;
            return -1;
        };
    };
    // Different errno values map to the numbers 75, 61 and 57, and the call that failed is named
    // in brackets. The close case matters because the write before it has already succeeded, yet
    // the append must still count as failed.
    const Case cases[] = {
        {"a read-only file system", [&](FileCalls& c) { c.open = failWith(EROFS); },
         " Error #75 Path/File access error (open "},
        {"a full disk", [&](FileCalls& c) { c.write = failWith(ENOSPC); },
         " Error #61 Disk full (write "},
        {"an I/O error at the close", [&](FileCalls& c) { c.close = failWith(EIO); },
         " Error #57 Device I/O error (close "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogFixture f;
        FileCalls calls = systemFileCalls();
        c.inject(calls);
        {
            // The inner block limits the faulty calls to the append itself.
            FileCallsOverride faulty(calls);
            f.log.append({"one"});
        }
        ASSERT_EQ(f.failures.size(), 1u);
        EXPECT_EQ(f.failures[0].rfind(c.start + f.dir.path("zelvaret.log"), 0), 0u)
            << f.failures[0];
    }
}

TEST(ActivityLog, TheUsualReporterSetsThePersistentErrorAndShowsIt) {
    LogFixture f;
    zelvaret::testing::ScriptedHost host;
    // This replaces the collecting handler of the fixture, so the message goes to the host and not
    // to failures.
    f.log.setFailureHandler(ActivityLog::errorLineReporter(f.state, host));
    f.state.appDir = f.dir.path("missing/");
    f.log.append({"one"});
    ASSERT_EQ(host.errorLines.size(), 1u);
    EXPECT_EQ(f.state.persistentError, host.errorLines[0]);
}

}  // namespace
}  // namespace zelvaret
