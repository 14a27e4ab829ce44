#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

// Who may read a file that is written.
struct FileMode {
    // Permission bits for the file in every case (0600 for a file that holds
    // secrets). Without them a file that is replaced keeps its own
    // permission bits, and a new file gets newFilePermissions.
    std::optional<unsigned> permissions;
    // A new file's permission bits, less the process's umask.
    unsigned newFilePermissions = 0666;
};

// The permissions of a new data file or settings file: the user's alone, as
// the log's (a data file holds command lines and keystroke texts).
inline constexpr FileMode kPrivateWhenNew{std::nullopt, 0600};

// Replaces the file at path with bytes, or creates it: the bytes go to a new
// temporary file in the same directory (named <name>.tmp-<pid>-<n>), are
// flushed to the disk, and the temporary file is renamed over the old one;
// then the directory is flushed. A failure at any step before the rename
// leaves the old file as it was, removes the temporary file and returns an
// Error that names the failing call; a directory that cannot be flushed is
// reported too (the new file is in place, but may not survive a crash). A
// replaced file keeps its owner and group where this process may set them.
// A file that this process may not write (a read-only file) is refused as a
// plain write would be, and left as it is. When the directory may not be
// written but the file may (a shared directory), the file is rewritten in
// place instead: its space is reserved first, then the bytes are written,
// the rest cut off and the file flushed; a failure there is reported, and
// the file may then be damaged. A path that is a symbolic link replaces the
// file the link points to, so the link stays. All system calls go through
// fileCalls().
Status writeFileAtomically(const std::string& path, std::string_view bytes, FileMode mode = {});

// Removes the temporary files that writes of this program left in dir when
// they were killed before their rename: regular files of this user named
// <name>.tmp-<pid>-<n> whose writer <pid> is no longer running (or is this
// process, which has not written yet when it starts). Everything else stays.
// Returns how many were removed.
int removeLeftoverTemporaries(const std::string& dir);

// The directory that the temporary files of writes to path are made in: the
// directory of the file that path names, following symbolic links.
std::string temporaryDirectoryFor(const std::string& path);

}  // namespace zelvaret
