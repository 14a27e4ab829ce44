/*
 * Reads process facts from the text files under /proc. readProcessIdentity parses the stat line of
 * one process, and processGroupHasLiveMembers runs it over the numeric entries of /proc until it
 * meets a live member of the group.
 */
#include "platform/posix/ProcessIdentity.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zelvaret {

std::optional<ProcessIdentity> readProcessIdentity(ProcessId pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!stat || !std::getline(stat, text)) return std::nullopt;
    // The command name in parentheses may hold spaces and parentheses itself:
    // the fields that follow start after the last ')'.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // For "42 (a) b) S 1 42 42" the text kept is " S 1 42 42": state S, parent 1, group 42,
    // session 42.
    std::istringstream fields(text.substr(close + 1));
    ProcessIdentity identity;
    identity.pid = pid;
    if (!(fields >> identity.state >> identity.parent >> identity.processGroup >>
          identity.session)) {
        return std::nullopt;
    }
    return identity;
}

bool processGroupHasLiveMembers(ProcessId group) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" convert to 0 and are skipped, as are names with anything after the
        // digits.
        if (pid <= 0 || *end != '\0') continue;
        std::optional<ProcessIdentity> identity = readProcessIdentity(pid);
        // The identity is empty when the process vanished after readdir listed it.
        if (identity && identity->processGroup == group && identity->state != 'Z' &&
            identity->state != 'X') {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace zelvaret
