/*
 * Decides which executable file a command line means. resolveProgram tries each reading of the
 * line in turn through lookUpProgram, which searches the search path for a bare name and takes a
 * name with a slash from the current directory. Both ways end in lookUpPath, which classifies one
 * path. Those classes choose between going on to the next reading, returning the program and
 * reporting error 53, 75 or 76.
 */
#include "platform/posix/ProgramResolver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/posix/CommandLineSplitter.h"

namespace zelvaret {
namespace {

constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

// "/opt/app/tool" gives "/opt/app", "/tool" gives "/" and "tool" gives ".".
std::string parentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The child changes to its working directory before it executes the program, so a relative path
// would then be looked up in the wrong place. When the current directory cannot be read the path
// comes back unchanged.
std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
    std::string base(buffer);
    if (base.empty() || base.back() != '/') base.push_back('/');
    return base + path;
}

ProgramLookup lookUpPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return ProgramLookup::Directory;
        if (S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0) {
            return ProgramLookup::Executable;
        }
        return ProgramLookup::NotExecutable;
    }
    int error = errno;
    if (error == EACCES) return ProgramLookup::NotExecutable;
    // ENOENT does not tell which part is missing, so the parent is looked at too. With /usr
    // present, "/usr/nothing" is Missing, while "/usr/nothing/tool" is DirectoryMissing.
    if (error == ENOENT) {
        struct stat parent {};
        std::string directory = parentOf(path);
        if (::stat(directory.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)) {
            return ProgramLookup::Missing;
        }
    }
    return ProgramLookup::DirectoryMissing;
}

ProgramLookup searchDirectories(const std::string& name, std::string_view searchPath,
                                std::string* foundPath) {
    ProgramLookup best = ProgramLookup::Missing;
    std::size_t start = 0;
    // The test includes the size itself so that a trailing colon counts as an empty entry: "/a:"
    // yields "/a" and then ".". An empty search path gives one pass, over the current directory.
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        // An empty entry of the search path means the current directory.
        std::string directory(end > start ? searchPath.substr(start, end - start) : ".");
        directory += '/';
        directory += name;
        std::string candidate = absolute(directory);
        ProgramLookup found = lookUpPath(candidate);
        if (found == ProgramLookup::Executable) {
            if (foundPath) *foundPath = candidate;
            return found;
        }
        // A file that cannot be executed does not stop the search, since a later directory may
        // hold one that can. It is only remembered for the error; directories and missing parts
        // leave the result at Missing.
        if (found == ProgramLookup::NotExecutable) best = found;
        start = end + 1;
    }
    return best;
}

Error lookupError(ProgramLookup lookup, const std::string& program) {
    switch (lookup) {
        case ProgramLookup::NotExecutable:
        case ProgramLookup::Directory:
            return Error{75, "Path/File access error (" + program + ")"};
        case ProgramLookup::Missing:
            return Error{53, "File not found (" + program + ")"};
        default:
            return Error{76, "Path not found (" + program + ")"};
    }
}

}  // namespace

ProgramLookup lookUpProgram(const std::string& program, std::string_view searchPath,
                            std::string* foundPath) {
    if (program.empty()) return ProgramLookup::Missing;
    if (program.find('/') == std::string::npos) {
        return searchDirectories(program, searchPath, foundPath);
    }
    std::string path = absolute(program);
    ProgramLookup found = lookUpPath(path);
    if (found == ProgramLookup::Executable && foundPath) *foundPath = path;
    return found;
}

Result<ResolvedProgram> resolveProgram(std::string_view commandLine, std::string_view searchPath) {
    std::vector<ProgramCandidate> candidates = programCandidates(commandLine);
    if (candidates.empty()) return Error{53, "File not found (empty command line)"};

    std::optional<ProgramCandidate> notExecutable;
    ProgramLookup last = ProgramLookup::Missing;
    for (const ProgramCandidate& candidate : candidates) {
        std::string path;
        last = lookUpProgram(candidate.program, searchPath, &path);
        if (last == ProgramLookup::Executable) {
            // argv[0] keeps the program as it was written, while path holds the file that was
            // found.
            ResolvedProgram resolved{path, {candidate.program}};
            for (std::string& argument : splitArguments(candidate.arguments)) {
                resolved.argv.push_back(std::move(argument));
            }
            return resolved;
        }
        // The first such reading is kept. If it is followed by readings that are Missing, the
        // error is still 75 and names this one.
        if (last == ProgramLookup::NotExecutable && !notExecutable) notExecutable = candidate;
    }
    if (notExecutable) return lookupError(ProgramLookup::NotExecutable, notExecutable->program);
    // After the loop, last holds the result for the final candidate, so the code and the name in
    // the message belong together.
    return lookupError(last, candidates.back().program);
}

std::string currentSearchPath() {
    const char* path = std::getenv("PATH");
    // A PATH that is set but empty is passed on as it is, and the default serves only when the
    // variable is absent.
    return path ? std::string(path) : std::string(kDefaultSearchPath);
}

}  // namespace zelvaret
