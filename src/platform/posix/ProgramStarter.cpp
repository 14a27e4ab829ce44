/*
 * Checks the directory, resolves the program and spawns it, stopping at the first step that fails
 * and returning its error.
 */
#include "platform/posix/ProgramStarter.h"

#include "platform/posix/ProgramResolver.h"

namespace zelvaret {

Result<SpawnedChild> startCommandLine(std::string_view commandLine,
                                      std::string_view workingDirectory) {
    if (!workingDirectory.empty()) {
        Status directory = checkWorkingDirectory(workingDirectory);
        if (!directory) return directory.error();
    }
    // Only the child enters workingDirectory, so a relative program such as "./tool" is looked for
    // in our current directory.
    Result<ResolvedProgram> program = resolveProgram(commandLine, currentSearchPath());
    if (!program) return program.error();
    ResolvedProgram resolved = std::move(program).value();
    return spawnChild(SpawnRequest{std::move(resolved.path), std::move(resolved.argv),
                                   std::string(workingDirectory)});
}

}  // namespace zelvaret
