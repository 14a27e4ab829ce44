#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace zelvaret {

// The program file a command line names and the arguments it passes.
struct ResolvedProgram {
    std::string path;               // absolute path of an executable file
    std::vector<std::string> argv;  // argv[0] is the program text as written
};

// What a path names, as far as starting a program goes.
enum class ProgramLookup {
    Executable,        // a regular file we may execute
    NotExecutable,     // a file we may not execute, or no access to it
    Directory,         // a directory, not a program
    Missing,           // no such file in an existing directory
    DirectoryMissing,  // a directory part is missing or is not a directory
};

// Looks a path up. A name without a slash is searched for in the directories
// of searchPath (PATH), where an empty entry is the current directory.
ProgramLookup lookUpProgram(const std::string& program, std::string_view searchPath,
                            std::string* foundPath);

// Finds the program of a Windows-style command line (see programCandidates):
// the first reading whose program is an executable file wins. A relative path
// is taken from the current directory of this process. When no reading names
// an executable the failure is 75 when some reading names a file that cannot
// be executed, else what the whole line names: 75 for a directory, 53 for a
// missing file in an existing directory, 76 for a missing directory part.
Result<ResolvedProgram> resolveProgram(std::string_view commandLine, std::string_view searchPath);

// The PATH this process runs with, or the system default when it has none.
std::string currentSearchPath();

}  // namespace zelvaret
