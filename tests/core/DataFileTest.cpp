#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>

#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/DataFileFormat.h"
#include "core/EventTable.h"
#include "core/FileSystem.h"
#include "platform/FileCalls.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvaret {
namespace {

using testing::ScriptedHost;
using testing::TempDir;

std::string numberedLines(int count, std::string_view end = "\r\n") {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line" + std::to_string(i) + std::string(end);
    return text;
}

EventRecord sampleRecord(const std::string& description) {
    EventRecord record = blankRecord();
    record[field::Description] = description;
    record[field::DayCode] = "3*+02105";
    record[field::Enabled] = "On";
    record[field::Type] = "Alarm";
    record[field::AlarmText] = "Wake up\r\nnow\n";
    record[field::Keystrokes] =
        "<ML>1\xC2\xA4"
        "2";
    record[field::DateCode] = "12-30-2026*+05201";
    return record;
}

std::string randomBytes(std::size_t count) {
    std::mt19937 random(1967);
    std::string bytes(count, '\0');
    for (char& ch : bytes) ch = static_cast<char>(random() & 0xFF);
    return bytes;
}

// ---------------------------------------------------------------- format

TEST(DataFileFormat, ThirtyLinesMakeARecordAndAShortTailIsKept) {
    EXPECT_TRUE(parseDataFile("").empty());
    EXPECT_EQ(parseDataFile(numberedLines(60)).size(), 2u);
    EXPECT_EQ(parseDataFile(numberedLines(60, "\n")).size(), 2u);

    const auto withTail = parseDataFile(numberedLines(62));
    ASSERT_EQ(withTail.size(), 3u);
    EXPECT_EQ(withTail[1][29], "line59");
    EXPECT_EQ(withTail[2][0], "line60");
    EXPECT_EQ(withTail[2][1], "line61");
    EXPECT_EQ(withTail[2][2], "");
    EXPECT_EQ(withTail[2][29], "");

    // A last line without its line end is still a field.
    EXPECT_EQ(parseDataFile("only").at(0)[0], "only");
}

TEST(DataFileFormat, WritesOneCrLfLinePerFieldWithLineBreaksRemoved) {
    EventRecord record;
    record[0] = "a";
    record[16] = "two\r\nlines\rand\nmore";
    const std::string bytes = formatDataFile({record});
    std::string expected;
    for (int f = 0; f < kFieldCount; ++f)
        expected += (f == 0 ? "a" : f == 16 ? "twolinesandmore" : "") + std::string("\r\n");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(formatDataFile(std::vector<EventRecord>{}), "");
}

// The writer copies short values as 16-byte blocks and finds line breaks
// inside values by counting the lines it wrote: each kind of value, in a
// field at the start, middle or end of the last record, must come out as a
// plain writer would write it.
TEST(DataFileFormat, WriterAgreesWithAPlainWriterForEveryKindOfValue) {
    const auto plainWriter = [](const std::vector<EventRecord>& records) {
        std::string bytes;
        for (const auto& record : records)
            for (const auto& value : record) {
                for (char ch : value)
                    if (ch != '\r' && ch != '\n') bytes += ch;
                bytes += "\r\n";
            }
        return bytes;
    };
    std::string reserved = "short";
    reserved.reserve(200);  // a short value in a large buffer
    std::string emptyReserved;
    emptyReserved.reserve(64);
    const std::string values[] = {
        "",
        "a",
        std::string(15, 'x'),
        std::string(16, 'x'),
        std::string(17, 'x'),
        std::string(40, 'x'),
        reserved,
        emptyReserved,
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "x\r",
        "\nx",
        "a\rb",
        "a\r\nb",
        std::string(14, 'x') + "\r",
        std::string(15, 'x') + "\n",
        std::string(40, 'x') + "\r\n",
        "\r" + std::string(40, 'x'),
    };
    EventRecord clean = sampleRecord("clean");
    clean[field::AlarmText] = "no line breaks";
    for (const std::string& value : values) {
        for (const int where : {0, 15, kFieldCount - 1}) {
            EventRecord record = clean;
            record[static_cast<std::size_t>(where)] = value;
            const std::vector<EventRecord> records = {clean, clean, record};
            ASSERT_EQ(formatDataFile(records), plainWriter(records))
                << ::testing::PrintToString(value) << " in field " << where;
        }
    }
}

// Records read from texts whose lines end in every way and cross the
// reader's blocks, against the lines grouped by thirty; each record, the
// short last one too, is handed to the finisher once.
TEST(DataFileFormat, ReaderAgreesWithLinesGroupedByThirty) {
    const auto plainReader = [](std::string_view text) {
        std::vector<EventRecord> records;
        std::string line;
        std::size_t fieldIndex = kFieldCount;
        const auto store = [&] {
            if (fieldIndex == kFieldCount) {
                records.emplace_back();
                fieldIndex = 0;
            }
            records.back()[fieldIndex++] = line;
            line.clear();
        };
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n') {
                line += text[i];
                continue;
            }
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            store();
        }
        if (!line.empty()) store();
        return records;
    };
    const RecordFinisher markFinished = [](EventRecord& record) {
        record[field::AskFirst] += "finished";
    };
    std::mt19937 random(30);
    const char alphabet[] = {'a', 'b', 'c', '-', '\r', '\n'};
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 3000, ' ');
        for (char& ch : text) ch = alphabet[random() % (random() % 4 == 0 ? 6 : 4)];
        std::vector<EventRecord> expected = plainReader(text);
        ASSERT_EQ(parseDataFile(text), expected) << "round " << round;
        for (auto& record : expected) record[field::AskFirst] += "finished";
        ASSERT_EQ(parseDataFile(text, markFinished), expected) << "round " << round;
    }
}

