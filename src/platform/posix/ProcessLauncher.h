#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"
#include "platform/posix/PidFd.h"

namespace zelvaret {

// A program to start: an absolute path, its argument vector and the
// directory it starts in (empty: ours).
struct SpawnRequest {
    std::string path;
    std::vector<std::string> argv;
    std::string workingDirectory;
};

// A child just started, with a pidfd opened before anything could reap it.
struct SpawnedChild {
    pid_t pid = 0;
    PidFd pidfd;
};

// Checks a working directory before a start, since the kernel reports a
// missing directory and a missing program with the same ENOENT: 76 when it
// does not exist or is not a directory, 75 when we may not enter it.
Status checkWorkingDirectory(std::string_view directory);

// Starts the program detached from us: in a new session and process group
// (both ids are its pid), with default signal handling and an empty signal
// mask, stdin from /dev/null, stdout and stderr shared with us, and no other
// descriptor inherited. Failures: 7 (out of memory or processes), 53, 75, 76,
// any other the system's number.
Result<SpawnedChild> spawnChild(const SpawnRequest& request);

// The Error for a failed start with the system's errno.
Error startError(int errorNumber, std::string_view program);

}  // namespace zelvaret
