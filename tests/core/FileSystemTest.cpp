/*
 * Checks how a whole file is read into memory part by part, with a watcher called after each part
 * and a limit on the size. The first test reads real files whose sizes lie around the part size.
 * The second keeps a real file on disk but replaces the read call, so that the data runs past the
 * size seen at opening and some reads are interrupted.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "platform/FileCalls.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::TempDir;

// Repeats the letters a to w: index 22 gives 'w' and index 23 gives 'a' again. Parts that are
// swapped or repeated therefore show up, unless they are shifted by a multiple of 23.
std::string patternBytes(std::size_t count) {
    std::string bytes(count, ' ');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// A file is read a part at a time, and whoever watches the read sees every
// part as it comes: each time more of the same bytes, the last time all.
TEST(ReadFileIfExists, ReadsInPartsAndShowsEachPart) {
    TempDir dir;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kReadPartBytes - 1,
                                   kReadPartBytes, 2 * kReadPartBytes + 77}) {
        const std::string bytes = patternBytes(size);
        dir.write("f", bytes);
        std::vector<std::size_t> seen;
        Result<std::optional<std::string>> read =
            readFileIfExists(dir.path("f"), size + 10, [&](std::string_view soFar) {
                // The watcher gets everything read so far, not just the new part, so each view
                // must be a prefix of the file.
                EXPECT_EQ(soFar, std::string_view(bytes).substr(0, soFar.size()));
                seen.push_back(soFar.size());
            });
        ASSERT_TRUE(read.ok());
        ASSERT_TRUE(read.value().has_value());
        EXPECT_EQ(*read.value(), bytes) << size;
        std::vector<std::size_t> expected;
        // One call for each full part that ends before the end of the file, then one for the
        // whole. A size of exactly one part gives a single call, two parts and 77 bytes give
        // three, and an empty file gives none.
        for (std::size_t end = kReadPartBytes; end < size; end += kReadPartBytes)
            expected.push_back(end);
        if (size != 0) expected.push_back(size);
        EXPECT_EQ(seen, expected) << size;
    }
}

// The calls see a file that goes on past the size it had when it was
// opened (it is being appended to), and reads that are interrupted.
class GrowingFile {
  public:
    GrowingFile(std::string stream, bool interrupted)
        : stream_(std::move(stream)), interrupted_(interrupted) {}

    // Only read is replaced; opening and fstat still go to the real file. The function holds a
    // pointer to this object, which must therefore outlive every use of the calls.
    FileCalls calls() {
        FileCalls calls = systemFileCalls();
        calls.read = [this](int, void* buffer, std::size_t size) -> ssize_t {
            // The assignment inside the condition is meant: it flips the flag and tests the new
            // value. The first read fails with EINTR, the second delivers data, the third fails
            // again, and so on.
            if (interrupted_ && (interruptNext_ = !interruptNext_)) {
                errno = EINTR;
                return -1;
            }
            // Once the stream is used up this is zero, which read() reports as the end of the
            // file.
            const std::size_t count = std::min(size, stream_.size() - position_);
            stream_.copy(static_cast<char*>(buffer), count, position_);
            position_ += count;
            return static_cast<ssize_t>(count);
        };
        return calls;
    }

  private:
    std::string stream_;
    bool interrupted_;
    bool interruptNext_ = false;
    std::size_t position_ = 0;
};

TEST(ReadFileIfExists, FollowsAFileThatGrewAndKeepsToTheLimit) {
    TempDir dir;
    dir.write("f", "short");  // fstat sees five bytes
    // More than one part long, so the reader must go on well past the five bytes that fstat
    // reported.
    const std::string stream = patternBytes(kReadPartBytes + 1000);
    struct Case {
        const char* name;
        std::size_t limit;
        bool interrupted;
        bool read;  // false: refused as too large
    };
    // The limit is inclusive: a stream of exactly that many bytes is read, and one byte more is
    // refused.
    const Case cases[] = {
        {"grown within the limit", stream.size(), false, true},
        {"grown within the limit, reads interrupted", stream.size() + 1, true, true},
        {"grown past the limit", stream.size() - 1, false, false},
        {"grown past the limit, reads interrupted", 100, true, false},
    };
    for (const Case& c : cases) {
        // Made anew for each case because the position only moves forward. It is declared before
        // the override, so it is destroyed after it.
        GrowingFile file(stream, c.interrupted);
        FileCallsOverride override(file.calls());
        std::size_t lastSeen = 0;
        Result<std::optional<std::string>> read = readFileIfExists(
            dir.path("f"), c.limit, [&](std::string_view soFar) { lastSeen = soFar.size(); });
        if (!c.read) {
            ASSERT_FALSE(read.ok()) << c.name;
            EXPECT_EQ(read.error().number, 61) << c.name;
            EXPECT_NE(read.error().description.find("read (file too large)"), std::string::npos)
                << c.name;
            continue;
        }
        ASSERT_TRUE(read.ok()) << c.name;
        ASSERT_TRUE(read.value().has_value()) << c.name;
        EXPECT_EQ(*read.value(), stream) << c.name;
        EXPECT_EQ(lastSeen, stream.size()) << c.name;
    }
}

}  // namespace
}  // namespace zelvaret
