/*
 * Works out the directories of the program's files from what the start knows, and makes
 * directories on request. resolveFilePlaces tries the single-directory cases first, then builds
 * separate settings and data paths through baseDirectory. The first failure is returned to the
 * caller, and the disk is not changed until makePrivateDirectories runs.
 */
#include "core/FilePlaces.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/FileSystem.h"
#include "core/PathText.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == kDirSeparator;
}

// A relative directory becomes absolute from the current directory: the start
// makes the program's directory the current one, after which a relative name
// would point somewhere else.
Result<std::string> absoluteDirectory(std::string dir) {
    if (!isAbsolute(dir)) {
        Result<std::string> current = currentDirectory();
        if (!current) return current.error();
        std::string absolute = current.value();
        // With /srv as the current directory, "data" becomes /srv/data here.
        dir = addBackslash(absolute) + dir;
    }
    return addBackslash(dir);
}

// $variable when it is absolute, else the home directory's fallback folder.
Result<std::string> baseDirectory(const std::string& variable, const std::string& userHome,
                                  const char* fallback, const char* variableName) {
    if (isAbsolute(variable)) return absoluteDirectory(variable);
    if (userHome.empty()) {
        return Error{
            76, std::string("Path not found (neither $") + variableName + " nor $HOME is set)"};
    }
    // Unlike a relative XDG variable, a relative home directory is accepted and resolved from the
    // current directory.
    Result<std::string> home = absoluteDirectory(userHome);
    if (!home) return home.error();
    return home.value() + fallback;
}

Result<std::string> dataHome(const StartupPlaces& places) {
    return baseDirectory(places.dataHome, places.userHome, ".local/share/", "XDG_DATA_HOME");
}

}  // namespace

Result<std::string> configHome(const StartupPlaces& places) {
    return baseDirectory(places.configHome, places.userHome, ".config/", "XDG_CONFIG_HOME");
}

Result<FilePlaces> resolveFilePlaces(const StartupPlaces& places) {
    FilePlaces result;
    // An executableDir that holds an error skips the portable case instead of failing, and the
    // per-user directories are used.
    if (!places.homeOverride.empty() || (places.settingsBesideExecutable && places.executableDir)) {
        // With no override, the condition above has already established that executableDir holds a
        // value.
        Result<std::string> dir = absoluteDirectory(
            places.homeOverride.empty() ? places.executableDir.value() : places.homeOverride);
        if (!dir) return dir.error();
        result.appDir = dir.value();
        result.settingsDir = dir.value();
        return result;
    }
    Result<std::string> config = configHome(places);
    if (!config) return config.error();
    Result<std::string> data = dataHome(places);
    if (!data) return data.error();
    const std::string folder = std::string(kPerUserFolder) + kDirSeparator;
    result.settingsDir = config.value() + folder;
    result.appDir = data.value() + folder;
    result.perUser = true;
    return result;
}

Status makePrivateDirectories(const std::string& dir) {
    // Every prefix that ends before a separator, then the whole path.
    for (std::size_t end = dir.find(kDirSeparator, 1);; end = dir.find(kDirSeparator, end + 1)) {
        // For /a/b/ this gives /a, /a/b and /a/b/; the search starts at 1 so that the root is not
        // tried by itself. At npos, substr returns the whole path.
        const std::string prefix = dir.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return systemError(errno, "mkdir", prefix);
        }
        if (end == std::string::npos) break;
    }
    // mkdir also reports EEXIST when the name belongs to a plain file, so the loop alone does not
    // prove that a directory is there. stat follows symbolic links, so a link to a directory
    // passes.
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) return systemError(errno, "stat", dir);
    if (!S_ISDIR(info.st_mode)) return systemError(ENOTDIR, "mkdir", dir);
    return Status::success();
}

}  // namespace zelvaret