TEST(DataFileFormat, WindowsFileReadsBackUnchanged) {
    // Field 4 of a Multi with 0xA4 separators and an accented description,
    // as the Windows program wrote them.
    std::string bytes =
        "F\xEAte\r\n\r\n\r\n\r\n<ML>1\xA4"
        "2\xA4"
        "3\r\n";
    for (int f = 5; f < kFieldCount; ++f) bytes += "\r\n";
    const auto records = parseDataFile(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], "F\xC3\xAAte");
    EXPECT_EQ(records[0][4],
              "<ML>1\xC2\xA4"
              "2\xC2\xA4"
              "3");
    // Written back in UTF-8, it reads the same again.
    EXPECT_EQ(parseDataFile(formatDataFile(records)), records);
}

// A file that is UTF-8 but for one line (a Windows-1252 path brought in from
// an old file) keeps its UTF-8 values: only that line is read as Windows-1252,
// and the file written back holds each value once, in UTF-8.
TEST(DataFileFormat, EachLineIsDecodedOnItsOwn) {
    std::string bytes =
        "F\xC3\xAAte \xE2\x82\xAC\r\n\r\nC:\\Andr\xE9\\x.exe\r\n\r\n<ML>1\xC2\xA4"
        "2\r\n";
    for (int f = 5; f < kFieldCount; ++f) bytes += "\r\n";
    const auto records = parseDataFile(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], "F\xC3\xAAte \xE2\x82\xAC");
    EXPECT_EQ(records[0][2], "C:\\Andr\xC3\xA9\\x.exe");
    EXPECT_EQ(records[0][4],
              "<ML>1\xC2\xA4"
              "2");
    const std::string written = formatDataFile(records);
    EXPECT_TRUE(written.starts_with("F\xC3\xAAte \xE2\x82\xAC\r\n\r\nC:\\Andr\xC3\xA9\\x.exe\r\n"));
    EXPECT_EQ(parseDataFile(written), records);
}

// A first field that begins with U+FEFF keeps it: the writer writes no byte
// order mark of its own, and the reader drops only one, so the file's first
// bytes are a mark only where a field's U+FEFF needs one before it.
TEST(DataFileFormat, LeadingByteOrderMarkCharacterOfAFieldSurvives) {
    const std::string feff = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string firstField;
        std::string otherField;
    };
    const Case cases[] = {
        {"U+FEFF first", feff + "Backup", ""},
        {"U+FEFF twice", feff + feff, "x"},
        {"U+FEFF elsewhere only", "Backup", feff + "y"},
        {"no U+FEFF", "Backup", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecord record = blankRecord();
        record[field::Description] = c.firstField;
        record[field::ProgramFile] = c.otherField;
        const std::string written = formatDataFile({record, blankRecord()});
        EXPECT_EQ(written.starts_with(feff), c.firstField.starts_with(feff));
        EXPECT_EQ(written.starts_with(feff + feff), c.firstField.starts_with(feff));
        const auto records = parseDataFile(written);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0], record);
    }
    // A mark that a text editor put before the file is dropped, once.
    EXPECT_EQ(parseDataFile(feff + "name\r\n")[0][0], "name");
    EXPECT_EQ(parseDataFile(feff + feff + "name\r\n")[0][0], feff + "name");
    // The rest of the first line decides its encoding as for any line: with a
    // Windows-1252 byte in it, the U+FEFF bytes are Windows-1252 too.
    EXPECT_EQ(parseDataFile(feff + feff + "n\xE9\r\n")[0][0], "\xC3\xAF\xC2\xBB\xC2\xBFn\xC3\xA9");
}

