/*
 * Checks the memory and disk figures that are reported in bytes. parseMemoryFigures reads text in
 * the form of /proc/meminfo, and two functions derive the available physical and virtual memory
 * from its result, giving an empty optional when the text lacks the needed lines. Literal texts
 * pin the arithmetic, while the last two tests query the running machine and so check only bounds
 * and presence.
 */
#include <gtest/gtest.h>

#include "PosixTestSupport.h"
#include "platform/posix/SystemState.h"

namespace zelvaret {
namespace {

constexpr std::uint64_t kKiB = 1024;

TEST(SystemState, TakesTheFiguresFromMeminfo) {
    const char* meminfo =
        "MemTotal:       16314520 kB\n"
        "MemFree:         1200000 kB\n"
        "MemAvailable:    8000000 kB\n"
        "Buffers:          300000 kB\n"
        "Cached:          4000000 kB\n"
        "SwapCached:        12000 kB\n"
        "SwapTotal:       2097148 kB\n"
        "SwapFree:        2000000 kB\n"
        "HugePages_Total:       0\n";
    MemoryFigures figures = parseMemoryFigures(meminfo);
    // MemAvailable is used alone when present; MemFree, Buffers and Cached must not be added to
    // it.
    EXPECT_EQ(availablePhysicalMemory(figures), 8000000 * kKiB);
    EXPECT_EQ(availableVirtualMemory(figures), (8000000 + 2000000) * kKiB);
}

TEST(SystemState, CopesWithOldKernelsAndBrokenText) {
    // Before MemAvailable existed: free + buffers + page cache.
    MemoryFigures old =
        parseMemoryFigures("MemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\nSwapFree: 0 kB\n");
    // 100 + 20 + 300 = 420, and the free swap of 0 leaves the virtual figure the same.
    EXPECT_EQ(availablePhysicalMemory(old), 420 * kKiB);
    EXPECT_EQ(availableVirtualMemory(old), 420 * kKiB);

    // A missing SwapFree line counts as no swap, and the last line needs no line break.
    MemoryFigures noSwapLine = parseMemoryFigures("MemAvailable: 5 kB");
    EXPECT_EQ(availableVirtualMemory(noSwapLine), 5 * kKiB);

    MemoryFigures broken = parseMemoryFigures("MemAvailable: lots\nnonsense\n\n:");
    EXPECT_EQ(availablePhysicalMemory(broken), std::nullopt);
    EXPECT_EQ(availableVirtualMemory(broken), std::nullopt);
}

TEST(SystemState, ReadsThisMachine) {
    std::optional<MemoryFigures> figures = readMemoryFigures();
    ASSERT_TRUE(figures);
    std::optional<std::uint64_t> physical = availablePhysicalMemory(*figures);
    std::optional<std::uint64_t> virtualMemory = availableVirtualMemory(*figures);
    ASSERT_TRUE(physical && virtualMemory);
    EXPECT_GT(*physical, 0u);
    // Virtual memory is the physical figure plus free swap, so it cannot be smaller.
    EXPECT_GE(*virtualMemory, *physical);
}

TEST(SystemState, FreeDiskSpaceOfTheFileSystemThatHoldsAPath) {
    testing::TempDir dir;
    std::optional<std::uint64_t> free = freeBytesOnFileSystem(dir.path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);
    testing::writeFile(dir.path("file"), "x");
    EXPECT_TRUE(freeBytesOnFileSystem(dir.path("file")));
    // A path that does not exist gives no figure; its existing parent is not used instead.
    EXPECT_EQ(freeBytesOnFileSystem(dir.path("missing/dir")), std::nullopt);
}

}  // namespace
}  // namespace zelvaret
