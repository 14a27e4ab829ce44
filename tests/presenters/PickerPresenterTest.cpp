/*
 * Exercises the file picker on a real directory tree in a temporary directory, with a fixture file
 * system that supplies the current directory, the home directory and the mount table. A picker is
 * built from a request, moved about with chooseDrive(), openDirectoryRow(), clickFile() and
 * nameTextChanged(), and ended with ok() or cancel(); result() holds a choice only after an
 * accepted ok(). Moves that fail return a notice and leave the picker where it was, so an empty
 * return value means success. Further tests swap in an unprivileged process, a listing that hangs
 * and a recorded sound player.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/BoundedFileSystem.h"
#include "support/FixtureFileSystem.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "ui/presenters/PickerPresenter.h"

namespace zelvaret {
namespace {

using Mode = FilePickRequest::Mode;
using testing::FixtureFileSystem;
using testing::ScriptedHost;
using testing::TempDir;

// A tree of programs, data files and wave files:
//   Apps/   setup.EXE  Run.Bat  tool (executable, no extension)  readme.txt
//           Tools/ FIX.com
//   Data/   Event.dat  OTHER.DAT  notes.txt
//   Sounds/ chime.wav  Ding.WAV
//   .hidden/
class PickerPresenterTest : public ::testing::Test {
  protected:
    PickerPresenterTest() {
        // create_directory makes one level at a time, so "Apps" has to come before "Apps/Tools".
        for (const char* dir : {"Apps", "Apps/Tools", "Data", "Sounds", ".hidden"})
            std::filesystem::create_directory(tree.path(dir));
        for (const char* file :
             {"Apps/setup.EXE", "Apps/Run.Bat", "Apps/Tools/FIX.com", "Apps/tool",
              "Apps/readme.txt", "Data/Event.dat", "Data/OTHER.DAT", "Data/notes.txt",
              "Sounds/chime.wav", "Sounds/Ding.WAV", ".profile"})
            tree.write(file, "x");
        ::chmod(tree.path("Apps/tool").c_str(), 0755);
        // The current directory and the home are both the tree. Drive 1, Home, therefore leads
        // back to it from anywhere.
        files.current = root();
        files.home = root();
    }

    // The tree's directory as the lists show it: no trailing separator.
    std::string root() const { return tree.dir().substr(0, tree.dir().size() - 1); }
    // A separator at the end of the name is kept, so a test can give a start directory with or
    // without one.
    std::string dir(const std::string& name) const { return tree.path(name); }

    FilePickRequest request(Mode mode, std::string startDir, std::string startName) const {
        FilePickRequest r;
        r.mode = mode;
        r.startDir = std::move(startDir);
        r.startName = std::move(startName);
        r.description = "Nightly backup";
        // With this flag the picked directory follows every change of directory; without it
        // browsing counts only once a file is clicked. It is a field of its own in the request, so
        // a test can also set it for another mode.
        r.tracksDir = mode == Mode::WorkingDirectory || mode == Mode::CommandLineFile;
        return r;
    }

    // Returns the first row of that name. The rows begin with the open directories from "/" down,
    // so a name used here should not also be that of a directory above the tree.
    static int rowNamed(const PickerPresenter& picker, const std::string& name) {
        const auto& rows = picker.directoryRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // -1 is handed back.
        ADD_FAILURE() << "no directory row " << name;
        return -1;
    }
    static int fileNamed(const PickerPresenter& picker, const std::string& name) {
        const auto& names = picker.files();
        const auto found = std::find(names.begin(), names.end(), name);
        // For a missing name the failure is recorded and the number returned is one past the last
        // file.
        if (found == names.end()) ADD_FAILURE() << "no file " << name;
        return static_cast<int>(found - names.begin());
    }

    TempDir tree;
    FixtureFileSystem files;
    ScriptedHost host;
};

TEST_F(PickerPresenterTest, EachModeHasItsCaptionPatternAndNameBox) {
    struct Case {
        Mode mode;
        std::string caption;
        std::string pattern;
        bool nameBox;
    };
    // Only the program and wave file captions contain the description from the request; the other
    // modes have a fixed text. The name box is open in the two modes that take a typed name.
    const Case cases[] = {
        {Mode::Program, "Set program for Nightly backup", "*.exe;*.com;*.pif;*.bat", false},
        {Mode::ReloadProgram, "Select program to reload", "*.exe;*.com;*.pif;*.bat", false},
        {Mode::CommandLineFile, "Select Command Line File", "*.*", true},
        {Mode::WorkingDirectory, "Select Working Directory", "*.*", false},
        {Mode::WaveFile, "Set Wave File for : Nightly backup", "*.wav", false},
        {Mode::ConditionFile, "Select Program", "*.*", false},
        {Mode::OpenDataFile, "Open Event Data File", "*.dat", false},
        {Mode::SaveDataFile, "Save Event Data File", "*.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        PickerPresenter picker(request(c.mode, root(), ""), files, host);
        EXPECT_EQ(picker.caption(), c.caption);
        EXPECT_EQ(picker.pattern(), c.pattern);
        EXPECT_EQ(picker.nameBoxEnabled(), c.nameBox);
        EXPECT_EQ(picker.waveMode(), c.mode == Mode::WaveFile);
    }
}

TEST_F(PickerPresenterTest, FilesAreListedByPatternWithoutRegardToCaseAndProgramsByPermission) {
    struct Case {
        Mode mode;
        std::string dir;
        std::vector<std::string> listed;
    };
    // The lists are sorted without regard to case: by bytes "Run.Bat" would stand before
    // "readme.txt" and "Ding.WAV" before "chime.wav". FIX.com is missing because subdirectories
    // are not searched.
    const Case cases[] = {
        // Programs: the patterns in any case, and whatever may be executed.
        {Mode::Program, "Apps", {"Run.Bat", "setup.EXE", "tool"}},
        {Mode::ReloadProgram, "Apps", {"Run.Bat", "setup.EXE", "tool"}},
        // "*.*" lists every file, also one without an extension.
        {Mode::ConditionFile, "Apps", {"readme.txt", "Run.Bat", "setup.EXE", "tool"}},
        {Mode::OpenDataFile, "Data", {"Event.dat", "OTHER.DAT"}},
        {Mode::SaveDataFile, "Data", {"Event.dat", "OTHER.DAT"}},
        {Mode::WaveFile, "Sounds", {"chime.wav", "Ding.WAV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir + " in mode " + std::to_string(static_cast<int>(c.mode)));
        PickerPresenter picker(request(c.mode, dir(c.dir), ""), files, host);
        EXPECT_EQ(picker.files(), c.listed);
    }
}

TEST_F(PickerPresenterTest, OpeningShowsTheStartDirectoryAndSelectsTheStartName) {
    // The start directory is given with a separator at its end and has to be shown and picked
    // without it.
    PickerPresenter picker(request(Mode::OpenDataFile, dir("Data/"), "OTHER.DAT"), files, host);
    EXPECT_EQ(picker.directoryPath(), dir("Data"));
    EXPECT_EQ(picker.pickedDir(), dir("Data"));  // no separator added yet
    EXPECT_EQ(picker.pickedName(), "OTHER.DAT");
    EXPECT_EQ(picker.nameText(), "OTHER.DAT");
    EXPECT_EQ(picker.selectedFile(), fileNamed(picker, "OTHER.DAT"));

    // The open directories from "/" down, then the subdirectories; hidden
    // ones are left out.
    PickerPresenter atRoot(request(Mode::WorkingDirectory, root(), ""), files, host);
    const auto& rows = atRoot.directoryRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().path, "/");
    const auto& current = rows[static_cast<std::size_t>(atRoot.currentDirectoryRow())];
    EXPECT_EQ(current.path, root());
    EXPECT_TRUE(current.open);
    std::vector<std::string> below;
    // Everything after the current row must be a direct child of it, so one wrong depth or a
    // further level would show here.
    for (std::size_t i = static_cast<std::size_t>(atRoot.currentDirectoryRow()) + 1;
         i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].depth, current.depth + 1);
        below.push_back(rows[i].name);
    }
    EXPECT_EQ(below, (std::vector<std::string>{"Apps", "Data", "Sounds"}));
}

TEST_F(PickerPresenterTest, AStartDirectoryThatCannotBeShownOpensOnTheCurrentDirectory) {
    // Different from the home directory, so the checks can tell that the picker fell back to the
    // current directory and not to the home.
    files.current = dir("Sounds");
    // The three ways a start directory can fail: none given, one that does not exist, and a path
    // that leads to a file.
    for (const std::string& start : {std::string(), dir("Gone"), dir("Data/Event.dat")}) {
        SCOPED_TRACE("start directory \"" + start + "\"");
        PickerPresenter picker(request(Mode::Program, start, "Event.dat"), files, host);
        EXPECT_EQ(picker.directoryPath(), dir("Sounds"));
        EXPECT_TRUE(picker.ok().close);
        ASSERT_TRUE(picker.result());
        EXPECT_EQ(picker.result()->dir, dir("Sounds") + "/");
        // The start name is kept although Sounds has no such file; only the directory is replaced.
        EXPECT_EQ(picker.result()->name, "Event.dat");
    }
}

TEST_F(PickerPresenterTest, CancelAfterBrowsingHandsBackExactlyTheStartValues) {
    struct Case {
        std::string startDir;
        std::string startName;
    };
    // Two of these start directories do not exist and one is empty, so the picker opens somewhere
    // else. Cancel must still return the text it was given, including a separator at the end or a
    // relative path.
    const Case cases[] = {{dir("Apps/"), "setup.EXE"},
                          {"", ""},
                          {dir("Gone/"), "old.exe"},
                          {"relative/dir", "Run.Bat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start \"" + c.startDir + "\" \"" + c.startName + "\"");
        FilePickRequest r = request(Mode::Program, c.startDir, c.startName);
        // Makes each move below change the picked directory, so that cancel has something to undo.
        r.tracksDir = true;
        PickerPresenter picker(r, files, host);
        // The picker opens in Apps or in the tree's root, depending on the case. Going to "/" and
        // then Home brings all cases to the same place before Apps is opened.
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "/")));
        ASSERT_FALSE(picker.chooseDrive(1));  // Home: the tree
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Apps")));
        picker.clickFile(fileNamed(picker, "tool"));
        picker.nameTextChanged("typed");
        picker.cancel();
        EXPECT_EQ(picker.pickedDir(), c.startDir);
        EXPECT_EQ(picker.pickedName(), c.startName);
        EXPECT_FALSE(picker.result());
    }
}

TEST_F(PickerPresenterTest, OkHandsBackTheDirectoryWithASeparatorAsEachModeTracksIt) {
    // Without tracking, browsing does not count until a file is clicked.
    {
        PickerPresenter picker(request(Mode::Program, dir("Apps"), "setup.EXE"), files, host);
        // The picked directory and name stay a pair. Were the directory to follow to Tools alone,
        // the result would be Apps/Tools/setup.EXE, a file that does not exist.
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Tools")));
        EXPECT_TRUE(picker.ok().close);
        EXPECT_EQ(picker.result()->dir, dir("Apps/"));
        EXPECT_EQ(picker.result()->name, "setup.EXE");
    }
    {
        PickerPresenter picker(request(Mode::Program, dir("Apps"), "setup.EXE"), files, host);
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "/")));
        ASSERT_FALSE(picker.chooseDrive(1));
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Apps")));
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Tools")));
        // The click takes the directory on show together with the name, so the detour through "/"
        // leaves no trace in the result.
        picker.clickFile(fileNamed(picker, "FIX.com"));
        EXPECT_EQ(picker.nameText(), "FIX.com");
        EXPECT_TRUE(picker.ok().close);
        EXPECT_EQ(picker.result()->dir, dir("Apps/Tools/"));
        EXPECT_EQ(picker.result()->name, "FIX.com");
    }
    // A working directory follows every change; "/" keeps its one separator.
    {
        PickerPresenter picker(request(Mode::WorkingDirectory, dir("Apps"), ""), files, host);
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Tools")));
        EXPECT_TRUE(picker.ok().close);
        EXPECT_EQ(picker.result()->dir, dir("Apps/Tools/"));
    }
    {
        PickerPresenter picker(request(Mode::WorkingDirectory, dir("Apps"), ""), files, host);
        ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "/")));
        EXPECT_TRUE(picker.ok().close);
        EXPECT_EQ(picker.result()->dir, "/");
        EXPECT_EQ(picker.result()->name, "");
    }
}

TEST_F(PickerPresenterTest, AnEmptyStartNameStaysEmptyUntilAFileIsClickedOrANameTyped) {
    PickerPresenter picker(request(Mode::CommandLineFile, dir("Data"), ""), files, host);
    EXPECT_EQ(picker.pickedName(), "");
    // -1 stands for no selection; the first file is not selected in place of a missing name.
    EXPECT_EQ(picker.selectedFile(), -1);
    // The typed name need not exist, and it counts at once, without ok().
    picker.nameTextChanged("new.txt");
    EXPECT_EQ(picker.pickedName(), "new.txt");
    // The last action wins: the click replaces the typed name.
    picker.clickFile(fileNamed(picker, "Event.dat"));
    EXPECT_EQ(picker.pickedName(), "Event.dat");
    EXPECT_TRUE(picker.ok().close);
    EXPECT_EQ(picker.result()->name, "Event.dat");
}

TEST_F(PickerPresenterTest, SaveModeChecksTheNameBeforeClosing) {
    const std::string longName = "Invalid filename!  Filenames must have eight characters or less.";
    const std::string badExtension = "Bad extension!  Zelvaret data files must end in \".DAT\" ";
    struct Case {
        std::string name;
        std::string notice;  // empty: accepted
    };
    // The ending is compared in any case, and the last row shows that the three letters are enough
    // without a dot. The length limit concerns the part before the dot: "12345678.dAt" has eight
    // characters there and passes, "schedule1.dat" has nine and is refused.
    const Case cases[] = {
        {"EVENTS.DAT", ""},
        {"events.dat", ""},
        {"12345678.dAt", ""},
        {"notes.txt", badExtension},
        {"schedule1.dat", longName},
        {"", badExtension},
        {"dat", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerPresenter picker(request(Mode::SaveDataFile, dir("Data/"), "Event.dat"), files, host);
        picker.nameTextChanged(c.name);
        const PickerPresenter::OkOutcome outcome = picker.ok();
        EXPECT_EQ(outcome.close, c.notice.empty());
        if (c.notice.empty()) {
            EXPECT_FALSE(outcome.notice);
            ASSERT_TRUE(picker.result());
            // The start directory went in as "Data/" and comes back without the separator, unlike
            // in the other modes, so a caller has to add one before appending the name.
            EXPECT_EQ(picker.result()->dir, dir("Data"));  // no separator in save mode
            EXPECT_EQ(picker.result()->name, c.name);
        } else {
            ASSERT_TRUE(outcome.notice);
            EXPECT_EQ(outcome.notice->title, "Zelvaret");
            EXPECT_EQ(outcome.notice->text, c.notice);
            EXPECT_FALSE(picker.result());
            // The refused name stays in the box to be corrected.
            EXPECT_EQ(picker.nameText(), c.name);
        }
    }
    // None of the accepted names exists in Data, not even in another case, so no question about
    // overwriting may have come up.
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(PickerPresenterTest, SaveModeAsksBeforeWritingOverAFileOfTheNameInAnyCase) {
    struct Case {
        std::string typed;
        bool yes;
        std::string handedBack;  // empty: stays open
    };
    // The file on disk is OTHER.DAT. Handing back "other.dat" as typed would make a second file
    // beside it where names differ by case, and leave the one asked about untouched.
    const Case cases[] = {
        {"other.dat", false, ""},
        {"other.dat", true, "OTHER.DAT"},  // the file asked about is written over
        {"Event.dat", true, "Event.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The host collects its questions, so without this the count of one below would fail from
        // the second case on.
        host.questions.clear();
        host.answers = {c.yes};
        PickerPresenter picker(request(Mode::SaveDataFile, dir("Data"), "Event.dat"), files, host);
        picker.nameTextChanged(c.typed);
        const PickerPresenter::OkOutcome outcome = picker.ok();
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_EQ(host.questions[0].title, "Overwrite File");
        // The question shows the name as it was typed, not as it is spelled on disk.
        EXPECT_EQ(host.questions[0].text, "The filename " + dir("Data/") + c.typed +
                                              " already exists, do you want to write over this "
                                              "file?");
        // With No as the default, Enter pressed without reading keeps the existing file.
        EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
        EXPECT_FALSE(outcome.notice);
        EXPECT_EQ(outcome.close, c.yes);
        if (c.yes) {
            EXPECT_EQ(picker.result()->name, c.handedBack);
        } else {
            EXPECT_FALSE(picker.result());
            EXPECT_EQ(picker.nameText(), c.typed);
        }
    }
}

TEST_F(PickerPresenterTest, DrivesAreTheRootTheHomeAndTheUsersMounts) {
    // Lines in the form of Linux's /proc/self/mountinfo, where the fifth field is the mount point.
    // The optional fields such as "shared:1" may be missing, so the type and the source have to be
    // found from the "-" and not by counting from the start. A space in a path is written as octal
    // \040. System mounts, the boot partition, /tmp, the gvfs and snap mounts and the malformed
    // last line must all be left out.
    files.mounts =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "23 1 0:22 / /sys rw - sysfs sysfs rw\n"
        "24 1 0:5 / /dev rw - devtmpfs udev rw,size=8G\n"
        "25 24 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
        "26 1 0:24 / /run rw - tmpfs tmpfs rw\n"
        "27 23 0:25 / /sys/fs/cgroup rw shared:9 - cgroup2 cgroup2 rw\n"
        "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "29 28 8:2 / /boot/efi rw - vfat /dev/sda2 rw\n"
        "30 28 8:3 / /home rw shared:2 - ext4 /dev/sda3 rw\n"
        "31 28 0:26 / /tmp rw - tmpfs tmpfs rw\n"
        "32 28 8:17 / /media/ann/USB\\040STICK rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
        "33 26 8:33 / /run/media/ann/Photos rw - exfat /dev/sdc1 rw\n"
        "34 28 0:40 / /mnt/share rw - nfs4 fileserver:/export/share rw\n"
        "35 28 0:41 / /mnt/office rw - cifs //office/public rw\n"
        "36 28 0:42 / /home/ann/remote rw - fuse.sshfs ann@box:/srv rw\n"
        "37 26 0:43 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "38 28 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
        "39 28 0:44 / /mnt/share rw - nfs4 fileserver:/export/other rw\n"
        "40 28 0:45 / /home/ann rw - ext4 /dev/sda4 rw\n"
        "garbage line\n";
    // The separator at the end has to be removed before comparing, or the mount on /home/ann would
    // be listed as a second drive beside Home.
    files.home = "/home/ann/";
    PickerPresenter picker(request(Mode::OpenDataFile, root(), ""), files, host);
    std::vector<std::pair<std::string, std::string>> drives;
    for (const Drive& drive : picker.drives()) drives.emplace_back(drive.root, drive.name);
    // Root and Home come first, the rest in the order of the table. /mnt/share is mounted twice
    // and the later mount covers the earlier, so it appears once, with the source /export/other
    // and at the later place. Network mounts show their source in parentheses, while those under
    // /media and /run/media show only the last part of their path.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/", "/ (root)"},
        {"/home/ann", "Home"},
        {"/home", "home (/home)"},
        {"/media/ann/USB STICK", "USB STICK"},
        {"/run/media/ann/Photos", "Photos"},
        {"/mnt/office", "office (//office/public)"},
        {"/home/ann/remote", "remote (ann@box:/srv)"},
        {"/mnt/share", "share (fileserver:/export/other)"},
    };
    EXPECT_EQ(drives, expected);
}

TEST_F(PickerPresenterTest, TheDriveListFollowsTheDirectoryAndAVanishedDriveIsReported) {
    std::filesystem::create_directory(tree.path("Stick"));
    files.home = dir("Stick");
    // Data lies under "/" only, but Stick lies under both "/" and Home. There the deeper of the
    // two drives must be the current one.
    PickerPresenter picker(request(Mode::OpenDataFile, dir("Data"), ""), files, host);
    ASSERT_EQ(picker.drives().size(), 2u);
    EXPECT_EQ(picker.drives()[static_cast<std::size_t>(picker.currentDrive())].name, "/ (root)");
    ASSERT_FALSE(picker.chooseDrive(1));
    EXPECT_EQ(picker.directoryPath(), dir("Stick"));
    EXPECT_EQ(picker.currentDrive(), 1);
    ASSERT_FALSE(picker.openDirectoryRow(rowNamed(picker, "/")));
    EXPECT_EQ(picker.currentDrive(), 0);

    // The directory vanishes after the picker has listed it as a drive, like a stick that is
    // pulled out.
    std::filesystem::remove(tree.path("Stick"));
    const std::optional<PickerNotice> notice = picker.chooseDrive(1);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "DRIVE ERROR");
    // A drive is named by its text in the list, "Home", whereas a directory row that fails is
    // named by its path.
    EXPECT_EQ(notice->text,
              "Unable to access drive Home .  Please check that the drive door is closed, and the "
              "disk is OK.");
    // The failed choice moves neither the directory nor the drive, so the display still matches
    // what was last read.
    EXPECT_EQ(picker.directoryPath(), "/");
    EXPECT_EQ(picker.currentDrive(), 0);
}

TEST_F(PickerPresenterTest, AnUnreadableDirectoryIsReportedAndTheListStays) {
    // The tree must be reachable for the unprivileged child, its Locked
    // directory not.
    std::filesystem::create_directory(tree.path("Locked"));
    for (const std::string& path : {root(), dir("Data"), dir("Apps")}) ::chmod(path.c_str(), 0755);
    ::chmod(tree.path("Locked").c_str(), 0);
    // Root is not held back by permission bits, so a listing of Locked would succeed if the tests
    // ran as root. Hence the checks run without privileges.
    testing::runUnprivileged([&] {
        PickerPresenter picker(request(Mode::OpenDataFile, dir("Data"), ""), files, host);
        EXPECT_FALSE(picker.chooseDrive(1));  // Home: the tree
        EXPECT_FALSE(picker.openDirectoryRow(rowNamed(picker, "Apps")));
        EXPECT_EQ(picker.directoryPath(), dir("Apps"));
        EXPECT_FALSE(picker.chooseDrive(1));
        const std::optional<PickerNotice> notice =
            picker.openDirectoryRow(rowNamed(picker, "Locked"));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->title, "DRIVE ERROR");
        EXPECT_EQ(notice->text, "Unable to access drive " + dir("Locked") +
                                    " .  Please check that the drive door is closed, and the "
                                    "disk is OK.");
        // Still the directory from before the failed attempt, not the one that could not be read.
        EXPECT_EQ(picker.directoryPath(), root());
        // A start directory that cannot be read opens on the current one.
        PickerPresenter locked(request(Mode::OpenDataFile, dir("Locked"), ""), files, host);
        EXPECT_EQ(locked.directoryPath(), root());
    });
}

// A file system whose listing of one directory does not answer until it is
// let go, as a dead network mount.
class HangingFileSystem : public FixtureFileSystem {
  public:
    // Only a listing of exactly this path blocks; it has to be spelled like the mount point in the
    // drive list.
    std::string deadDirectory;

    Result<DirectoryListing> listDirectory(const std::string& path) override {
        if (path != deadDirectory) return FixtureFileSystem::listDirectory(path);
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping and after each wake-up. A release() that came
        // first is therefore not missed, and a wake-up without a release does not end the wait.
        wake_.wait(lock, [this] { return released_; });
        // Even once released the call returns an error, so a late answer can never pass for a
        // listing.
        return Error{5, "Input/output error"};
    }
    void release() {
        {
            // The flag is set under the mutex that the waiting thread checks it with. The block
            // ends before the notification, so the woken thread does not run into a lock still
            // held here.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

TEST_F(PickerPresenterTest, ADirectoryThatDoesNotAnswerIsReportedWhileEventsGoOn) {
    // Shared ownership lets the file system live on while a blocked call still uses its mutex and
    // condition variable.
    auto hanging = std::make_shared<HangingFileSystem>();
    hanging->current = root();
    hanging->home = root();
    hanging->deadDirectory = "/mnt/dead";
    // The mount becomes drive 2, after "/" and Home.
    hanging->mounts = "34 28 0:40 / /mnt/dead rw - nfs4 fileserver:/dead rw\n";
    int eventRounds = 0;
    // A call gets 200 milliseconds to answer, and the callback stands in for the event processing
    // that goes on meanwhile.
    BoundedFileSystem bounded(hanging, std::chrono::milliseconds(200), [&] { ++eventRounds; });

    PickerPresenter picker(request(Mode::OpenDataFile, dir("Data"), ""), bounded, host);
    ASSERT_EQ(picker.drives().size(), 3u);
    const std::optional<PickerNotice> notice = picker.chooseDrive(2);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "DRIVE ERROR");
    EXPECT_EQ(notice->text,
              "Unable to access drive dead (fileserver:/dead) .  Please check that "
              "the drive door is closed, and the disk is OK.");
    EXPECT_GT(eventRounds, 0);  // the window kept processing its events
    EXPECT_EQ(picker.directoryPath(), dir("Data"));
    // Drive 1 is Home, the tree in which Data lies, so the selection has returned from the dead
    // drive.
    EXPECT_EQ(picker.currentDrive(), 1);

    // While that call still hangs, asking again fails at once instead of
    // starting another thread that would hang as well.
    eventRounds = 0;
    EXPECT_TRUE(picker.chooseDrive(2));
    // No event round means that the second attempt did not wait at all: it failed straight away.
    EXPECT_EQ(eventRounds, 0);
    // The rest of the file system still answers.
    EXPECT_FALSE(picker.openDirectoryRow(rowNamed(picker, "/")));
    // Lets the blocked listing return; without this its thread would stay in the wait for good.
    hanging->release();
}

TEST_F(PickerPresenterTest, TheRightButtonPlaysTheSelectedWaveAndClosingStopsIt) {
    // Playing and stopping are written to one list, so the comparison also checks their order.
    std::vector<std::string> sounds;
    PickerSound sound{[&](const std::string& path) { sounds.push_back("play " + path); },
                      [&] { sounds.push_back("stop"); }};
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        sounds.clear();
        PickerPresenter picker(request(Mode::WaveFile, dir("Sounds"), "chime.wav"), files, host,
                               sound);
        EXPECT_TRUE(picker.testPlaySelected());
        const int ding = fileNamed(picker, "Ding.WAV");
        picker.clickFile(ding);
        EXPECT_TRUE(picker.testPlaySelected());
        // Test playback must leave the selection alone, since ok() hands back the selected file.
        EXPECT_EQ(picker.selectedFile(), ding);
        if (cancel) {
            picker.cancel();
        } else {
            EXPECT_TRUE(picker.ok().close);
        }
        // Two playbacks are followed by one stop, which comes at closing and not between them, for
        // OK and Cancel alike.
        EXPECT_EQ(sounds, (std::vector<std::string>{"play " + dir("Sounds/chime.wav"),
                                                    "play " + dir("Sounds/Ding.WAV"), "stop"}));
    }
    // Without a test playback nothing is stopped; without a selection nothing plays.
    sounds.clear();
    // The empty start name leaves nothing selected, so the test playback reports false and cancel
    // has no sound to stop.
    PickerPresenter picker(request(Mode::WaveFile, dir("Sounds"), ""), files, host, sound);
    EXPECT_FALSE(picker.testPlaySelected());
    picker.cancel();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(PickerPresenter::kWaveFileListHelp,
              "Right-click to test wave file. Double click to select.");
}

}  // namespace
}  // namespace zelvaret
