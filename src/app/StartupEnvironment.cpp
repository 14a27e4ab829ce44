/*
 * Gathers the raw facts from which the program's file places are chosen: environment variables,
 * the user database and a look beside the executable. Nothing is decided or created here.
 */
#include "app/StartupEnvironment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SettingsFile.h"

namespace zelvaret {

namespace {

// A variable that is not set and one set to nothing both come back as empty text.
std::string valueOf(const EnvironmentLookup& variable, const char* name) {
    const char* value = variable(name);
    return value ? std::string(value) : std::string();
}

// stat follows symbolic links, so a link to a regular file counts too.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string passwordDatabaseHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

}  // namespace

StartupPlaces readStartupPlaces(Result<std::string> executableDir,
                                const EnvironmentLookup& variable) {
    StartupPlaces places;
    // Looked at before the move below, which empties the path.
    if (executableDir) {
        places.settingsBesideExecutable =
            isRegularFile(executableDir.value() + "/" + std::string(kSettingsFileName));
    }
    places.executableDir = std::move(executableDir);
    places.homeOverride = valueOf(variable, "ZELVARET_HOME");
    places.configHome = valueOf(variable, "XDG_CONFIG_HOME");
    places.dataHome = valueOf(variable, "XDG_DATA_HOME");
    places.userHome = valueOf(variable, "HOME");
    // An empty HOME also falls back to the user database.
    if (places.userHome.empty()) places.userHome = passwordDatabaseHome();
    return places;
}

}  // namespace zelvaret