// ---------------------------------------------------------------- reader

class DataFileTest : public ::testing::Test {
  protected:
    DataFileTest() {
        state.appDir = app.dir();
        state.dataFileDir = data.dir();
        state.dataFileName = "My.dat";
    }

    void writeRecords(const TempDir& where, const std::string& name,
                      const std::vector<EventRecord>& records) {
        where.write(name, formatDataFile(records));
    }

    static void expectBlankDataFile(const AppState& state) {
        ASSERT_EQ(state.table.rowCount(), kBlankDataFileRows);
        for (const auto& record : state.table.records()) {
            EXPECT_EQ(record[field::Description], "");
            EXPECT_EQ(record[field::Type], "Event");
            EXPECT_EQ(record[field::Enabled], "Off");
            EXPECT_EQ(record[field::DayCode], "9*-01001");
            EXPECT_EQ(record[field::DateCode], "03-30-1967*-01001");
        }
    }

    TempDir app;
    TempDir data;
    AppState state;
    ScriptedHost host;
};

TEST_F(DataFileTest, ReadsAndNormalisesTheFileAndClearsDataChanged) {
    EventRecord added = blankRecord();  // field 5 "9", field 25 empty
    EventRecord lowerCase = blankRecord();
    lowerCase[field::Enabled] = "on";
    lowerCase[field::Type] = "task";
    writeRecords(data, "My.dat", {sampleRecord("one"), added, lowerCase});
    state.dataChanged = true;

    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    ASSERT_EQ(state.table.rowCount(), 3);
    const EventRecord& first = state.table.record(0);
    EXPECT_EQ(first[field::Description], "one");
    EXPECT_EQ(first[field::AlarmText], "Wake upnow");
    EXPECT_EQ(first[field::DayCode], "3*+02105");
    EXPECT_EQ(first[field::Type], "Alarm");
    EXPECT_EQ(state.table.row(1)[field::DayCode], "9*-01001");
    EXPECT_EQ(state.table.row(1)[field::DateCode], "03-30-1967*-01001");
    EXPECT_EQ(state.table.row(2)[field::Enabled], "Off");
    EXPECT_EQ(state.table.row(2)[field::Type], "Event");
    EXPECT_FALSE(state.dataChanged);
    EXPECT_EQ(state.dataFileDir, data.dir());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(DataFileTest, EmptyFileGivesOneNormalisedRecord) {
    data.write("My.dat", "");
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    ASSERT_EQ(state.table.rowCount(), 1);
    EXPECT_EQ(state.table.row(0)[field::DayCode], "9*-01001");
}

TEST_F(DataFileTest, FileMissingFromItsDirectoryIsFoundInAppDir) {
    writeRecords(app, "My.dat", {sampleRecord("in app dir")});
    for (const std::string& dir : {std::string(), data.dir()}) {
        state.dataFileDir = dir;
        EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read) << dir;
        EXPECT_EQ(state.dataFileDir, app.dir());
        EXPECT_EQ(state.table.row(0)[field::Description], "in app dir");
    }
}

TEST_F(DataFileTest, NameMatchesWithoutRegardToCaseAndTakesTheNameOnDisk) {
    writeRecords(data, "My.dat", {sampleRecord("found")});
    state.dataFileDir = data.dir().substr(0, data.dir().size() - 1);  // without the separator
    state.dataFileName = "MY.DAT";
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    EXPECT_EQ(state.dataFileName, "My.dat");
    EXPECT_EQ(state.dataFileDir, data.dir());
    EXPECT_EQ(state.table.row(0)[field::Description], "found");
}

