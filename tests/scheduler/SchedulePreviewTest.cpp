/*
 * Runs runSchedulePreview inside the test process, with string streams for its output and a
 * temporary directory as its application directory. Each test writes the data files it needs,
 * passes the arguments and checks the exit code and both texts. Code 0 goes with a printed list of
 * runs, 1 with a data file that cannot be read and 2 with bad arguments.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../support/TempDir.h"
#include "TestRecords.h"
#include "core/DataFileFormat.h"
#include "preview/SchedulePreview.h"

namespace zelvaret {
namespace {

using test::byDate;
using test::byDay;
using test::with;
using zelvaret::testing::TempDir;

struct PreviewRun {
    int code;
    std::string out;
    std::string err;
};

// The streams are read only after the run has returned, so out and err hold its complete output.
PreviewRun preview(const std::vector<std::string>& args, const std::string& appDir) {
    std::ostringstream out, err;
    const int code = runSchedulePreview(args, appDir, out, err);
    return {code, out.str(), err.str()};
}

// Takes the record by value, so it can wrap the result of byDay or with and hand on a changed
// copy.
EventRecord named(EventRecord r, std::string description) {
    r[field::Description] = std::move(description);
    return r;
}

// The position in this list is the #number in the output. Rows 0 and 1 meet at 09:00 on weekdays,
// and only row 0 is printed. Row 2 runs at 23:00 and 23:30; its second repetition would fall on
// midnight and is dropped. The last two rows never run: one is off, the other has no time.
std::vector<EventRecord> sampleRecords() {
    return {
        named(byDay("8*-01001", "09", "00", "00"), "Weekday report"),
        named(with(byDay("7*-01001", "09", "00", "00", "Alarm"), field::AskFirst, "T"),
              "Same second, lower row wins"),
        named(with(byDay("7*+02030", "23", "00", "00", "Task"), field::AskFirst, "T"), "Late task"),
        named(byDate("12-21-2026*+01201", "06", "30", "00", "Multi"), "Two mornings"),
        named(with(byDay("7*-01001", "12", "00", "00"), field::Enabled, "Off"), "Off"),
        named(byDay("7*-01001", "", "", ""), "No time"),
    };
}

TEST(SchedulePreview, PrintsEveryDispatchInTimeOrder) {
    TempDir dir;
    dir.write("week.dat", formatDataFile(sampleRecords()));
    // 2026-12-20 is a Sunday.
    const PreviewRun run =
        preview({"--simulate", "2026-12-20 22:00:00", "2026-12-22 09:00:00", dir.path("week.dat")},
                dir.dir());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Both ends of the range count: the last line falls exactly on the end time.
    EXPECT_EQ(run.out,
              "2026-12-20 23:00:00  #2  Task  Late task\n"
              "2026-12-20 23:30:00  #2  Task  Late task\n"
              "2026-12-21 06:30:00  #3  Multi  Two mornings\n"
              "2026-12-21 09:00:00  #0  Event  Weekday report\n"
              "2026-12-21 23:00:00  #2  Task  Late task\n"
              "2026-12-21 23:30:00  #2  Task  Late task\n"
              "2026-12-22 06:30:00  #3  Multi  Two mornings\n"
              "2026-12-22 09:00:00  #0  Event  Weekday report\n");
}

TEST(SchedulePreview, ReadsTheSettingsDataFileAndCheckFreq) {
    TempDir dir;
    dir.write("Event.dat", formatDataFile({named(byDay("7*-01001", "10", "00", "00"), "Ten")}));
    dir.write("zelvaret.ini", "[zelvaret]\r\nCheckFreq=1000\r\nYieldToOthers=1\r\n");
    // No file is named here, so the run has to find Event.dat in the application directory. The
    // leading --simulate may be left out as well.
    const PreviewRun run = preview({"2026-12-21 09:59:59", "2026-12-21 10:00:00"}, dir.dir());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "2026-12-21 10:00:00  #0  Event  Ten\n");
}

TEST(SchedulePreview, BadArgumentsPrintTheUsageAndExitWithTwo) {
    TempDir dir;
    // Covers missing times, a date split from its time, a one-digit hour, a day that does not
    // exist, a range that runs backwards and one argument too many.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"--simulate"},
             {"2026-12-21 09:00:00"},
             {"2026-12-21", "09:00:00"},
             {"2026-12-21 9:00:00", "2026-12-22 09:00:00"},
             {"2026-02-30 09:00:00", "2026-03-01 09:00:00"},
             {"2026-12-22 09:00:00", "2026-12-21 09:00:00"},
             {"2026-12-21 09:00:00", "2026-12-22 09:00:00", "a.dat", "extra"},
         }) {
        const PreviewRun run = preview(args, dir.dir());
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage: zelvaret --simulate FROM TO [FILE]"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

TEST(SchedulePreview, AMissingOrUnreadableFileExitsWithOneWithoutAsking) {
    TempDir dir;
    const PreviewRun missing =
        preview({"2026-12-21 09:00:00", "2026-12-21 10:00:00", dir.path("none.dat")}, dir.dir());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.dat"), std::string::npos) << missing.err;

    const PreviewRun noDefault = preview({"2026-12-21 09:00:00", "2026-12-21 10:00:00"}, dir.dir());
    EXPECT_EQ(noDefault.code, 1);
    EXPECT_NE(noDefault.err.find("Event.dat"), std::string::npos) << noDefault.err;

    // A directory under the data file's name exists but cannot be read as a file, which has to end
    // like a missing file.
    ASSERT_EQ(::mkdir(dir.path("folder.dat").c_str(), 0700), 0);
    const PreviewRun folder =
        preview({"2026-12-21 09:00:00", "2026-12-21 10:00:00", dir.path("folder.dat")}, dir.dir());
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder.dat"});  // nothing written
}

}  // namespace
}  // namespace zelvaret
