#pragma once

#include <string>

#include "platform/Error.h"

namespace zelvaret {

// What the program's start knows about where its files may live: the
// executable's directory and the environment.
struct StartupPlaces {
    Result<std::string> executableDir = std::string();
    std::string homeOverride;  // ZELVARET_HOME: every file in this directory
    // A settings file beside the executable: a portable copy that keeps every
    // file in the executable's directory.
    bool settingsBesideExecutable = false;
    std::string configHome;  // XDG_CONFIG_HOME
    std::string dataHome;    // XDG_DATA_HOME
    std::string userHome;    // HOME (or the password database's home directory)
};

// Where the files are. Both directories are absolute and end in the separator.
struct FilePlaces {
    // The program's directory (AppDir): the default data file, the password
    // settings and their key file, the log and the lock.
    std::string appDir;
    // The directory of the settings file; the same as appDir unless the
    // files follow the per-user directories of the desktop.
    std::string settingsDir;
    // True when the files follow the desktop's per-user directories: the
    // start makes the two directories when they are missing.
    bool perUser = false;
};

// The name of the program's folder in the per-user directories.
inline constexpr const char* kPerUserFolder = "zelvaret";

// The places, in this order of precedence: ZELVARET_HOME when it is not
// empty; a portable copy's executable directory; otherwise the settings in
// $XDG_CONFIG_HOME/zelvaret/ (default ~/.config/zelvaret/) and every other
// file in $XDG_DATA_HOME/zelvaret/ (default ~/.local/share/zelvaret/). An
// XDG variable that is not an absolute path is ignored, as the base
// directory rules say. A relative ZELVARET_HOME is taken from the current
// directory. An Error when no place can be found.
Result<FilePlaces> resolveFilePlaces(const StartupPlaces& places);

// The per-user configuration directory: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config; ends in the separator. An Error without
// either.
Result<std::string> configHome(const StartupPlaces& places);

// Makes a directory and its missing parents, each readable by the user alone
// (0700). A directory that exists keeps its permissions.
Status makePrivateDirectories(const std::string& dir);

}  // namespace zelvaret