// The first run: no settings, so no data file is named, and none is there yet.
TEST_F(DataFileTest, WithoutANamedFileTheFirstRunStartsANewOneWithoutAQuestion) {
    for (const std::string& dir : {std::string(), data.dir()}) {
        SCOPED_TRACE(dir);
        state.dataFileDir = dir;
        state.dataFileName.clear();
        state.dataChanged = true;
        EXPECT_EQ(readDataFile(state, host), DataFileLoad::New);
        EXPECT_TRUE(host.questions.empty());
        EXPECT_TRUE(host.errorLines.empty());
        expectBlankDataFile(state);
        EXPECT_FALSE(state.dataChanged);
        EXPECT_EQ(state.dataFileDir, app.dir());
        EXPECT_EQ(state.dataFileName, "Event.dat");
        EXPECT_EQ(newDataFileNotice(state),
                  "A new, blank data file was made: " + app.path("Event.dat") +
                      " (it is written at Save, and when you exit).");
        EXPECT_TRUE(app.entries().empty()) << "written only when the data is saved";
    }
    ASSERT_TRUE(writeDataFile(state, host).ok()) << "nothing stands in the way of the write";
    EXPECT_EQ(app.entries(), (std::vector<std::string>{"Event.dat"}));
}

// Without settings but with the default file in place (the settings were
// removed, or the file was copied in): there is nothing to ask about.
TEST_F(DataFileTest, WithoutANamedFileTheDefaultFileIsRead) {
    state.dataFileName.clear();
    writeRecords(app, "EVENT.DAT", {sampleRecord("kept")});
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(state.dataFileName, "EVENT.DAT") << "the name on disk";
    EXPECT_EQ(state.table.row(0)[field::Description], "kept");

    std::filesystem::remove(app.path("EVENT.DAT"));
    std::filesystem::create_directory(app.path("Event.dat"));
    state.dataFileName.clear();
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Unreadable);
    EXPECT_TRUE(state.dataFileUnreadable) << "a directory cannot be read: not saved over";
}

TEST_F(DataFileTest, MissingFileQuestionNoGivesTheBlankDataFile) {
    host.answers = {false};
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Blank);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].title, "Missing or Invalid Event Data File!");
    EXPECT_EQ(host.questions[0].text,
              "Zelvaret can't find : " + app.dir() +
                  "My.dat\n\nIf you do not open another data file now, Zelvaret will create a "
                  "new, blank data file named \"Event.dat\", and save it when you exit.\n\nDo "
                  "you want to look for another event data file to open?");
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::Yes);
    expectBlankDataFile(state);
    EXPECT_EQ(state.dataFileDir, app.dir());
    EXPECT_EQ(state.dataFileName, "Event.dat");
    EXPECT_TRUE(app.entries().empty()) << "the blank file is written only when data is saved";

    ASSERT_TRUE(writeDataFile(state, host).ok());
    EXPECT_EQ(app.entries(), (std::vector<std::string>{"Event.dat"}));
    EXPECT_EQ(parseDataFile(app.read("Event.dat")).size(), std::size_t{kBlankDataFileRows});
}

// The blank data file takes the name "Event.dat" in AppDir. When a file of
// that name is already there (the named file was missing, the usual one is
// not), it was never opened: the exit's write must not replace it with blank
// records, a confirmed write may.
TEST_F(DataFileTest, BlankDataFileNeverSilentlyReplacesAnExistingEventDat) {
    writeRecords(app, "Event.dat", {sampleRecord("the user's schedule")});
    const std::string before = app.read("Event.dat");
    host.answers = {false};
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Blank);
    expectBlankDataFile(state);
    EXPECT_EQ(state.dataFileName, "Event.dat");
    EXPECT_TRUE(host.errorLines.empty()) << "nothing is wrong yet";

    state.dataChanged = true;
    EXPECT_FALSE(writeDataFile(state, host).ok());
    EXPECT_EQ(app.read("Event.dat"), before);
    EXPECT_TRUE(state.dataChanged);
    ASSERT_EQ(host.errorLines.size(), 1u);
    EXPECT_NE(state.persistentError.find(app.path("Event.dat")), std::string::npos);
    EXPECT_NE(state.persistentError.find("In Sub WriteDataFile"), std::string::npos);

    ASSERT_TRUE(writeDataFile(state, host, Overwrite::EvenIfUnreadable).ok());
    EXPECT_EQ(parseDataFile(app.read("Event.dat")).size(), std::size_t{kBlankDataFileRows});
    ASSERT_TRUE(writeDataFile(state, host).ok()) << "once replaced, it is the current file";
}

