#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

// One line of the mount table.
struct MountEntry {
    std::string mountPoint;
    std::string fileSystemType;
    std::string source;
};

// The mounts of a text in the format of /proc/self/mountinfo, in its order.
// Octal escapes (\040 for a space) are decoded; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// A place the file picker's drive list offers: a root directory and the name
// the user sees.
struct Drive {
    std::string root;
    std::string name;
};

// The drives a user picks from: "/ (root)" first, then "Home" (when home is
// known and not "/"), then removable media under /media and /run/media (named
// by their volume label, the mount point's last part), network mounts (named
// by their mount point's last part and the source) and the other disks
// mounted outside the system's own directories. Kernel and system file
// systems (proc, sysfs, cgroup, devtmpfs, the system's tmpfs ...) are left
// out, and a mount point mounted over again is offered once.
std::vector<Drive> pickableDrives(const std::vector<MountEntry>& mounts, const std::string& home);

// Whether path lies in the directory root (or is it); both without a trailing
// separator, except "/".
bool pathIsInside(std::string_view path, std::string_view root);

}  // namespace zelvaret
