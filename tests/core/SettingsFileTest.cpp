/*
 * Checks loading and saving of the settings through real files in temporary directories. getSetup
 * fills AppState from zelvaret.ini and writeSetup puts the state back, so many tests save, load
 * into a second AppState and compare. Both report a failure in three ways: the returned Status,
 * persistentError in the state, and a line given to the host. The later tests cover encodings,
 * paths that cannot be read or written, and file permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvaret {
namespace {

using testing::ScriptedHost;
using testing::TempDir;

// Each test starts with its own directory as appDir and no settings file in it. With settingsDir
// not set by the fixture, the file is looked for in appDir.
class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() { state.appDir = app.dir(); }

    // The ASSERT inside leaves only this helper when it fails; the calling test goes on with its
    // own checks.
    void load(const std::string& bytes) {
        app.write("zelvaret.ini", bytes);
        ASSERT_TRUE(getSetup(state, host).ok());
    }

    TempDir app;
    AppState state;
    ScriptedHost host;
};

// A missing file is the normal first start and no error. The two values set beforehand prove that
// getSetup assigns the defaults and does not merely leave fields untouched.
TEST_F(SettingsFileTest, NoFileGivesEveryDefault) {
    state.settings.checkFreq = 7;
    state.settings.eventSort = 0;
    ASSERT_TRUE(getSetup(state, host).ok());
    const Settings& s = state.settings;
    EXPECT_EQ(s.checkFreq, 250);
    EXPECT_EQ(s.yieldToOthers, 0);
    EXPECT_EQ(s.eventSort, 3);
    EXPECT_EQ(s.keepLog, 0);
    EXPECT_EQ(s.keyTranslate, 0);
    EXPECT_EQ(s.windowStyle, "");
    EXPECT_EQ(state.dataFileDir, "");
    EXPECT_EQ(state.dataFileName, "");
    EXPECT_EQ(state.persistentError, "");
    EXPECT_TRUE(host.errorLines.empty());
}

// The per-user directories keep the settings apart from the other files.
TEST_F(SettingsFileTest, TheSettingsDirectoryHoldsTheFileWhenItIsSet) {
    TempDir settings;
    state.settingsDir = settings.dir();
    settings.write("zelvaret.ini", "[zelvaret]\r\nCheckFreq=500\r\n");
    app.write("zelvaret.ini", "[zelvaret]\r\nCheckFreq=900\r\n");
    EXPECT_EQ(settingsFilePath(state), settings.path("zelvaret.ini"));
    ASSERT_TRUE(getSetup(state, host).ok());
    EXPECT_EQ(state.settings.checkFreq, 500);

    state.settings.checkFreq = 300;
    ASSERT_TRUE(writeSetup(state, host).ok());
    EXPECT_NE(settings.read("zelvaret.ini").find("CheckFreq=300\r\n"), std::string::npos);
    // The write has to follow the same choice of directory as the read, so the file in appDir
    // stays as it was.
    EXPECT_EQ(app.read("zelvaret.ini"), "[zelvaret]\r\nCheckFreq=900\r\n");
}

// DataFilePath ends up in two places, the state's dataFileDir and the settings' dataFilePath.
// StopHelp is kept as text, so "true" is not turned into a number.
TEST_F(SettingsFileTest, ReadsEveryKey) {
    load(
        "[zelvaret]\r\nWindowStyle=Minimized\r\nDataFilePath=/home/ann/\r\nDataFileName=My.dat\r\n"
        "ErrorMessage= Error #53 File not found In Sub Main\r\nEditFontName=DejaVu Sans\r\n"
        "EditFontSize=12\r\nPwdMessage1=Careful\r\nPwdMessage2=Wrong\r\nKeyTranslate=-1\r\n"
        "KeepLog=-1\r\nStopHelp=true\r\nCheckFreq=500\r\nYieldToOthers=2\r\nEventSort=1\r\n");
    const Settings& s = state.settings;
    EXPECT_EQ(s.windowStyle, "Minimized");
    EXPECT_EQ(state.dataFileDir, "/home/ann/");
    EXPECT_EQ(state.dataFileName, "My.dat");
    EXPECT_EQ(s.dataFilePath, "/home/ann/");
    EXPECT_EQ(state.persistentError, "Error #53 File not found In Sub Main")
        << "the reader trims the value, as the profile functions do";
    EXPECT_EQ(s.editFontName, "DejaVu Sans");
    EXPECT_EQ(s.editFontSize, "12");
    EXPECT_EQ(s.pwdMessage1, "Careful");
    EXPECT_EQ(s.pwdMessage2, "Wrong");
    EXPECT_EQ(s.keyTranslate, -1);
    EXPECT_EQ(s.keepLog, -1);
    EXPECT_EQ(s.stopHelp, "true");
    EXPECT_EQ(s.checkFreq, 500);
    EXPECT_EQ(s.yieldToOthers, 2);
    EXPECT_EQ(s.eventSort, 1);
}

// CheckFreq is held between 100 and 1000 after the number has been read. 50 becomes 100 and 5000
// becomes 1000, while "300ms" gives 300. An empty or unreadable value counts as 0 and so ends at
// 100; the default of 250 applies only when the key is absent. KeepLog has no such range: its
// oversized value stops at the int limit, 2147483647.
TEST_F(SettingsFileTest, NumbersTakeTheLeadingNumberAndCheckFreqIsHeld) {
    struct Case {
        const char* line;
        int checkFreq;
        int keepLog;
    };
    const Case cases[] = {
        {"CheckFreq=50\r\nKeepLog=True", 100, 0},
        {"CheckFreq=5000\r\nKeepLog=1", 1000, 1},
        {"CheckFreq=\r\nKeepLog=", 100, 0},  // present but empty: 0, held to 100
        {"CheckFreq=fast\r\nKeepLog=-1", 100, -1},
        {"CheckFreq=300ms\r\nKeepLog=+2x", 300, 2},
        {"CheckFreq=250.5\r\nKeepLog=2.5", 250, 2},
        {"CheckFreq=-99999999999\r\nKeepLog=99999999999", 100, 2147483647},
        {"checkfreq = \"400\"", 400, 0},
    };
    for (const auto& c : cases) {
        load(std::string("[zelvaret]\r\n") + c.line + "\r\n");
        EXPECT_EQ(state.settings.checkFreq, c.checkFreq) << c.line;
        EXPECT_EQ(state.settings.keepLog, c.keepLog) << c.line;
    }
}

TEST_F(SettingsFileTest, TextValuesAreCutTo127Characters) {
    // 126 letters leave room for one more character, so the first of the three two-byte characters
    // is kept whole and the other two are dropped.
    load("[zelvaret]\r\nPwdMessage1=" + std::string(126, 'm') + "\xC2\xA4\xC2\xA4\xC2\xA4\r\n");
    EXPECT_EQ(state.settings.pwdMessage1, std::string(126, 'm') + "\xC2\xA4");
}

// The whole file is compared, which fixes the order of the keys. StopHelp is set in the state but
// missing from the result: it is read from the file and never written. The error text is quoted
// because its leading blank would be trimmed on reading.
TEST_F(SettingsFileTest, WritesTheKeysInOrderAndNeverStopHelp) {
    state.settings.windowStyle = "Normal";
    state.dataFileDir = "/data/";
    state.dataFileName = "Event.dat";
    state.persistentError = " Error #61 Disk full In Sub WriteSetup";
    state.settings.editFontName = "Sans";
    state.settings.editFontSize = "10";
    state.settings.keyTranslate = -1;
    state.settings.keepLog = -1;
    state.settings.stopHelp = "True";
    state.settings.checkFreq = 250;
    ASSERT_TRUE(writeSetup(state, host).ok());
    EXPECT_EQ(
        app.read("zelvaret.ini"),
        "[zelvaret]\r\nWindowStyle=Normal\r\nDataFilePath=/data/\r\nDataFileName=Event.dat\r\n"
        "ErrorMessage=\" Error #61 Disk full In Sub WriteSetup\"\r\nEditFontName=Sans\r\n"
        "EditFontSize=10\r\nPwdMessage1=\r\nPwdMessage2=\r\nKeyTranslate=-1\r\nKeepLog=-1\r\n"
        "CheckFreq=250\r\nYieldToOthers=0\r\nEventSort=3\r\n");
    EXPECT_TRUE(host.errorLines.empty());
}

// While commandLineDataFile is set, writeSetup leaves DataFilePath and DataFileName out, so a file
// opened once from the command line does not replace the remembered one.
TEST_F(SettingsFileTest, CommandLineDataFileKeepsTheRememberedOneAndOtherLinesStay) {
    const std::string before =
        "; my settings\r\n[Colours]\r\nDataFileName=not ours\r\n\r\n[zelvaret]\r\n"
        "DataFilePath=/old/\r\nDataFileName=Old.dat\r\nStopHelp=True\r\nCustom=kept\r\n";
    app.write("zelvaret.ini", before);
    state.dataFileDir = "/cmd/";
    state.dataFileName = "NEW.DAT";
    state.commandLineDataFile = "/cmd/NEW.DAT";
    ASSERT_TRUE(writeSetup(state, host).ok());
    const std::string after = app.read("zelvaret.ini");
    // The old text must survive as the exact beginning of the new one. This works because
    // [zelvaret] is the last section and the keys it lacks are added after its last line; a
    // rewritten path, or a change to the DataFileName under [Colours], would break the match.
    EXPECT_EQ(after.substr(0, before.size()), before) << after;

    AppState reread;
    reread.appDir = app.dir();
    ASSERT_TRUE(getSetup(reread, host).ok());
    EXPECT_EQ(reread.dataFileDir, "/old/");
    EXPECT_EQ(reread.dataFileName, "Old.dat");
    // StopHelp outlives the write only because its existing line is kept.
    EXPECT_EQ(reread.settings.stopHelp, "True");

    // With the command line file cleared, the current directory and name are written and become
    // the remembered ones.
    state.commandLineDataFile.clear();  // as after a Save
    ASSERT_TRUE(writeSetup(state, host).ok());
    ASSERT_TRUE(getSetup(reread, host).ok());
    EXPECT_EQ(reread.dataFileDir, "/cmd/");
    EXPECT_EQ(reread.dataFileName, "NEW.DAT");
}

// The same text goes into five fields, so that each of these keys is shown to quote and restore
// it. 127 characters is the longest text that comes back whole, since the reader cuts there.
TEST_F(SettingsFileTest, WrittenTextsReadBackUpTo127Characters) {
    const std::string texts[] = {"",       " leading and trailing ", "\"quoted\"",         "'q'",
                                 "a=b; c", "\xC2\xA4\xC3\xA9",       std::string(127, 'x')};
    for (const auto& text : texts) {
        state.settings.windowStyle = text;
        state.settings.editFontName = text;
        state.settings.pwdMessage2 = text;
        state.persistentError = text;
        state.dataFileDir = text;
        ASSERT_TRUE(writeSetup(state, host).ok());
        // A fresh state ensures that the values compared come from the file.
        AppState reread;
        reread.appDir = app.dir();
        ASSERT_TRUE(getSetup(reread, host).ok());
        EXPECT_EQ(reread.settings.windowStyle, text);
        EXPECT_EQ(reread.settings.editFontName, text);
        EXPECT_EQ(reread.settings.pwdMessage2, text);
        EXPECT_EQ(reread.persistentError, text);
        EXPECT_EQ(reread.dataFileDir, text);
    }
}

// One Windows-1252 line (a path that came in from an old file) is read as
// Windows-1252; the UTF-8 lines around it stay UTF-8, and a write keeps every
// value as it was read, in UTF-8, so nothing is double-encoded.
TEST_F(SettingsFileTest, MixedFileReadsEachLineInItsOwnEncoding) {
    load(
        "[zelvaret]\r\nDataFilePath=/home/Andr\xE9/\r\nDataFileName=F\xC3\xAAte.dat\r\n"
        "PwdMessage1=Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\r\nPwdMessage2=\x80 \xA4\r\n");
    EXPECT_EQ(state.dataFileDir, "/home/Andr\xC3\xA9/");
    EXPECT_EQ(state.dataFileName, "F\xC3\xAAte.dat");
    EXPECT_EQ(state.settings.pwdMessage1, "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC");
    EXPECT_EQ(state.settings.pwdMessage2, "\xE2\x82\xAC \xC2\xA4");

    ASSERT_TRUE(writeSetup(state, host).ok());
    const std::string written = app.read("zelvaret.ini");
    EXPECT_NE(written.find("DataFilePath=/home/Andr\xC3\xA9/\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("DataFileName=F\xC3\xAAte.dat\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("PwdMessage1=Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\r\n"), std::string::npos)
        << written;
    // A second round through the file shows that the converted values are stable and are not
    // converted again.
    AppState reread;
    reread.appDir = app.dir();
    ASSERT_TRUE(getSetup(reread, host).ok());
    EXPECT_EQ(reread.dataFileDir, state.dataFileDir);
    EXPECT_EQ(reread.dataFileName, state.dataFileName);
    EXPECT_EQ(reread.settings.pwdMessage1, state.settings.pwdMessage1);
    EXPECT_EQ(reread.settings.pwdMessage2, state.settings.pwdMessage2);
}

TEST_F(SettingsFileTest, UnreadableFileGivesDefaultsAnErrorAndIsNotReplaced) {
    // A directory in place of the file makes reading fail without relying on permission bits,
    // which would not stop root.
    ASSERT_EQ(::mkdir(app.path("zelvaret.ini").c_str(), 0700), 0);
    const Status read = getSetup(state, host);
    ASSERT_FALSE(read.ok());
    // The defaults are set even though the read failed, so the program can go on with usable
    // settings.
    EXPECT_EQ(state.settings.checkFreq, 250);
    // rfind with position 0 tests for a prefix: the text must begin with the error number, and the
    // name of the failing routine follows later.
    EXPECT_EQ(state.persistentError.rfind(" Error #75 ", 0), 0u) << state.persistentError;
    EXPECT_NE(state.persistentError.find(" In Sub GetSetup"), std::string::npos);
    ASSERT_EQ(host.errorLines.size(), 1u);
    EXPECT_EQ(host.errorLines[0], state.persistentError);

    // The write has to fail too. Replacing something that could not be read would lose whatever it
    // holds.
    const Status written = writeSetup(state, host);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(state.persistentError.find(" In Sub WriteSetup"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(app.path("zelvaret.ini").c_str(), &status), 0);
    // The directory is still there, so the failed write did not put a file in its place.
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(SettingsFileTest, FailedWriteIsReported) {
    // The directory "gone/" does not exist, and writeSetup reports this as error 76 and does not
    // create it.
    state.appDir = app.path("gone/");
    const Status written = writeSetup(state, host);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(state.persistentError.rfind(" Error #76 ", 0), 0u) << state.persistentError;
    EXPECT_NE(state.persistentError.find(" In Sub WriteSetup"), std::string::npos);
    EXPECT_EQ(host.errorLines.size(), 1u);
}

// A new settings file is the user's alone, whatever the umask; an existing
// one keeps its mode.
TEST_F(SettingsFileTest, ANewSettingsFileIsPrivateAndAnExistingOneKeepsItsMode) {
    // With a umask of 0 nothing is masked out, so the 0600 found below must come from the write
    // itself and not from the environment.
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(writeSetup(state, host).ok());
    struct stat status {};
    ASSERT_EQ(::stat(app.path("zelvaret.ini").c_str(), &status), 0);
    // The mask 0777 removes the file type bits and leaves only the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // 0644 differs from the mode given to a new file, so a write that created the file anew
    // without copying its mode would show as 0600.
    ASSERT_EQ(::chmod(app.path("zelvaret.ini").c_str(), 0644), 0);
    ASSERT_TRUE(writeSetup(state, host).ok());
    ASSERT_EQ(::stat(app.path("zelvaret.ini").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    ::umask(oldMask);
}

// An administrator prepared the directory and the user's settings file in
// it: the user may write the file but not the directory. The settings are
// still saved (in place).
TEST_F(SettingsFileTest, AWritableFileInAReadOnlyDirectoryIsSaved) {
    load("[zelvaret]\r\nCheckFreq=500\r\nStopHelp=True\r\n");
    // Root may write to a directory whatever its mode, and the check would then prove nothing, so
    // the steps run through runUnprivileged.
    testing::runUnprivileged(
        [&] {
            // Without write permission on the directory no file can be created or renamed in it,
            // so saving through a temporary file cannot work and the existing file has to be
            // written directly. The mode is set back before the results are read.
            ASSERT_EQ(::chmod(app.dir().c_str(), 0555), 0);
            state.settings.checkFreq = 300;
            EXPECT_TRUE(writeSetup(state, host).ok()) << state.persistentError;
            ::chmod(app.dir().c_str(), 0755);
            const std::string written = app.read("zelvaret.ini");
            EXPECT_NE(written.find("CheckFreq=300\r\n"), std::string::npos) << written;
            // Writing in place must keep the lines that writeSetup does not own, just as the usual
            // way does.
            EXPECT_NE(written.find("StopHelp=True\r\n"), std::string::npos) << written;
            // Nothing but the settings file may remain, so no temporary file was left behind.
            EXPECT_EQ(app.entries(), std::vector<std::string>{"zelvaret.ini"});
        },
        {app.dir()});
}

}  // namespace
}  // namespace zelvaret