TEST_F(DataFileTest, CancelledPickerGivesTheBlankDataFileToo) {
    host.answers = {true};
    host.picks = {std::nullopt};
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Blank);
    ASSERT_EQ(host.pickRequests.size(), 1u);
    EXPECT_EQ(host.pickRequests[0].mode, FilePickRequest::Mode::OpenDataFile);
    EXPECT_EQ(host.pickRequests[0].startDir, app.dir());
    EXPECT_EQ(host.pickRequests[0].startName, "My.dat");
    expectBlankDataFile(state);
    EXPECT_EQ(state.dataFileName, "Event.dat");
}

TEST_F(DataFileTest, PickedFileIsReadAndReplacesTheCommandLineFile) {
    TempDir other;
    writeRecords(other, "Other.dat", {sampleRecord("picked")});
    state.commandLineDataFile = "My.dat";
    // The first pick names another missing file: the question comes again.
    host.answers = {true, true};
    host.picks = {PickedFile{other.dir(), "Gone.dat"}, PickedFile{other.dir(), "Other.dat"}};
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(state.dataFileDir, other.dir());
    EXPECT_EQ(state.dataFileName, "Other.dat");
    EXPECT_EQ(state.commandLineDataFile, "");
    EXPECT_EQ(state.table.row(0)[field::Description], "picked");
}

// A file that exists but cannot be read is reported, gives the blank table,
// and is never written over by a plain write (the exit's write).
void expectReportedAndKept(const TempDir& app, const TempDir& dir) {
    AppState s;
    s.appDir = app.dir();
    s.dataFileDir = dir.dir();
    s.dataFileName = "My.dat";
    ScriptedHost h;
    EXPECT_EQ(readDataFile(s, h), DataFileLoad::Unreadable);
    EXPECT_TRUE(s.dataFileUnreadable);
    EXPECT_EQ(s.table.rowCount(), kBlankDataFileRows);
    EXPECT_EQ(s.dataFileDir, dir.dir());
    ASSERT_EQ(h.errorLines.size(), 1u);
    EXPECT_EQ(h.errorLines[0], s.persistentError);
    EXPECT_NE(s.persistentError.find(dir.path("My.dat")), std::string::npos);
    EXPECT_NE(s.persistentError.find("In Sub ReadDataFile"), std::string::npos);

    struct stat before {};
    ASSERT_EQ(::lstat(dir.path("My.dat").c_str(), &before), 0);
    s.dataChanged = true;
    EXPECT_FALSE(writeDataFile(s, h).ok());
    EXPECT_TRUE(s.dataChanged);
    EXPECT_NE(s.persistentError.find("In Sub WriteDataFile"), std::string::npos);
    struct stat after {};
    ASSERT_EQ(::lstat(dir.path("My.dat").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(before.st_mode, after.st_mode);
}

TEST_F(DataFileTest, UnreadableFileIsReportedAndNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;
    };
    const Case cases[] = {
        {"a directory in its place",
         [](const TempDir& d) { ASSERT_EQ(::mkdir(d.path("My.dat").c_str(), 0700), 0); }},
        {"a FIFO in its place (must not block)",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.path("My.dat").c_str(), 0600), 0); }},
        {"larger than the limit",
         [](const TempDir& d) { d.write("My.dat", std::string(kMaxDataFileBytes + 1, '\n')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        expectReportedAndKept(app, dir);
    }
}

TEST_F(DataFileTest, FileWithoutReadPermissionIsReportedAndNotOverwritten) {
    TempDir dir;
    dir.write("My.dat", "x\r\n");
    testing::runUnprivileged(
        [&] {
            ASSERT_EQ(::chmod(dir.path("My.dat").c_str(), 0), 0);
            expectReportedAndKept(app, dir);
        },
        {app.dir(), dir.dir()});
}

// Whatever call of the write fails, the old file stays, the user is told and
// the changes stay marked as unsaved.
TEST_F(DataFileTest, AFailingWriteKeepsTheOldFileAndTheUnsavedMark) {
    struct Fault {
        const char* name;
        std::function<void(FileCalls&)> inject;
    };
    auto failAt = [](auto& call, int nth, int error) {
        auto real = call;
        auto uses = std::make_shared<int>(0);
        call = [=](auto... args) {
            if (++*uses == nth) {
                errno = error;
                return static_cast<decltype(real(args...))>(-1);
            }
            return real(args...);
        };
    };
    const Fault faults[] = {
        {"open ENOSPC", [&](FileCalls& c) { failAt(c.open, 1, ENOSPC); }},
        {"open EROFS", [&](FileCalls& c) { failAt(c.open, 1, EROFS); }},
        {"write ENOSPC", [&](FileCalls& c) { failAt(c.write, 1, ENOSPC); }},
        {"fsync EIO", [&](FileCalls& c) { failAt(c.fsync, 1, EIO); }},
        {"rename EACCES", [&](FileCalls& c) { failAt(c.rename, 1, EACCES); }},
    };
    writeRecords(data, "My.dat", {sampleRecord("old")});
    const std::string before = data.read("My.dat");
    ASSERT_EQ(readDataFile(state, host), DataFileLoad::Read);
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        state.table.setField(0, field::Description, "new");
        state.dataChanged = true;
        host.errorLines.clear();
        FileCalls calls = systemFileCalls();
        fault.inject(calls);
        {
            FileCallsOverride faulty(calls);
            EXPECT_FALSE(writeDataFile(state, host).ok());
        }
        EXPECT_EQ(data.read("My.dat"), before);
        EXPECT_TRUE(state.dataChanged);
        ASSERT_EQ(host.errorLines.size(), 1u);
        EXPECT_NE(state.persistentError.find("In Sub WriteDataFile"), std::string::npos);
        EXPECT_EQ(data.entries(), std::vector<std::string>{"My.dat"});
    }
}

