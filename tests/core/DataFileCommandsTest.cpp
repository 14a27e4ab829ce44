/*
 * Runs the open, save and save-as commands against real temporary directories, with a scripted
 * host giving the answers and file picks a user would give. Each test starts from a loaded file
 * whose table has been edited but not saved, so the disk says "on disk" while memory says
 * "edited". A test queues its answers, runs a command, then compares its outcome with the shared
 * state, the bytes on disk and what the host recorded. Answers and picks must be queued before the
 * command that uses them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/DataFileCommands.h"
#include "core/DataFileFormat.h"
#include "core/IniFile.h"
#include "core/SettingsFile.h"
#include "platform/EventPump.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::ScriptedHost;
using testing::TempDir;

// Counts both kinds of call in one counter and returns at once, so a command under test never
// blocks waiting for events.
class CountingEventPump : public EventPump {
  public:
    void processPendingEvents() override { ++processed; }
    void waitForEvents(int) override { ++processed; }
    int processed = 0;
};

EventRecord named(const std::string& description) {
    EventRecord record = blankRecord();
    record[field::Description] = description;
    return record;
}

// The current file "Cur.dat" in data/, holding one record, loaded and edited.
class DataFileCommandsTest : public ::testing::Test {
  protected:
    // The order matters: the file must exist before it is read, and the edit must follow the read,
    // which replaces the table and clears dataChanged. The command line file is set to a non-empty
    // value so that tests can tell whether a command cleared it.
    DataFileCommandsTest() {
        state.appDir = app.dir();
        state.dataFileDir = data.dir();
        state.dataFileName = "Cur.dat";
        data.write("Cur.dat", formatDataFile({named("on disk")}));
        // EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
        state.table.setField(0, field::Description, "edited");
        state.dataChanged = true;
        state.commandLineDataFile = data.path("Cur.dat");
    }

    std::string descriptionOnDisk(const TempDir& dir, const std::string& name) const {
        const auto records = parseDataFile(dir.read(name));
        return records.empty() ? std::string("<none>") : records[0][field::Description];
    }

    // A key that is absent gives an empty optional, which compares unequal to any expected text.
    std::optional<std::string> setting(const std::string& key) const {
        return IniFile::fromBytes(app.read("zelvaret.ini")).value("zelvaret", key);
    }

    // Settings go to app and the data file to data, so an empty app directory proves that no
    // settings were written.
    TempDir app;
    TempDir data;
    AppState state;
    ScriptedHost host;
    CountingEventPump events;
};

TEST_F(DataFileCommandsTest, OpenAnsweredNoAndCancelledChangesNothing) {
    host.answers = {false};
    host.picks = {std::nullopt};
    EXPECT_EQ(openDataFileCommand(state, host, events), CommandOutcome::Cancelled);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].title, "Save Changes");
    EXPECT_EQ(host.questions[0].text, "Do you want to save the current data file Cur.dat first?");
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
    ASSERT_EQ(host.pickRequests.size(), 1u);
    EXPECT_EQ(host.pickRequests[0].mode, FilePickRequest::Mode::OpenDataFile);
    EXPECT_EQ(host.pickRequests[0].startDir, data.dir());
    EXPECT_EQ(host.pickRequests[0].startName, "Cur.dat");
    EXPECT_EQ(state.table.field(0, field::Description), "edited");
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(descriptionOnDisk(data, "Cur.dat"), "on disk");
    EXPECT_EQ(state.commandLineDataFile, data.path("Cur.dat"));
    // A lower bound, because the exact number of event rounds does not matter here.
    EXPECT_GE(events.processed, 1);
    // One busy period, which must also end when the command is cancelled.
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app.entries().size()) << "Open writes no settings";
}

TEST_F(DataFileCommandsTest, OpenSavesWhenAskedThenReadsThePickedFile) {
    TempDir other;
    // Two records, so the row count differs from the single row the fixture loaded.
    other.write("Next.dat", formatDataFile({named("next"), named("second")}));
    host.answers = {true};
    host.picks = {PickedFile{other.dir(), "Next.dat"}};
    EXPECT_EQ(openDataFileCommand(state, host, events), CommandOutcome::Done);
    // The save must reach the old path before the state moves on to the picked file.
    EXPECT_EQ(descriptionOnDisk(data, "Cur.dat"), "edited");
    EXPECT_EQ(state.dataFileDir, other.dir());
    EXPECT_EQ(state.dataFileName, "Next.dat");
    EXPECT_EQ(state.table.rowCount(), 2);
    EXPECT_EQ(state.table.field(0, field::Description), "next");
    EXPECT_FALSE(state.dataChanged);
    EXPECT_EQ(state.commandLineDataFile, "");
}

TEST_F(DataFileCommandsTest, OpenStopsWhenTheSaveItWasAskedForFails) {
    // This directory is never created, so the save fails. No pick is queued, as the command must
    // stop before it asks for one.
    state.dataFileDir = data.path("vanished/");
    host.answers = {true};
    EXPECT_EQ(openDataFileCommand(state, host, events), CommandOutcome::Failed);
    EXPECT_TRUE(host.pickRequests.empty()) << "no picker after a failed save";
    EXPECT_EQ(state.table.field(0, field::Description), "edited");
    EXPECT_TRUE(state.dataChanged);
    EXPECT_FALSE(host.errorLines.empty());
    EXPECT_EQ(host.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(DataFileCommandsTest, SaveWritesTheDataAndTheSettings) {
    EXPECT_EQ(saveDataFileCommand(state, host, events), CommandOutcome::Done);
    EXPECT_EQ(descriptionOnDisk(data, "Cur.dat"), "edited");
    EXPECT_FALSE(state.dataChanged);
    EXPECT_EQ(state.commandLineDataFile, "");
    EXPECT_EQ(setting("DataFilePath"), data.dir());
    EXPECT_EQ(setting("DataFileName"), "Cur.dat");
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(DataFileCommandsTest, SaveOverAnUnreadableFileOnlyAfterTheUserConfirms) {
    // A FIFO exists under the name but cannot be read as a data file; mode 0600 leaves its type,
    // not its permissions, as the cause.
    ASSERT_EQ(::mkfifo(data.path("Bad.dat").c_str(), 0600), 0);
    state.dataFileName = "Bad.dat";
    ASSERT_EQ(readDataFile(state, host), DataFileLoad::Unreadable);
    state.table.setField(0, field::Description, "typed after the failed read");

    host.answers = {false};
    EXPECT_EQ(saveDataFileCommand(state, host, events), CommandOutcome::Failed);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
    EXPECT_NE(host.questions[0].text.find(data.path("Bad.dat")), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(data.path("Bad.dat").c_str(), &status), 0);
    // Still a FIFO: a completed save would have left a regular file with records here.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(app.entries().empty()) << "no settings written";

    host.answers = {true};
    EXPECT_EQ(saveDataFileCommand(state, host, events), CommandOutcome::Done);
    EXPECT_EQ(descriptionOnDisk(data, "Bad.dat"), "typed after the failed read");
    EXPECT_FALSE(state.dataFileUnreadable);
}

TEST_F(DataFileCommandsTest, SaveOverAnExistingEventDatThatWasNotOpenedAsksFirst) {
    app.write("Event.dat", formatDataFile({named("never opened")}));
    state.dataFileName = "Gone.dat";
    host.answers = {false};  // no other file: the blank data file "Event.dat"
    ASSERT_EQ(readDataFile(state, host), DataFileLoad::Blank);

    host.answers = {false};
    EXPECT_EQ(saveDataFileCommand(state, host, events), CommandOutcome::Failed);
    // The host keeps its questions across calls: index 0 came from the read, index 1 from the
    // save.
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[1].title, "Replace Existing Data File?");
    EXPECT_EQ(host.questions[1].defaultButton, DefaultButton::No);
    EXPECT_NE(host.questions[1].text.find(app.path("Event.dat")), std::string::npos);
    EXPECT_EQ(descriptionOnDisk(app, "Event.dat"), "never opened");

    host.answers = {true};
    EXPECT_EQ(saveDataFileCommand(state, host, events), CommandOutcome::Done);
    EXPECT_EQ(descriptionOnDisk(app, "Event.dat"), "");
}

TEST_F(DataFileCommandsTest, SaveAsWritesTheNewFileAndRecordsItInTheSettings) {
    TempDir other;
    host.picks = {PickedFile{other.dir(), "Copy.dat"}};
    EXPECT_EQ(saveDataFileAsCommand(state, host, events), CommandOutcome::Done);
    ASSERT_EQ(host.pickRequests.size(), 1u);
    EXPECT_EQ(host.pickRequests[0].mode, FilePickRequest::Mode::SaveDataFile);
    EXPECT_EQ(host.pickRequests[0].startDir, data.dir());
    EXPECT_EQ(host.pickRequests[0].startName, "Cur.dat");
    EXPECT_EQ(descriptionOnDisk(other, "Copy.dat"), "edited");
    // Save As leaves the former file as it was, without the unsaved edit.
    EXPECT_EQ(descriptionOnDisk(data, "Cur.dat"), "on disk");
    EXPECT_EQ(state.dataFileDir, other.dir());
    EXPECT_EQ(state.dataFileName, "Copy.dat");
    EXPECT_EQ(state.commandLineDataFile, "");
    EXPECT_EQ(setting("DataFilePath"), other.dir());
    EXPECT_EQ(setting("DataFileName"), "Copy.dat");
}

TEST_F(DataFileCommandsTest, SaveAsCancelledOrFailedKeepsTheCurrentFile) {
    // Picks are used in order: the first call is cancelled, the second gets a directory that does
    // not exist.
    host.picks = {std::nullopt, PickedFile{data.path("no/such/"), "Copy.dat"}};
    EXPECT_EQ(saveDataFileAsCommand(state, host, events), CommandOutcome::Cancelled);
    EXPECT_EQ(saveDataFileAsCommand(state, host, events), CommandOutcome::Failed);
    EXPECT_EQ(state.dataFileDir, data.dir());
    EXPECT_EQ(state.dataFileName, "Cur.dat");
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.commandLineDataFile, data.path("Cur.dat"));
    EXPECT_TRUE(app.entries().empty()) << "no settings written";
    // Only the failed write reports an error; cancelling adds none.
    EXPECT_EQ(host.errorLines.size(), 1u);
}

}  // namespace
}  // namespace zelvaret
