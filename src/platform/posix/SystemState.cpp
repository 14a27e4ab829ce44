#include "platform/posix/SystemState.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <limits>

#include "platform/FileCalls.h"

namespace zelvaret {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kMax / a) return kMax;
    return a * b;
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > kMax - b ? kMax : a + b;
}

// The value of one line in bytes; nullopt when it is not a number.
std::optional<std::uint64_t> lineValue(std::string_view rest) {
    std::size_t at = rest.find_first_not_of(" \t");
    if (at == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(at);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc()) return std::nullopt;
    std::string_view unit(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
    bool kilobytes = unit.find("kB") != std::string_view::npos;
    return kilobytes ? saturatingProduct(value, 1024) : value;
}

}  // namespace

MemoryFigures parseMemoryFigures(std::string_view meminfo) {
    MemoryFigures figures;
    struct Field {
        std::string_view name;
        std::optional<std::uint64_t> MemoryFigures::*member;
    };
    static constexpr Field kFields[] = {
        {"MemAvailable", &MemoryFigures::memAvailable}, {"MemFree", &MemoryFigures::memFree},
        {"Buffers", &MemoryFigures::buffers},           {"Cached", &MemoryFigures::cached},
        {"SwapFree", &MemoryFigures::swapFree},
    };
    while (!meminfo.empty()) {
        std::size_t end = meminfo.find('\n');
        std::string_view line = meminfo.substr(0, end);
        meminfo.remove_prefix(end == std::string_view::npos ? meminfo.size() : end + 1);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        for (const Field& field : kFields) {
            if (name == field.name) figures.*field.member = lineValue(line.substr(colon + 1));
        }
    }
    return figures;
}

std::optional<std::uint64_t> availablePhysicalMemory(const MemoryFigures& figures) {
    if (figures.memAvailable) return figures.memAvailable;
    if (!figures.memFree) return std::nullopt;
    return saturatingSum(saturatingSum(*figures.memFree, figures.buffers.value_or(0)),
                         figures.cached.value_or(0));
}

std::optional<std::uint64_t> availableVirtualMemory(const MemoryFigures& figures) {
    std::optional<std::uint64_t> physical = availablePhysicalMemory(figures);
    if (!physical) return std::nullopt;
    return saturatingSum(*physical, figures.swapFree.value_or(0));
}

std::optional<MemoryFigures> readMemoryFigures() {
    int fd = fileCalls().open("/proc/meminfo", O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t got = fileCalls().read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            fileCalls().close(fd);
            if (got < 0) return std::nullopt;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return parseMemoryFigures(text);
}

std::optional<std::uint64_t> freeBytesOnFileSystem(const std::string& path) {
    struct statvfs info {};
    int result;
    do {
        result = ::statvfs(path.c_str(), &info);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return std::nullopt;
    return saturatingProduct(info.f_bavail, info.f_frsize);
}

}  // namespace zelvaret
