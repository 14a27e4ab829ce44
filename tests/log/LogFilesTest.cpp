/*
 * Checks the upkeep of the log on disk: moving a large log aside, clearing it and preparing its
 * text for the viewer. Each test lays out files in its own temporary directory, makes one or more
 * LogFiles calls, and compares the result with the files left behind. Rotation renames the log to
 * Eventlog.old and starts an empty one. loadForViewer rotates first and reads afterwards, so its
 * text depends on the outcome of the rotation.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "../support/TempDir.h"
#include "log/LogFiles.h"
#include "platform/FileCalls.h"

namespace zelvaret {
namespace {

using zelvaret::testing::TempDir;

// The two sizes stand on either side of the limit: 40000 bytes stay where they are, 40001 bytes
// are moved.
TEST(LogFiles, RotatesOnlyAboveFortyThousandBytes) {
    struct Case {
        std::size_t size;
        bool rotated;
    };
    for (const Case& c : {Case{40000, false}, Case{40001, true}}) {
        TempDir dir;
        dir.write("zelvaret.log", std::string(c.size, 'x'));
        dir.write("Eventlog.old", "previous generation");
        LogFiles files(dir.dir());
        Result<bool> result = files.rotateIfTooLarge();
        ASSERT_TRUE(result.ok()) << result.error().description;
        EXPECT_EQ(result.value(), c.rotated) << c.size;
        if (c.rotated) {
            EXPECT_EQ(dir.read("Eventlog.old"), std::string(c.size, 'x'));  // replaced
            // The log must exist again and be empty after the move. It is a new file, so its
            // private mode has to be set anew and is checked below.
            EXPECT_EQ(dir.read("zelvaret.log"), "");
            struct stat info {};
            ASSERT_EQ(::stat(dir.path("zelvaret.log").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        } else {
            EXPECT_EQ(dir.read("zelvaret.log").size(), c.size);
            EXPECT_EQ(dir.read("Eventlog.old"), "previous generation");
        }
        // Both cases end with the same two names, so a rotation may leave no temporary or extra
        // file behind.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Eventlog.old", "zelvaret.log"}));
    }
}

// A previous log spelled in another case (copied from a system whose names
// ignore case) is the previous generation too: after a rotation only the new
// one is left.
TEST(LogFiles, RotationReplacesThePreviousLogWhateverTheCaseOfItsName) {
    // This needs a file system that tells case apart, since two spellings of the previous log lie
    // side by side. Removing just one of them would leave a third entry. The new log gets the
    // lower-case name although the old one was found as Zelvaret.log.
    TempDir dir;
    dir.write("Zelvaret.log", std::string(40001, 'x'));
    dir.write("EVENTLOG.OLD", "older");
    dir.write("eventlog.old", "oldest");
    Result<bool> result = LogFiles(dir.dir()).rotateIfTooLarge();
    ASSERT_TRUE(result.ok()) << result.error().description;
    EXPECT_TRUE(result.value());
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Eventlog.old", "zelvaret.log"}));
    EXPECT_EQ(dir.read("Eventlog.old"), std::string(40001, 'x'));
}

// The break goes before a line, not after it, so a closing line end in the file adds no empty
// line. "one", "two" and an empty line give break-one, break-two and a lone break, while an empty
// file has no lines and gives no break. A bare LF in the file comes out as CR LF.
TEST(LogFiles, ViewerTextPutsALineBreakBeforeEveryLine) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"one\r\ntwo\r\n\r\n", "\r\none\r\ntwo\r\n"},
        {"no end", "\r\nno end"},
        {"lf\nonly\n", "\r\nlf\r\nonly"},
        {"caf\xC3\xA9 \xC2\xA4\r\n", "\r\ncaf\xC3\xA9 \xC2\xA4"},  // UTF-8 stays
        {"caf\xE9 \xA4\r\n", "\r\ncaf\xC3\xA9 \xC2\xA4"},          // Windows-1252 is decoded
    };
    // The last two cases give the same text from different bytes: E9 alone is not valid UTF-8, so
    // that file is decoded and E9 becomes C3 A9, while the valid file passes through unchanged.
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("zelvaret.log", c.bytes);
        Result<std::string> text = LogFiles(dir.dir()).viewerText();
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(text.value(), c.text);
    }
}

// The text is read after the rotation, so the viewer gets the new empty log and not the 40001
// bytes just moved away.
TEST(LogFiles, LoadForViewerRotatesThenShowsTheNewEmptyLog) {
    TempDir dir;
    dir.write("zelvaret.log", std::string(40001, 'x'));
    ViewerLoad load = LogFiles(dir.dir()).loadForViewer();
    EXPECT_TRUE(load.rotated);
    EXPECT_EQ(load.text, "");
    EXPECT_FALSE(load.failure.has_value());

    // A fresh object finds a log of zero bytes, so the decision comes from the file's size and not
    // from anything remembered.
    ViewerLoad again = LogFiles(dir.dir()).loadForViewer();  // nothing more to rotate
    EXPECT_FALSE(again.rotated);
}

// A missing log is an error for clear, but for the rotation it is a success with the value false,
// because there is nothing to move. Neither call may create the file.
TEST(LogFiles, AMissingLogIsReportedAndNothingIsCreated) {
    TempDir dir;
    LogFiles files(dir.dir());
    EXPECT_FALSE(files.logExists());
    Status cleared = files.clear();
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error().description, "LogFile does not Exist.");
    Result<bool> rotated = files.rotateIfTooLarge();
    ASSERT_TRUE(rotated.ok());
    EXPECT_FALSE(rotated.value());
    EXPECT_TRUE(dir.entries().empty());
}

// Clearing keeps the file and its spelling and only empties it. A second file in the usual
// spelling would show up in the entries.
TEST(LogFiles, ClearTruncatesTheLogFoundWithoutRegardToCase) {
    TempDir dir;
    dir.write("ZELVARET.LOG", "a\r\nb\r\n");
    LogFiles files(dir.dir());
    ASSERT_TRUE(files.logExists());
    ASSERT_TRUE(files.clear().ok());
    EXPECT_EQ(dir.read("ZELVARET.LOG"), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"ZELVARET.LOG"});
}

TEST(LogFiles, AFailedRotationIsReportedAndTheLogKept) {
    TempDir dir;
    dir.write("zelvaret.log", std::string(50000, 'x'));
    // "Eventlog.old" is a directory with content: it cannot be deleted.
    ASSERT_EQ(::mkdir(dir.path("Eventlog.old").c_str(), 0700), 0);
    dir.write("Eventlog.old/keep", "k");
    ViewerLoad load = LogFiles(dir.dir()).loadForViewer();
    // The failure is dereferenced on the next line, so the test must stop here if it is empty.
    ASSERT_TRUE(load.failure.has_value());
    EXPECT_EQ(*load.failure, "Cannot open log file.  It may be in use.  Please try again.");
    EXPECT_FALSE(load.rotated);
    // The text stays empty although the log still holds 50000 bytes: after a failed rotation the
    // viewer gets the message and no content.
    EXPECT_EQ(load.text, "");
    EXPECT_EQ(dir.read("zelvaret.log").size(), 50000u);
}

// The rotation's calls fail with the program's numbers; a file held by
// another program is the "may be in use" message.
TEST(LogFiles, AFailingCallOfTheRotationIsReportedWithTheProgramsErrorNumber) {
    struct Case {
        const char* name;
        std::function<void(FileCalls&)> inject;
        int number;
        std::string description;
    };
    // errno is what the error number is derived from, so it is set before -1 is returned.
    auto failWith = [](int error) {
        return [error](auto&&...) {
            errno = error;
            return -1;
        };
    };
    // Each case breaks a single call and leaves the others real. EPERM and EACCES give 75 and
    // EDQUOT gives 61, each with the failed call in the description. EBUSY also gives 75, but its
    // description is the whole "may be in use" sentence.
    const Case cases[] = {
        {"the previous log cannot be removed", [&](FileCalls& c) { c.unlink = failWith(EPERM); },
         75, "Path/File access error (unlink "},
        {"the log cannot be renamed", [&](FileCalls& c) { c.rename = failWith(EACCES); }, 75,
         "Path/File access error (rename "},
        {"the new log cannot be made", [&](FileCalls& c) { c.open = failWith(EDQUOT); }, 61,
         "Disk full (open "},
        {"the log is held by another program", [&](FileCalls& c) { c.rename = failWith(EBUSY); },
         75, "Cannot open log file.  It may be in use.  Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("zelvaret.log", std::string(40001, 'x'));
        // The unlink case needs a previous log, since there must be something to remove before the
        // rename.
        dir.write("Eventlog.old", "previous generation");
        FileCalls calls = systemFileCalls();
        c.inject(calls);
        // The files are laid out before the override begins. It lasts until the end of the loop
        // body and is destroyed before dir, which was declared earlier.
        FileCallsOverride faulty(calls);
        const Result<bool> rotated = LogFiles(dir.dir()).rotateIfTooLarge();
        ASSERT_FALSE(rotated.ok());
        EXPECT_EQ(rotated.error().number, c.number);
        EXPECT_EQ(rotated.error().description.rfind(c.description, 0), 0u)
            << rotated.error().description;
    }
}

}  // namespace
}  // namespace zelvaret
