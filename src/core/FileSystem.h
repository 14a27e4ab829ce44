#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// The few file system operations of the data and settings files, each system
// call wrapped once, its failure an Error naming the call.

// The whole content of a regular file. nullopt when there is no such file (or
// a directory of the path is missing); an Error when it exists but is not a
// regular file, cannot be opened or read, or is larger than maxBytes. Never
// blocks on a FIFO or reads endlessly from a device. The file is read a
// part at a time; after each part, afterEachRead (when given) sees the bytes
// read so far, while the newest of them are still in the cache.
using ReadProgress = std::function<void(std::string_view readSoFar)>;
// The part of a file read at a time: well within a core's cache.
inline constexpr std::size_t kReadPartBytes = std::size_t{256} * 1024;
Result<std::optional<std::string>> readFileIfExists(const std::string& path, std::size_t maxBytes,
                                                    const ReadProgress& afterEachRead = {});

// The name of an entry of directory dir that equals name when both are put in
// upper case: name itself when that exists, otherwise the first such entry in
// byte order. nullopt when there is none, when name is empty or holds a
// directory separator, or when the directory cannot be searched.
std::optional<std::string> findNameIgnoringCase(const std::string& dir, const std::string& name);

// The process's current directory, as an absolute path.
Result<std::string> currentDirectory();

}  // namespace zelvaret
