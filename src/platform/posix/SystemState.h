#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvaret {

// The figures of /proc/meminfo that the memory conditions use, in bytes.
struct MemoryFigures {
    std::optional<std::uint64_t> memAvailable;
    std::optional<std::uint64_t> memFree;
    std::optional<std::uint64_t> buffers;
    std::optional<std::uint64_t> cached;
    std::optional<std::uint64_t> swapFree;
};

// Reads the "Name:   1234 kB" lines of /proc/meminfo text.
MemoryFigures parseMemoryFigures(std::string_view meminfo);

// Memory a program could get without the system swapping: MemAvailable, or
// on kernels without it MemFree + Buffers + Cached.
std::optional<std::uint64_t> availablePhysicalMemory(const MemoryFigures& figures);
// Memory a program could get at all: available physical memory plus free
// swap. (The commit figures are no measure under the kernel's default
// overcommit, where Committed_AS routinely exceeds CommitLimit.)
std::optional<std::uint64_t> availableVirtualMemory(const MemoryFigures& figures);

// The figures of this machine now; nullopt when /proc/meminfo is unreadable.
std::optional<MemoryFigures> readMemoryFigures();

// Free bytes of the file system that holds path, as an unprivileged user
// may use them (statvfs f_bavail * f_frsize, saturating).
std::optional<std::uint64_t> freeBytesOnFileSystem(const std::string& path);

}  // namespace zelvaret
