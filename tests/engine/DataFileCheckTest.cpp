/*
 * Runs the data file check in-process on files in a temporary directory and compares its exit
 * code, output and error text. Code 0 means nothing to report, 1 means findings, written to the
 * output, and 2 means bad arguments or an unreadable file, explained in the error text alone.
 * Tests also compare the directory before and after, because a check must leave no trace.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "FakeRecordFacts.h"
#include "core/DataFileFormat.h"
#include "engine/DataFileCheck.h"
#include "platform/CivilDate.h"
#include "scheduler/TestRecords.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using test::byDay;
using test::with;
using zelvaret::testing::TempDir;

struct CheckRun {
    int code;
    std::string out;
    std::string err;
};

// Today is fixed at 21 December 2026, so that no result depends on the day the tests run.
CheckRun check(const std::vector<std::string>& args, const std::string& appDir) {
    test::FakeRecordFacts facts;
    std::ostringstream out, err;
    const int code = runDataFileCheck(args, appDir, facts, dayNumber(2026, 12, 21), out, err);
    return {code, out.str(), err.str()};
}

EventRecord named(EventRecord r, std::string description) {
    r[field::Description] = std::move(description);
    r[field::ProgramDir] = "/bin/";
    r[field::ProgramFile] = "true";
    return r;
}

// Replaces the UTF-8 "é" of a formatted file with its Windows-1252 byte, as
// the old program wrote it.
std::string asWindows1252(std::string text) {
    // Each replacement makes the text one byte shorter and leaves no new match, so searching again
    // from the start comes to an end.
    for (std::size_t at = text.find("\xC3\xA9"); at != std::string::npos;
         at = text.find("\xC3\xA9"))
        text.replace(at, 2, "\xE9");
    return text;
}

TEST(DataFileCheck, ReadsTheFileAsAStartDoesAndChangesNothing) {
    TempDir dir;
    // "on" in lower case is switched off by the normalisation after a load,
    // and a file that is not UTF-8 is read as Windows-1252.
    const std::string bytes = asWindows1252(formatDataFile({
        named(with(byDay("9*-01001", "09", "00", "00"), field::Enabled, "on"), "Off after load"),
        named(byDay("9*-01001", "09", "00", "00"), "Caf\xC3\xA9"),
        named(byDay("7", "09", "00", "00"), "Short day code"),
    }));
    dir.write("week.dat", bytes);
    const CheckRun run = check({"--check", dir.path("week.dat")}, dir.dir());
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err, "");
    // Rows count from zero. Row 0 has the same day code as row 1 but is switched off, so it gets
    // no line, and neither does row 2 with its short code. The name comes out as UTF-8 although
    // the file held the single byte.
    EXPECT_EQ(run.out, "#1  Event  Caf\xC3\xA9: never due: day code \"Never\"\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"week.dat"});
    // Neither the switched-off record nor the decoded text may be written back.
    EXPECT_EQ(dir.read("week.dat"), bytes);
}

TEST(DataFileCheck, WithoutAFileReadsTheOneOfTheSettings) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.path("data").c_str(), 0700), 0);
    dir.write("data/My.dat", formatDataFile({named(byDay("7*-01001", "10", "00", "00"), "Ten")}));
    dir.write("zelvaret.ini",
              "[zelvaret]\r\nDataFilePath=" + dir.path("data/") + "\r\nDataFileName=My.dat\r\n");
    // No arguments and a bare "--check" both take the file from the settings; this call tries the
    // first form, the later one the second.
    const CheckRun clean = check({}, dir.dir());
    EXPECT_EQ(clean.code, 0) << clean.err;
    EXPECT_EQ(clean.out, "");

    dir.write("data/My.dat",
              formatDataFile({named(byDay("7*-01001", "10", "00", "00"), "Ten"),
                              named(byDay("7*-01001", "10", "00", "00"), "Also ten")}));
    const CheckRun hidden = check({"--check"}, dir.dir());
    EXPECT_EQ(hidden.code, 1) << hidden.err;
    // Both records fall due at 10:00:00, and the lower row wins, so the finding is reported on row
    // 1 and names row 0.
    EXPECT_EQ(hidden.out,
              "#1  Event  Also ten: hidden: #0 falls due in the same second on every day this "
              "record could run, so only #0 runs\n");
}

TEST(DataFileCheck, BadArgumentsAndUnreadableFilesExitWithTwo) {
    TempDir dir;
    dir.write("a.dat", formatDataFile({named(byDay("7*-01001", "10", "00", "00"), "Ten")}));
    // A path that exists but is a directory must fail like a missing one, not read as an empty
    // file with no findings.
    ASSERT_EQ(::mkdir(dir.path("folder.dat").c_str(), 0700), 0);
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    };
    const Case cases[] = {
        {{dir.path("a.dat"), dir.path("a.dat")}, "usage: zelvaret --check [FILE]"},
        {{"--verbose"}, "usage: zelvaret --check [FILE]"},
        {{dir.path("none.dat")}, "none.dat"},
        {{dir.path("folder.dat")}, "folder.dat"},
        {{}, "Event.dat"},  // the settings name none, and AppDir has no Event.dat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CheckRun run = check(c.args, dir.dir());
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    }
    // A failed run must not create the file it looked for, such as none.dat or Event.dat.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.dat", "folder.dat"}));
}

}  // namespace
}  // namespace zelvaret
