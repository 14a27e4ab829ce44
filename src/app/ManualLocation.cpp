/*
 * Tries a fixed list of places for the manual and returns the first that is a regular file.
 */
#include "app/ManualLocation.h"

#include <sys/stat.h>

namespace zelvaret {

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string findManual(const std::string& executableDir) {
    std::string candidates[] = {
        executableDir + "/manual.html",
        executableDir + "/../share/doc/zelvaret/manual.html",
#ifdef ZELVARET_SOURCE_DIR
        std::string(ZELVARET_SOURCE_DIR) + "/docs/manual.html",
#endif
    };
    for (const std::string& candidate : candidates) {
        // An empty directory would turn the first candidate into "/manual.html" at the root, so
        // the list is passed over then.
        if (!executableDir.empty() && isFile(candidate)) return candidate;
    }
#ifdef ZELVARET_SOURCE_DIR
    // Reached with an empty executableDir too, which the loop skips.
    std::string inSources = std::string(ZELVARET_SOURCE_DIR) + "/docs/manual.html";
    if (isFile(inSources)) return inSources;
#endif
    return {};
}

}  // namespace zelvaret
