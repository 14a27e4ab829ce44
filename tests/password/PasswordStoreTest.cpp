/*
 * Follows a PasswordStore through program starts and exits, with its key file and its password
 * file in a temporary directory. A start calls prepareKeyPhrases and then readPasswordFile, and an
 * exit calls writePasswordFile. A new store object stands for the next run, so whatever it knows
 * comes from the disk. The failure tests watch two things: which settings the run gets, and
 * whether files that might still be of use are left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <vector>

#include "PasswordTestFiles.h"
#include "core/TextCodec.h"
#include "password/PasswordFile.h"
#include "password/PasswordStore.h"

namespace zelvaret {
namespace {

using testing::modeOf;
using testing::readBytes;
using testing::TempDir;
using testing::UmaskGuard;
using testing::writeBytes;

// Nine of the ten entries differ from the unprotected defaults, ShoIcon being the exception, so
// settings that were really read cannot be mistaken for defaults.
const PasswordSettings kProtected = {"True",    "Secret#1", "DisFile", "DisEdit", "DisRun",
                                     "HidData", "DisSize",  "ShoIcon", "DisExit", "12"};

class PasswordStoreTest : public ::testing::Test {
  protected:
    TempDir dir;
    // The paths are put together without a separator, so dir() has to end with one.
    std::string keyPath = dir.dir() + std::string(kKeyFileName);
    std::string passwordPath = dir.dir() + std::string(kPasswordFileName);
};

TEST_F(PasswordStoreTest, FirstStartIsUnprotectedAndMakesAPrivateKeyFile) {
    // A umask of 0 hides nothing: the modes checked below are those the store asks for.
    UmaskGuard permissive(0);
    PasswordStore store(dir.dir());
    ASSERT_TRUE(store.prepareKeyPhrases().ok());
    EXPECT_EQ(modeOf(keyPath), 0600);

    PasswordSettings settings;
    ASSERT_TRUE(store.readPasswordFile(settings).ok());
    EXPECT_EQ(settings, (PasswordSettings{"False", "", "AlwFile", "AlwEdit", "AlwRun", "ShoData",
                                          "AlwSize", "ShoIcon", "AlwExit", "8"}));
    // modeOf gives -1 when there is no file. Reading on a first start succeeds with the defaults
    // and must not create the file.
    EXPECT_EQ(modeOf(passwordPath), -1) << "the settings are written at exit";

    ASSERT_TRUE(store.writePasswordFile(kProtected).ok());
    EXPECT_EQ(modeOf(passwordPath), 0600);
}

TEST_F(PasswordStoreTest, KeyFileIsMadeOnceAndReused) {
    {
        PasswordStore first(dir.dir());
        ASSERT_TRUE(first.prepareKeyPhrases().ok());
        ASSERT_TRUE(first.writePasswordFile(kProtected).ok());
    }
    std::string keys = readBytes(keyPath);
    auto phrases = readKeyFile(keyPath);
    // The result has two layers: ok() says that reading did not fail, and has_value() that there
    // were phrases to be had.
    ASSERT_TRUE(phrases.ok());
    ASSERT_TRUE(phrases.value().has_value());
    for (const std::string& phrase : *phrases.value()) EXPECT_TRUE(isValidKeyPhrase(phrase));

    PasswordStore second(dir.dir());
    ASSERT_TRUE(second.prepareKeyPhrases().ok());
    PasswordSettings settings;
    ASSERT_TRUE(second.readPasswordFile(settings).ok());
    EXPECT_EQ(settings, kProtected);
    ASSERT_TRUE(second.writePasswordFile(settings).ok());
    // Neither the start nor the write of the second run may make new keys, since other keys would
    // no longer fit what is stored.
    EXPECT_EQ(readBytes(keyPath), keys);
}

TEST_F(PasswordStoreTest, KeyFileOpenToOthersIsMadePrivate) {
    {
        PasswordStore first(dir.dir());
        // There is no call of prepareKeyPhrases before this write, so the write makes the key file
        // itself.
        ASSERT_TRUE(first.writePasswordFile(kProtected).ok());
    }
    std::string keys = readBytes(keyPath);
    ASSERT_EQ(::chmod(keyPath.c_str(), 0644), 0);

    PasswordStore store(dir.dir());
    ASSERT_TRUE(store.prepareKeyPhrases().ok());
    EXPECT_EQ(modeOf(keyPath), 0600);
    // Only the mode may change. With the bytes intact, the settings written earlier can still be
    // read.
    EXPECT_EQ(readBytes(keyPath), keys);
    PasswordSettings settings;
    ASSERT_TRUE(store.readPasswordFile(settings).ok());
    EXPECT_EQ(settings, kProtected);
}

// Without its key file the old password settings cannot be read: the program
// starts unprotected, says why, and writes new files at the next write.
TEST_F(PasswordStoreTest, PasswordFileWithoutItsKeyStartsUnprotectedWithANote) {
    struct Case {
        const char* name;
        const char* keyFileContent;  // nullptr: no key file
    };
    const Case cases[] = {
        {"key file gone", nullptr},
        {"key file damaged", "tooShort\r\n"},
    };
    for (const auto& c : cases) {
        {
            // The second case starts with the files the first one left, and this store overwrites
            // the settings with the protected ones again.
            PasswordStore earlier(dir.dir());
            ASSERT_TRUE(earlier.writePasswordFile(kProtected).ok());
        }
        ::unlink(keyPath.c_str());
        if (c.keyFileContent) writeBytes(keyPath, c.keyFileContent);

        PasswordStore store(dir.dir());
        (void)store.prepareKeyPhrases();
        PasswordSettings settings;
        // Both results count: the returned status carries the note, and the settings are filled
        // with the defaults even though that status is a failure.
        Status note = store.readPasswordFile(settings);
        ASSERT_FALSE(note.ok()) << c.name;
        EXPECT_NE(note.error().description.find(std::string(kKeyFileName)), std::string::npos);
        EXPECT_EQ(settings, unprotectedPasswordSettings()) << c.name;

        // Here the old settings are given up on purpose, because no key for them exists any more.
        // The next run must then start without a note.
        ASSERT_TRUE(store.writePasswordFile(settings).ok()) << c.name;
        PasswordStore later(dir.dir());
        ASSERT_TRUE(later.prepareKeyPhrases().ok()) << c.name;
        PasswordSettings reread;
        ASSERT_TRUE(later.readPasswordFile(reread).ok()) << c.name;
        EXPECT_EQ(reread, unprotectedPasswordSettings()) << c.name;
    }
}

// A key file that is there but cannot be read still holds the only phrases
// that read the password settings: it is neither replaced nor are the
// settings written over. The run goes on unprotected and says why; once the
// key file can be read again, the old settings come back.
TEST_F(PasswordStoreTest, UnreadableKeyFileAndItsPasswordFileAreKept) {
    {
        PasswordStore earlier(dir.dir());
        ASSERT_TRUE(earlier.writePasswordFile(kProtected).ok());
    }
    const std::string keys = readBytes(keyPath);
    const std::string passwords = readBytes(passwordPath);
    ASSERT_EQ(::unlink(keyPath.c_str()), 0);
    // A FIFO keeps the key file unreadable even for root, which permission bits would not. Opening
    // one for reading normally waits for a writer, so a store that simply opened it would hang
    // here.
    ASSERT_EQ(::mkfifo(keyPath.c_str(), 0600), 0);  // exists, but is no file to read

    PasswordStore store(dir.dir());
    EXPECT_FALSE(store.prepareKeyPhrases().ok());
    PasswordSettings settings;
    Status note = store.readPasswordFile(settings);
    ASSERT_FALSE(note.ok());
    EXPECT_NE(note.error().description.find(std::string(kKeyFileName)), std::string::npos);
    EXPECT_EQ(settings, unprotectedPasswordSettings());
    // The write is refused although the settings are valid: new phrases would have to replace the
    // key file, and the old settings would be lost with it.
    EXPECT_FALSE(store.writePasswordFile(settings).ok());
    struct stat status {};
    // lstat looks at the name itself, so replacing the FIFO by a link would be noticed too.
    ASSERT_EQ(::lstat(keyPath.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the key file was replaced";
    EXPECT_EQ(readBytes(passwordPath), passwords);

    ASSERT_EQ(::unlink(keyPath.c_str()), 0);
    writeBytes(keyPath, keys);
    ASSERT_EQ(::chmod(keyPath.c_str(), 0600), 0);
    PasswordStore later(dir.dir());
    ASSERT_TRUE(later.prepareKeyPhrases().ok());
    // Once the key file is back, the protected settings return, which shows that the failed run
    // changed nothing.
    ASSERT_TRUE(later.readPasswordFile(settings).ok());
    EXPECT_EQ(settings, kProtected);
}

// A password settings file that is there but cannot be read leaves every
// entry empty (protection on, every restriction in force), and the exit's
// write must not replace it with those empty entries.
TEST_F(PasswordStoreTest, UnreadablePasswordFileLocksAndIsNotWrittenOver) {
    {
        PasswordStore earlier(dir.dir());
        ASSERT_TRUE(earlier.writePasswordFile(kProtected).ok());
    }
    ASSERT_EQ(::unlink(passwordPath.c_str()), 0);
    ASSERT_EQ(::mkfifo(passwordPath.c_str(), 0600), 0);
    PasswordStore store(dir.dir());
    ASSERT_TRUE(store.prepareKeyPhrases().ok());
    // The settings start out filled, so the empty entries expected below must come from the call
    // and not from the initial state.
    PasswordSettings settings = kProtected;
    Status note = store.readPasswordFile(settings);
    // An unreadable password file leads to the locked side, while a lost key leads to the
    // unprotected defaults. Empty entries are not "False", so protection stays on.
    EXPECT_EQ(settings, PasswordSettings{});
    ASSERT_FALSE(note.ok());
    EXPECT_NE(note.error().description.find(passwordPath), std::string::npos);

    EXPECT_FALSE(store.writePasswordFile(settings).ok());
    struct stat status {};
    ASSERT_EQ(::lstat(passwordPath.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the password settings file was replaced";
}

TEST_F(PasswordStoreTest, NoRandomSourceMeansNoKeysAndNothingWritten) {
    // The second constructor argument replaces the source of random bytes, which makes its failure
    // repeatable.
    PasswordStore store(dir.dir(), [](std::span<unsigned char>) -> Status {
        return Error{5, "no random source"};
    });
    EXPECT_FALSE(store.prepareKeyPhrases().ok());
    PasswordSettings settings;
    (void)store.readPasswordFile(settings);
    // There is no password file either, so the run still gets the first-start defaults.
    EXPECT_EQ(settings, unprotectedPasswordSettings());
    EXPECT_FALSE(store.writePasswordFile(kProtected).ok());
    EXPECT_EQ(modeOf(keyPath), -1);
    EXPECT_EQ(modeOf(passwordPath), -1);
}

TEST_F(PasswordStoreTest, KeyFileThatCannotBeWrittenKeepsThePasswordFileUnwritten) {
    ASSERT_EQ(::mkdir(keyPath.c_str(), 0700), 0);  // a directory stands in the key file's place
    PasswordStore store(dir.dir());
    EXPECT_FALSE(store.prepareKeyPhrases().ok());
    EXPECT_FALSE(store.writePasswordFile(kProtected).ok());
    // Settings scrambled with phrases that were never stored could not be read by the next run, so
    // they must not reach the disk.
    EXPECT_EQ(modeOf(passwordPath), -1);
}

TEST(KeyPhrases, GeneratedLettersAreUnbiased) {
    // Bytes 208..255 would favour the first letters; they are skipped.
    std::vector<unsigned char> script;
    // 208 is 4 times 52, so the bytes below it cover each letter four times, and the 48 bytes from
    // 208 up would give the first 48 letters a fifth chance. They come first in the script, so a
    // generator that used them would get the very first letter wrong.
    for (int b = 255; b >= 208; --b) script.push_back(static_cast<unsigned char>(b));
    for (int b = 0; b < 256; ++b) script.push_back(static_cast<unsigned char>(b));
    std::size_t next = 0;
    auto scripted = [&](std::span<unsigned char> buffer) -> Status {
        // The script is handed out in order and starts again at its end, so the result does not
        // depend on how many bytes are asked for at a time. Ten phrases of 31 letters need 310
        // usable bytes, and one pass has only 208.
        for (unsigned char& b : buffer) b = script[next++ % script.size()];
        return Status::success();
    };
    auto phrases = generateKeyPhrases(scripted);
    ASSERT_TRUE(phrases.ok());
    EXPECT_EQ(phrases.value()[0], "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    // Phrase 0 uses the bytes 0 to 30, so phrase 1 goes on with 31, the letter f, and reaches z at
    // byte 51. No usable byte is dropped between two phrases.
    EXPECT_EQ(phrases.value()[1].substr(0, 21), "fghijklmnopqrstuvwxyz");
    EXPECT_EQ(phrases.value()[1][21], 'A') << "52 follows 51: the byte 52 is letter 0 again";

    // From the system's source: valid phrases, different each time.
    auto a = generateKeyPhrases();
    auto b = generateKeyPhrases();
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    // A set drops duplicates, so 20 entries mean that no phrase occurs twice, within one call or
    // across both.
    std::set<std::string> distinct(a.value().begin(), a.value().end());
    distinct.insert(b.value().begin(), b.value().end());
    EXPECT_EQ(distinct.size(), 20u);
    for (const std::string& phrase : a.value()) EXPECT_TRUE(isValidKeyPhrase(phrase));
}

}  // namespace
}  // namespace zelvaret
