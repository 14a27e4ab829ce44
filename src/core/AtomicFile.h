#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// Who may read a file that is written.
struct FileMode {
    // Permission bits for the new file (0600 for a file that holds secrets).
    // Without them a file that is replaced keeps its own permission bits, and a
    // new file gets 0666 less the process's umask.
    std::optional<unsigned> permissions;
};

// Replaces the file at path with bytes, or creates it: the bytes go to a new
// temporary file in the same directory, are flushed to the disk, and the
// temporary file is renamed over the old one. A failure at any step leaves
// the old file as it was, removes the temporary file and returns an Error that
// names the failing call. A file that this process may not write (a
// read-only file) is refused as a plain write would be, and left as it is. A
// path that is a symbolic link replaces the file the link points to, so the
// link stays.
Status writeFileAtomically(const std::string& path, std::string_view bytes, FileMode mode = {});

}  // namespace zelvaret
