/*
 * Checks the password settings file as bytes on disk: ten scrambled entries, one to a line, each
 * with the key phrase of the same index. The tests write settings and read them back, or build the
 * bytes by hand and read those. Fixed phrases take the place of a key file, so expected bytes can
 * be computed. Writer and reader must be given the same phrases, because nothing in the reading
 * result tells that they were wrong.
 */
#include <gtest/gtest.h>

#include "PasswordTestFiles.h"
#include "password/PasswordFile.h"
#include "password/Scrambler.h"

namespace zelvaret {
namespace {

using testing::modeOf;
using testing::readBytes;
using testing::TempDir;
using testing::UmaskGuard;
using testing::writeBytes;

// Ten fixed phrases, the way a key file of an older installation holds them.
KeyPhrases knownPhrases() {
    // The pattern makes the ten phrases differ from each other: phrase n starts at letter n * 7
    // modulo 52, so phrase 0 begins A, D, G and phrase 1 begins H, K, N. An entry scrambled with
    // the wrong phrase would therefore not read back.
    KeyPhrases phrases;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (std::size_t n = 0; n < phrases.size(); ++n) {
        for (std::size_t i = 0; i < kKeyPhraseLength; ++i) {
            phrases[n].push_back(letters[(n * 7 + i * 3) % letters.size()]);
        }
    }
    return phrases;
}

class PasswordFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    // path is built from dir, so dir must be declared first.
    std::string path = dir.dir() + std::string(kPasswordFileName);
    KeyPhrases phrases = knownPhrases();
};

TEST_F(PasswordFileTest, TenEntriesRoundTripAsTenCrLfLines) {
    // The password holds a check mark, which Windows-1252 does not have, so the round trip also
    // covers text beyond that code page. Entry 4 is empty to show that an empty entry keeps its
    // line and does not shift those after it.
    PasswordSettings settings = {"True",    "P\xC3\xA4ssw\xC3\xB6rd \xE2\x9C\x93",
                                 "DisFile", "AlwEdit",
                                 "",        "HidData",
                                 "AlwSize", "HidIcon",
                                 "DisExit", "16"};
    ASSERT_TRUE(writePasswordFile(path, phrases, settings).ok());

    std::string bytes = readBytes(path);
    std::size_t lines = 0;
    // The search goes on two bytes after each match, so the pair of line ends around the empty
    // entry counts as two. A count of ten also shows that no scrambled entry contains a line end
    // of its own.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 10u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_NE(bytes.find("\r\n\r\n"), std::string::npos) << "entry 4 is an empty line";
    EXPECT_EQ(bytes.find("True"), std::string::npos);
    EXPECT_EQ(bytes.find("DisFile"), std::string::npos);

    PasswordFileRead read = readPasswordFile(path, phrases);
    EXPECT_TRUE(read.fileFound);
    EXPECT_EQ(read.settings, settings);
}

// Only an entry 0 of exactly "False" starts unprotected, so its spelling must
// come back as it was written.
TEST_F(PasswordFileTest, EntryZeroComesBackExactly) {
    // The near misses differ from "False" only in case or by a trailing space. Trimming or
    // changing case while reading would turn a protected start into an unprotected one.
    for (const char* value : {"False", "True", "false", "FALSE", "False ", ""}) {
        PasswordSettings settings = unprotectedPasswordSettings();
        settings[passwordEntry::ProtectAtStart] = value;
        ASSERT_TRUE(writePasswordFile(path, phrases, settings).ok());
        PasswordSettings read = readPasswordFile(path, phrases).settings;
        EXPECT_EQ(read[0], value) << value;
    }
}

TEST_F(PasswordFileTest, FileIsReadableByTheUserAloneWhateverTheUmask) {
    // With a umask of 0 the system takes no permission bits away, so the private mode must come
    // from the writer itself. The file also exists already with mode 0644, which must not survive
    // the write.
    UmaskGuard permissive(0);
    writeBytes(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(writePasswordFile(path, phrases, unprotectedPasswordSettings()).ok());
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(readPasswordFile(path, phrases).settings, unprotectedPasswordSettings());
}

TEST_F(PasswordFileTest, MissingOrShortFileLeavesEntriesEmpty) {
    PasswordFileRead missing = readPasswordFile(path, phrases);
    // fileFound is what tells a missing file from one with empty entries, since the settings look
    // alike in both cases.
    EXPECT_FALSE(missing.fileFound);
    EXPECT_EQ(missing.settings, PasswordSettings{});

    // Two lines are enough to show that the entries present are kept and that the remaining eight
    // stay empty without an error.
    writeBytes(path, scrambleEntry("False", phrases[0]) + "\r\n" +
                         scrambleEntry("secret", phrases[1]) + "\r\n");
    PasswordFileRead shortFile = readPasswordFile(path, phrases);
    EXPECT_TRUE(shortFile.fileFound);
    EXPECT_EQ(shortFile.settings[passwordEntry::ProtectAtStart], "False");
    EXPECT_EQ(shortFile.settings[passwordEntry::Password], "secret");
    for (std::size_t n = passwordEntry::File; n < passwordEntry::Count; ++n)
        EXPECT_EQ(shortFile.settings[n], "") << n;
}

// A file written by the original program: every byte is entry code plus key
// code, in Windows-1252.
TEST_F(PasswordFileTest, ReadsTheBytesOfAnOriginalFile) {
    const PasswordSettings entries = {"False",   "Pr\xC2\xA3s",  // "Pr£s": £ is 0xA3
                                      "AlwFile", "AlwEdit",     "AlwRun",  "ShoData",
                                      "AlwSize", "ShoIcon",     "AlwExit", "8"};
    // The same entries as single bytes: the pound sign is one byte here but two in the UTF-8 text
    // above, and the sum must use the single byte.
    const char* windows1252[] = {"False",   "Pr\xA3s", "AlwFile", "AlwEdit", "AlwRun",
                                 "ShoData", "AlwSize", "ShoIcon", "AlwExit", "8"};
    std::string original;
    for (std::size_t n = 0; n < 10; ++n) {
        std::string line;
        std::string_view entry = windows1252[n];
        for (std::size_t i = 0; i < entry.size(); ++i) {
            // In entry 0, F is 70 and the key letter A is 65, which gives the byte 135. The
            // largest step is the pound sign, 163 plus 78 for N, which gives 241 and still fits in
            // a byte.
            unsigned sum =
                static_cast<unsigned char>(entry[i]) + static_cast<unsigned char>(phrases[n][i]);
            // The fixture stays inside the original's range.
            ASSERT_LE(sum, 255u);
            ASSERT_NE(sum, 0x7Fu);
            line.push_back(static_cast<char>(sum));
        }
        original += line + "\r\n";
    }
    writeBytes(path, original);
    EXPECT_EQ(readPasswordFile(path, phrases).settings, entries);

    // And writing the same entries gives the same bytes back.
    ASSERT_TRUE(writePasswordFile(path, phrases, entries).ok());
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(PasswordFileTest, RefusesToWriteWithoutValidPhrases) {
    writeBytes(path, "keep\r\n");
    // Phrases left as constructed are empty strings. The refusal must come before the file is
    // opened for writing, or the old content would be lost.
    KeyPhrases none;
    Status status = writePasswordFile(path, none, unprotectedPasswordSettings());
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(readBytes(path), "keep\r\n");
}

}  // namespace
}  // namespace zelvaret