// The data file holds command lines and keystroke texts: a new one is the
// user's alone, whatever the umask; one the user shared keeps its mode.
TEST_F(DataFileTest, ANewDataFileIsPrivateAndAnExistingOneKeepsItsMode) {
    const mode_t oldMask = ::umask(022);
    ASSERT_TRUE(writeDataFile(state, host).ok());
    struct stat status {};
    ASSERT_EQ(::stat(data.path("My.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::chmod(data.path("My.dat").c_str(), 0640), 0);
    ASSERT_TRUE(writeDataFile(state, host).ok());
    ASSERT_EQ(::stat(data.path("My.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    ::umask(oldMask);
}

TEST_F(DataFileTest, UnreadableFileIsReplacedWhenTheUserChoosesTo) {
    ASSERT_EQ(::mkfifo(data.path("My.dat").c_str(), 0600), 0);
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Unreadable);
    state.table.setField(0, field::Description, "rescued");
    ASSERT_TRUE(writeDataFile(state, host, Overwrite::EvenIfUnreadable).ok());
    EXPECT_FALSE(state.dataFileUnreadable);
    EXPECT_EQ(readDataFile(state, host), DataFileLoad::Read);
    EXPECT_EQ(state.table.row(0)[field::Description], "rescued");
}

// The file is read a part at a time and its lines are counted and its
// UTF-8 checked as the parts come: a line end, a character or a byte of
// another code page that straddles two parts reads as it does whole, and a
// file of UTF-8 is kept as it was read (its byte order mark too), not
// decoded into a copy.
TEST_F(DataFileTest, AFileReadInPartsLoadsAsItsWholeBytes) {
    struct Case {
        std::string_view across;
        bool utf8;
    };
    const Case cases[] = {
        {"\r\n", true},              // a CR LF
        {"\r", true},                // a lone CR
        {"\xF0\x9F\x98\x80", true},  // a character of four bytes
        {"\xE9", false},             // a Windows-1252 byte: the file is not UTF-8
    };
    const std::string before = "\xEF\xBB\xBF" + numberedLines(61);
    const std::string after = "\r\n" + numberedLines(95);
    for (const auto& [across, utf8] : cases) {
        for (std::size_t shift = 0; shift <= across.size(); ++shift) {
            const std::string line(kReadPartBytes - shift - before.size(), 'x');
            const std::string bytes = before + line + std::string(across) + after;
            data.write("My.dat", bytes);
            ASSERT_EQ(readDataFile(state, host), DataFileLoad::Read);
            const std::vector<EventRecord> whole =
                parseDataFile(bytes, &EventTable::normaliseRecord);
            ASSERT_EQ(state.table.records(), whole)
                << ::testing::PrintToString(std::string(across)) << ", shift " << shift;
            EXPECT_EQ(state.table.store().loadedText() == bytes, utf8)
                << ::testing::PrintToString(std::string(across)) << ", shift " << shift;
        }
    }
}

TEST_F(DataFileTest, GarbageAndHugeLinesReadWithoutLoss) {
    const std::string garbageBytes = randomBytes(200000);
    const std::string hugeLine(8u << 20, 'x');
    const std::string hugeFileBytes = "desc\r\n" + hugeLine + "\r\n" + numberedLines(40);

    for (const std::string* bytes : {&garbageBytes, &hugeFileBytes}) {
        data.write("My.dat", *bytes);
        ASSERT_EQ(readDataFile(state, host), DataFileLoad::Read);
        // Saved, the file holds exactly the table that was read: nothing is lost.
        ASSERT_TRUE(writeDataFile(state, host).ok());
        const std::vector<EventRecord> saved = parseDataFile(data.read("My.dat"));
        ASSERT_EQ(saved.size(), state.table.records().size());
        for (std::size_t row = 0; row < saved.size(); ++row)
            ASSERT_TRUE(saved[row] == state.table.records()[row]) << "row " << row << " changed";
    }
    EXPECT_EQ(state.table.row(0)[1], hugeLine);
    EXPECT_EQ(state.table.rowCount(), 2);
}

// ---------------------------------------------------------------- writer

TEST_F(DataFileTest, WritesEveryRowAndClearsDataChanged) {
    state.table.replaceAll({sampleRecord("a"), blankRecord()});
    state.dataChanged = true;
    state.dataFileDir = data.dir().substr(0, data.dir().size() - 1);
    ASSERT_TRUE(writeDataFile(state, host).ok());
    EXPECT_EQ(state.dataFileDir, data.dir()) << "the directory gets its separator";
    EXPECT_FALSE(state.dataChanged);
    EXPECT_EQ(data.read("My.dat"), formatDataFile(state.table.records()));
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(DataFileTest, WriterFallsBackToEventDatInAppDir) {
    struct Case {
        std::string dir;
        std::string name;
        std::string expectedPath;
    };
    const Case cases[] = {
        {"", "", app.path("Event.dat")},
        {data.dir(), "", app.path("Event.dat")},
        {"", "Named.dat", app.path("Named.dat")},
        {data.dir(), "Named.dat", data.path("Named.dat")},
    };
    for (const auto& c : cases) {
        state.dataFileDir = c.dir;
        state.dataFileName = c.name;
        EXPECT_EQ(dataFileWritePath(state), c.expectedPath);
        EXPECT_EQ(state.dataFileName, c.name) << "the name is not changed";
    }
}

TEST_F(DataFileTest, FailedWriteKeepsTheOldFileAndDataChanged) {
    const std::string longName = std::string(250, 'n') + ".dat";
    data.write(longName, "old file\r\n");
    state.dataFileName = longName;
    state.dataChanged = true;
    const Status status = writeDataFile(state, host);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(data.read(longName), "old file\r\n");
    EXPECT_TRUE(state.dataChanged);
    ASSERT_EQ(host.errorLines.size(), 1u);
    EXPECT_EQ(host.errorLines[0], state.persistentError);
    EXPECT_EQ(state.persistentError.rfind(" Error #75 ", 0), 0u) << state.persistentError;
    EXPECT_NE(state.persistentError.find("old file is kept"), std::string::npos);

    state.dataFileDir = data.path("missing/");
    state.dataFileName = "My.dat";
    EXPECT_FALSE(writeDataFile(state, host).ok());
    EXPECT_EQ(state.persistentError.rfind(" Error #76 ", 0), 0u) << state.persistentError;
    EXPECT_TRUE(state.dataChanged);
}

}  // namespace
}  // namespace zelvaret
