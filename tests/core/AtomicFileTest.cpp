/*
 * Checks writeFileAtomically() and removeLeftoverTemporaries() on real files in temporary
 * directories. The usual write goes to a temporary file beside the target, which is given its
 * mode, flushed, closed and renamed over the target, after which the directory is flushed; a
 * directory that refuses new files leads to a rewrite in place instead. The fault tests change one
 * entry in a copy of systemFileCalls() and put it in force with FileCallsOverride for the length
 * of a single write. Most tests end by listing the directory, as a forgotten temporary file shows
 * only there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/AtomicFile.h"
#include "platform/FileCalls.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace zelvaret {
namespace {

using testing::TempDir;

// The mask keeps the set-id and sticky bits beside the usual nine, which the group test needs. If
// stat fails, the test is marked as failed and the zeroed struct gives 0.
unsigned permissionsOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(AtomicFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "first\r\n").ok());
    EXPECT_EQ(dir.read("a.dat"), "first\r\n");
    ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "second").ok());
    EXPECT_EQ(dir.read("a.dat"), "second");
    ASSERT_TRUE(writeFileAtomically(dir.path("empty"), "").ok());
    EXPECT_EQ(dir.read("empty"), "");
    // The complete listing: two names after three writes, so neither the creation nor the
    // replacement left a file behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.dat", "empty"}));
}

TEST(AtomicFile, KeepsPermissionsOrSetsTheRequestedOnes) {
    TempDir dir;
    dir.write("kept", "x");
    ASSERT_EQ(::chmod(dir.path("kept").c_str(), 0640), 0);
    // No mode is passed, so the replacement has to take over the 0640 of the file it displaces.
    ASSERT_TRUE(writeFileAtomically(dir.path("kept"), "y").ok());
    EXPECT_EQ(permissionsOf(dir.path("kept")), 0640u);

    ASSERT_TRUE(writeFileAtomically(dir.path("secret"), "pw", FileMode{0600}).ok());
    EXPECT_EQ(permissionsOf(dir.path("secret")), 0600u);
    dir.write("open", "x");
    // Set by chmod because the umask would cut the mode of a newly created file. The wide 0666
    // shows that an explicit FileMode also narrows a file that exists already.
    ASSERT_EQ(::chmod(dir.path("open").c_str(), 0666), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("open"), "pw", FileMode{0600}).ok());
    EXPECT_EQ(permissionsOf(dir.path("open")), 0600u);
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    TempDir dir;
    dir.write("target.dat", "old");
    // A rename onto the link's own name would replace the link and leave target.dat old, so the
    // write has to follow the link first.
    ASSERT_EQ(::symlink(dir.path("target.dat").c_str(), dir.path("link.dat").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("link.dat"), "new").ok());
    EXPECT_EQ(dir.read("target.dat"), "new");
    struct stat status {};
    // lstat looks at the link itself, where stat would report on its target.
    ASSERT_EQ(::lstat(dir.path("link.dat").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST(AtomicFile, FailureKeepsTheOldFileAndNamesTheCall) {
    TempDir dir;
    {
        const Status missingDir = writeFileAtomically(dir.path("no/such/dir/a.dat"), "x");
        ASSERT_FALSE(missingDir.ok());
        EXPECT_EQ(missingDir.error().number, 76);
        EXPECT_NE(missingDir.error().description.find("open"), std::string::npos);
    }
    {
        // A directory in the file's place: the rename over it fails.
        ASSERT_EQ(::mkdir(dir.path("busy.dat").c_str(), 0700), 0);
        // Gives the failed write something it could damage; the content is read back below.
        dir.write("busy.dat/inside", "kept");
        const Status overDirectory = writeFileAtomically(dir.path("busy.dat"), "x");
        ASSERT_FALSE(overDirectory.ok());
        EXPECT_NE(overDirectory.error().description.find("rename"), std::string::npos);
        EXPECT_EQ(dir.read("busy.dat/inside"), "kept");
    }
    {
        // A name so long that no temporary name fits beside it.
        const std::string longName = std::string(250, 'n') + ".dat";
        // The name has 250 + 4 = 254 characters, and common file systems allow 255, so the ending
        // of a temporary name does not fit.
        dir.write(longName, "old");
        const Status tooLong = writeFileAtomically(dir.path(longName), "new");
        ASSERT_FALSE(tooLong.ok());
        EXPECT_EQ(dir.read(longName), "old");
    }
    // The two are busy.dat and the long name; the first case created nothing.
    EXPECT_EQ(dir.entries().size(), 2u) << "a temporary file was left behind";
}

// A file the user made read-only (to freeze a schedule or the settings) is
// refused as a plain write would be. A writable file in a directory the user
// may not write (a shared or prepared directory) is rewritten in place: no
// temporary file can be made there.
TEST(AtomicFile, ReadOnlyFileIsRefusedAndAFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    // The two modes set up the situation, and written tells whether the new text must arrive.
    struct Case {
        const char* name;
        unsigned directoryMode;
        unsigned fileMode;
        bool written;
    };
    const Case cases[] = {
        {"read-only file", 0700, 0444, false},
        {"read-only directory and file", 0500, 0400, false},
        {"writable file in a read-only directory", 0500, 0640, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.dat", "old and longer than the new");
        // Permission bits do not hold root back, so the body has to run as an ordinary user. Its
        // chmod calls work only on files which that user owns.
        testing::runUnprivileged(
            [&] {
                ASSERT_EQ(::chmod(dir.path("a.dat").c_str(), c.fileMode), 0);
                // Without write permission a directory accepts no new name. The permission is
                // given back straight after the write, so that the directory can be emptied again.
                ASSERT_EQ(::chmod(dir.dir().c_str(), c.directoryMode), 0);
                const Status status = writeFileAtomically(dir.path("a.dat"), "new");
                ::chmod(dir.dir().c_str(), 0700);
                EXPECT_EQ(status.ok(), c.written);
                if (!status) {
                    EXPECT_EQ(status.error().number, 75);
                }
                // The new text is the shorter one, so a rewrite in place that did not cut the file
                // would leave the old tail behind it.
                EXPECT_EQ(dir.read("a.dat"), c.written ? "new" : "old and longer than the new");
                EXPECT_EQ(permissionsOf(dir.path("a.dat")), c.fileMode);
                EXPECT_EQ(dir.entries().size(), 1u) << "a temporary file was left behind";
            },
            {dir.dir()});
    }
}

TEST(AtomicFile, NewFilesTakeTheModeAskedForLessTheUmask) {
    TempDir dir;
    // The umask belongs to the whole process. Zero lets the requested modes show unchanged, and
    // the old mask is put back before the results are checked.
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(writeFileAtomically(dir.path("private"), "x", kPrivateWhenNew).ok());
    ASSERT_TRUE(writeFileAtomically(dir.path("plain"), "x").ok());
    ::umask(027);
    // With mask 027 the default 0666 loses group write and everything for others, which leaves
    // 0640.
    ASSERT_TRUE(writeFileAtomically(dir.path("masked"), "x").ok());
    ::umask(oldMask);
    EXPECT_EQ(permissionsOf(dir.path("private")), 0600u);
    EXPECT_EQ(permissionsOf(dir.path("plain")), 0666u);
    EXPECT_EQ(permissionsOf(dir.path("masked")), 0640u);

    // A file that exists keeps its own mode, also when a new one would be private.
    ASSERT_EQ(::chmod(dir.path("plain").c_str(), 0664), 0);
    // kPrivateWhenNew is a rule for new files only, unlike FileMode{0600}, which the earlier test
    // applies to an existing file.
    ASSERT_TRUE(writeFileAtomically(dir.path("plain"), "y", kPrivateWhenNew).ok());
    EXPECT_EQ(permissionsOf(dir.path("plain")), 0664u);
}

// A group other than the writer's own one that it may give files: as root any,
// as a user one of their other groups.
std::optional<gid_t> anotherGroup() {
    if (::geteuid() == 0) return 65534;
    gid_t groups[64];
    // On failure, which includes more than 64 groups, the count is -1; the loop is then skipped
    // and the result is empty.
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != ::getegid()) return groups[i];
    return std::nullopt;
}

TEST(AtomicFile, AReplacedFileKeepsItsGroup) {
    const std::optional<gid_t> group = anotherGroup();
    ASSERT_TRUE(group) << "the tests need root or a user with a second group";
    TempDir dir;
    dir.write("shared.dat", "old");
    // An owner of -1 leaves the owner as it is and changes the group alone.
    ASSERT_EQ(::chown(dir.path("shared.dat").c_str(), static_cast<uid_t>(-1), *group), 0);
    // Comes after chown, because a change of group may clear the set-id bits. The same order
    // matters in the write being tested.
    ASSERT_EQ(::chmod(dir.path("shared.dat").c_str(), 02660), 0);
    ASSERT_TRUE(writeFileAtomically(dir.path("shared.dat"), "new", kPrivateWhenNew).ok());
    struct stat status {};
    ASSERT_EQ(::stat(dir.path("shared.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, *group);
    EXPECT_EQ(status.st_mode & 07777, 02660u) << "the group's set-id bit survives the new group";
    EXPECT_EQ(dir.read("shared.dat"), "new");
}

// --- Fault injection: every call of the write fails in turn ---------------

// The call, except that its nth use fails with error (nth 0: every use).
template <typename Result, typename... Args>
std::function<Result(Args...)> failing(std::function<Result(Args...)> real, int nth, int error) {
    // Shared by pointer because a std::function is copied along with the FileCalls it sits in; all
    // copies then count on one counter.
    auto uses = std::make_shared<int>(0);
    return [=](Args... args) -> Result {
        ++*uses;
        // With nth 2 the first use goes through to the real call, the second fails and the third
        // goes through again.
        if (nth == 0 || *uses == nth) {
            // Set as a failing system call does it, since the Error is made from errno.
            errno = error;
            return static_cast<Result>(-1);
        }
        return real(args...);
    };
}

// One way for the write to fail, with what must be reported and which file must be found
// afterwards.
struct Fault {
    const char* name;
    std::function<void(FileCalls&)> inject;
    int number;           // the Error's number
    // Searched for as a part of the description, so it may also be wording such as "Short write".
    const char* call;     // named in its description
    // True only for the flush of the directory: the write is reported as failed although the new
    // bytes already stand under the name.
    bool newFileInPlace;  // the rename has happened: the file is the new one
};

// Listed in the order of the write. Several errno values share a number: EROFS, EPERM and EACCES
// give 75, EIO gives 57, ENOSPC gives 61, while EMFILE keeps its own value. A first open refused
// with EROFS or EMFILE must be reported and not answered by a rewrite in place, whose open would
// succeed here.
const Fault kFaults[] = {
    {"the temporary file cannot be created (read-only file system)",
     [](FileCalls& c) { c.open = failing(c.open, 1, EROFS); }, 75, "open", false},
    {"the temporary file cannot be created (too many open files)",
     [](FileCalls& c) { c.open = failing(c.open, 1, EMFILE); }, EMFILE, "open", false},
    {"the disk is full", [](FileCalls& c) { c.write = failing(c.write, 1, ENOSPC); }, 61, "write",
     false},
    {"an I/O error on the second write",
     [](FileCalls& c) {
         // The first write takes half: the second has to follow, and fails.
         auto real = c.write;
         auto uses = std::make_shared<int>(0);
         c.write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
             // Of 100000 bytes the real call is offered 50000, so the writer has to come back for
             // the rest and meets the error there.
             if (++*uses == 1) return real(fd, data, size / 2);
             errno = EIO;
             return -1;
         };
     },
     57, "write", false},
    {"a short write",
     [](FileCalls& c) {
         auto real = c.write;
         auto uses = std::make_shared<int>(0);
         // The second call returns 0 and sets no errno. The writer must take that as a failure,
         // because repeating a write that makes no progress would never end.
         c.write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
             return ++*uses == 1 ? real(fd, data, size / 2) : 0;
         };
     },
     61, "Short write", false},
    {"the mode cannot be set", [](FileCalls& c) { c.fchmod = failing(c.fchmod, 1, EPERM); }, 75,
     "fchmod", false},
    {"the file cannot be flushed", [](FileCalls& c) { c.fsync = failing(c.fsync, 1, EIO); }, 57,
     "fsync", false},
    {"the file cannot be closed", [](FileCalls& c) { c.close = failing(c.close, 1, EIO); }, 57,
     "close", false},
    {"the rename is refused", [](FileCalls& c) { c.rename = failing(c.rename, 1, EACCES); }, 75,
     "rename", false},
    {"the rename meets a read-only file system",
     [](FileCalls& c) { c.rename = failing(c.rename, 1, EROFS); }, 75, "rename", false},
    {"the directory cannot be flushed", [](FileCalls& c) { c.fsync = failing(c.fsync, 2, EIO); },
     57, "fsync", true},
};

TEST(AtomicFile, EveryFailingCallKeepsTheOldFileAndIsReported) {
    // Much longer than the old text, so old, new and half-written content are easy to tell apart.
    const std::string newBytes(100000, 'n');
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        TempDir dir;
        dir.write("a.dat", "the old file");
        ASSERT_EQ(::chmod(dir.path("a.dat").c_str(), 0640), 0);
        // A fresh copy for every fault, so that no fault carries over into the next round.
        FileCalls calls = systemFileCalls();
        fault.inject(calls);
        Status status = Status::success();
        {
            // In force only within this block; the checks and the repeated write below use the
            // real calls again.
            FileCallsOverride faulty(calls);
            status = writeFileAtomically(dir.path("a.dat"), newBytes);
        }
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().number, fault.number);
        EXPECT_NE(status.error().description.find(fault.call), std::string::npos)
            << status.error().description;
        // Before the rename the old content must be whole; after it the new content must be.
        EXPECT_EQ(dir.read("a.dat"), fault.newFileInPlace ? newBytes : "the old file");
        EXPECT_EQ(permissionsOf(dir.path("a.dat")), 0640u);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.dat"}) << "a temporary file is left";
        // Once the fault is gone the same write goes through.
        ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "again").ok());
        EXPECT_EQ(dir.read("a.dat"), "again");
    }
}

// The rewrite in place, when the directory refuses new files: a full disk is
// found before the first byte changes.
TEST(AtomicFile, TheRewriteInPlaceReportsItsFailures) {
    // oldFileIntact is true for failures that come before the first byte is changed. For the
    // others the content is left unchecked, as it may be a mixture.
    struct Case {
        const char* name;
        std::function<void(FileCalls&)> inject;
        const char* call;
        bool oldFileIntact;
    };
    // The second open is the one that matters: the first is the attempt at a temporary file, which
    // the directory refuses, and the next opens the file itself. The first fsync is likewise that
    // of the file, as no temporary file came to be.
    const Case cases[] = {
        {"no room for the new bytes",
         [](FileCalls& c) { c.allocate = failing(c.allocate, 1, ENOSPC); }, "fallocate", true},
        {"the file cannot be opened", [](FileCalls& c) { c.open = failing(c.open, 2, EACCES); },
         "open", true},
        {"a write fails", [](FileCalls& c) { c.write = failing(c.write, 1, EIO); }, "write", false},
        {"the rest cannot be cut off",
         [](FileCalls& c) { c.ftruncate = failing(c.ftruncate, 1, EIO); }, "ftruncate", false},
        {"the file cannot be flushed", [](FileCalls& c) { c.fsync = failing(c.fsync, 1, EIO); },
         "fsync", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Longer than the text written later, so the rewrite needs ftruncate and its failure can
        // be provoked.
        dir.write("a.dat", "the old file, longer than the new one");
        testing::runUnprivileged(
            [&] {
                // Takes away the right to create names in the directory, which is what sends the
                // write down the path in place.
                ASSERT_EQ(::chmod(dir.dir().c_str(), 0500), 0);
                FileCalls calls = systemFileCalls();
                c.inject(calls);
                Status status = Status::success();
                {
                    FileCallsOverride faulty(calls);
                    status = writeFileAtomically(dir.path("a.dat"), "the new one");
                }
                ASSERT_FALSE(status.ok());
                EXPECT_NE(status.error().description.find(c.call), std::string::npos)
                    << status.error().description;
                if (c.oldFileIntact) {
                    EXPECT_EQ(dir.read("a.dat"), "the old file, longer than the new one");
                }
                EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.dat"});
                // Still in the read-only directory but with the real calls, so this is a rewrite
                // in place that succeeds, after whatever the failed one left in the file.
                ASSERT_TRUE(writeFileAtomically(dir.path("a.dat"), "the new one").ok());
                EXPECT_EQ(dir.read("a.dat"), "the new one");
                ::chmod(dir.dir().c_str(), 0700);
            },
            {dir.dir()});
    }
}

// --- Leftovers of killed writes -----------------------------------------------

// The id of a process that has ended (and been reaped).
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test. The waitpid that follows matters too: until it is reaped, an ended process
    // still holds its id.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFile, LeftoversOfEndedWritersAreRemovedAndNothingElse) {
    TempDir dir;
    const std::string dead = std::to_string(endedProcess());
    const std::string ours = std::to_string(::getpid());
    // The parent is certainly another process than ours and is still running during the test, so
    // its files count as being in use.
    const std::string running = std::to_string(::getppid());
    // The pattern is a name, ".tmp-", a process id, a dash and a number. Files with our own id go
    // as well, so the clean-up must not be called while this process is in the middle of a write.
    const std::vector<std::string> leftovers = {
        "Event.dat.tmp-" + dead + "-0",
        "zelvaret.ini.tmp-" + dead + "-17",
        "Zelvaret.pdf.tmp-" + ours + "-2",
    };
    const std::vector<std::string> kept = {
        "Event.dat",
        "Event.dat.tmp-" + running + "-0",  // its writer may still be at work
        "Event.dat.tmp-" + dead,            // not the pattern
        "Event.dat.tmp-" + dead + "-x",
        "Event.dat.tmp-" + dead + "-1.bak",
        ".tmp-" + dead + "-0",
        "notes.tmp",
    };
    for (const std::string& name : leftovers) dir.write(name, "partial");
    for (const std::string& name : kept) dir.write(name, "keep");
    // Directories and symbolic links may match the pattern by name, but the writer makes only
    // regular files, so both have to stay.
    ASSERT_EQ(::mkdir(dir.path("Old.dat.tmp-" + dead + "-1").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("Event.dat", dir.path("Link.dat.tmp-" + dead + "-1").c_str()), 0);
    // Another user's file of the same pattern is theirs to remove (the tests
    // run as root, who can make one).
    const bool root = ::geteuid() == 0;
    const std::string theirs = "Theirs.dat.tmp-" + dead + "-0";
    // Only root can give a file to another user; for anyone else this part is skipped here and in
    // the checks below.
    if (root) {
        dir.write(theirs, "theirs");
        ASSERT_EQ(::chown(dir.path(theirs).c_str(), testing::kUnprivilegedUser, -1), 0);
    }

    // Exactly the three names in leftovers; the directory, the link and the other user's file are
    // not counted.
    EXPECT_EQ(removeLeftoverTemporaries(dir.dir()), 3);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dir.path(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(dir.read(name), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path("Old.dat.tmp-" + dead + "-1")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("Link.dat.tmp-" + dead + "-1")));
    if (root) {
        EXPECT_EQ(dir.read(theirs), "theirs");
    }
    // A directory that does not exist counts as having nothing to remove, so callers need not
    // check for it first.
    EXPECT_EQ(removeLeftoverTemporaries(dir.path("no such directory")), 0);
}

}  // namespace
}  // namespace zelvaret
