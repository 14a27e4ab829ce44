/*
 * Turns the text of a mountinfo table into the list of drives a user can choose from.
 * parseMountInfo splits each line into fields and keeps the mount point, type and source;
 * pickableDrives puts the root and a usable home directory first, then adds the mounts that
 * isPickable accepts, named by driveName. Tests for one directory lying in another go through
 * pathIsInside, which compares whole path parts. No state is kept between calls.
 */
#include "core/MountTable.h"

#include <algorithm>
#include <iterator>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

std::string decodeEscapes(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three octal digits must follow the backslash, otherwise it is kept as text. The kernel
        // writes a space as \040, which gives 0 * 64 + 4 * 8 + 0 = 32.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = line.find(' ', start);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > start) fields.push_back(line.substr(start, stop - start));
        start = stop + 1;
    }
    return fields;
}

// Kernel interfaces and system plumbing, never a place for the user's files.
constexpr std::string_view kSystemTypes[] = {
    "proc",     "sysfs",  "cgroup",          "cgroup2",    "devtmpfs",  "devpts",
    "tmpfs",    "mqueue", "hugetlbfs",       "debugfs",    "tracefs",   "securityfs",
    "pstore",   "bpf",    "configfs",        "fusectl",    "autofs",    "binfmt_misc",
    "efivarfs", "nsfs",   "ramfs",           "rpc_pipefs", "selinuxfs", "squashfs",
    "overlay",  "nfsd",   "fuse.gvfsd-fuse",
};

constexpr std::string_view kNetworkTypes[] = {
    "nfs",  "nfs4",      "cifs", "smb3",  "smbfs", "ncpfs",      "afs",
    "ceph", "glusterfs", "9p",   "davfs", "sshfs", "fuse.sshfs",
};

// The system's own directories: what is mounted there is not the user's.
constexpr std::string_view kSystemDirectories[] = {
    "/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/snap", "/var", "/usr", "/etc", "/tmp",
};

constexpr std::string_view kMediaDirectories[] = {"/media", "/run/media"};

template <std::size_t N>
bool contains(const std::string_view (&words)[N], std::string_view word) {
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

template <std::size_t N>
bool insideAny(const std::string_view (&roots)[N], std::string_view path) {
    return std::any_of(std::begin(roots), std::end(roots),
                       [&](std::string_view root) { return pathIsInside(path, root); });
}

bool isNetwork(const MountEntry& mount) {
    return contains(kNetworkTypes, mount.fileSystemType) ||
           mount.fileSystemType.rfind("fuse.", 0) == 0;
}

// The mount must lie below a media directory: /media/usb counts, /media itself does not.
bool isRemovable(const MountEntry& mount) {
    return insideAny(kMediaDirectories, mount.mountPoint) &&
           !contains(kMediaDirectories, mount.mountPoint);
}

bool isPickable(const MountEntry& mount) {
    if (mount.mountPoint == "/" || mount.mountPoint.empty() || mount.mountPoint[0] != '/')
        return false;
    // This comes before the test for system directories because /run/media lies inside /run, and a
    // stick mounted there would otherwise be refused.
    if (isRemovable(mount)) return mount.fileSystemType != "autofs";
    if (insideAny(kSystemDirectories, mount.mountPoint)) return false;
    // isNetwork accepts each type that starts with "fuse.", so this one has to be turned down
    // here; the table of system types below is not reached for it.
    if (isNetwork(mount)) return mount.fileSystemType != "fuse.gvfsd-fuse";
    if (contains(kSystemTypes, mount.fileSystemType)) return false;
    // What is left counts only with a path under /dev as its source.
    return mount.source.rfind("/dev/", 0) == 0;
}

std::string lastPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A share mounted at /mnt/docs from host:/export is named "docs (host:/export)", a disk at
// /mnt/data "data (/mnt/data)".
std::string driveName(const MountEntry& mount) {
    if (isRemovable(mount)) return lastPart(mount.mountPoint);
    if (isNetwork(mount)) return lastPart(mount.mountPoint) + " (" + mount.source + ")";
    return lastPart(mount.mountPoint) + " (" + mount.mountPoint + ")";
}

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    LineReader lines(text);
    std::string_view line;
    std::string_view ending;
    while (lines.next(line, ending)) {
        const std::vector<std::string_view> fields = splitFields(line);
        // id parent major:minor root mount-point options [optional...] - type source super
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        // The "-" is searched for because the number of optional fields varies. Six fields must
        // stand before it, and the type and source after it; without a "-", fields.end() -
        // separator is 0 and the line is skipped.
        if (fields.size() < 6 || separator - fields.begin() < 6 || fields.end() - separator < 3)
            continue;
        // Escapes are decoded only after the split, so that a space inside a mount point cannot
        // part its field.
        mounts.push_back({decodeEscapes(fields[4]), decodeEscapes(*(separator + 1)),
                          decodeEscapes(*(separator + 2))});
    }
    return mounts;
}

bool pathIsInside(std::string_view path, std::string_view root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    if (path.substr(0, root.size()) != root) return false;
    // /media2 begins with /media, but its next character is "2" and not a separator, so it is
    // outside.
    return path.size() == root.size() || path[root.size()] == '/';
}

std::vector<Drive> pickableDrives(const std::vector<MountEntry>& mounts, const std::string& home) {
    std::vector<Drive> drives{{"/", "/ (root)"}};
    const std::string homeRoot = withoutTrailingSeparator(home);
    if (!homeRoot.empty() && homeRoot != "/" && homeRoot[0] == '/')
        drives.push_back({homeRoot, "Home"});
    const std::size_t fixedDrives = drives.size();
    // A mount point mounted over again shows what was mounted last.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        const std::string root = withoutTrailingSeparator(it->mountPoint);
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& drive) { return drive.root == root; });
        // This also keeps a home directory that is a mount of its own from being listed twice.
        if (known) continue;
        MountEntry mount = *it;
        mount.mountPoint = root;
        if (isPickable(mount)) drives.push_back({root, driveName(mount)});
    }
    // The mounts were gathered from last to first; turning round only those after the fixed
    // entries restores the table's order and leaves root and home in front.
    std::reverse(drives.begin() + static_cast<std::ptrdiff_t>(fixedDrives), drives.end());
    return drives;
}

}  // namespace zelvaret
