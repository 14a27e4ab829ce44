#pragma once

#include <optional>

#include "platform/Platform.h"

namespace zelvaret {

// The parent, process group and session of a process.
struct ProcessIdentity {
    ProcessId pid = 0;
    ProcessId parent = 0;
    ProcessId processGroup = 0;
    ProcessId session = 0;
    char state = 0;  // as /proc shows it: 'R', 'S', 'Z' (a zombie) ...
};

// Read from /proc/<pid>/stat; nullopt when there is no such process.
std::optional<ProcessIdentity> readProcessIdentity(ProcessId pid);

// True when a process that is not a zombie belongs to the process group
// (a walk over /proc: for the rare moments that need it).
bool processGroupHasLiveMembers(ProcessId group);

}  // namespace zelvaret
