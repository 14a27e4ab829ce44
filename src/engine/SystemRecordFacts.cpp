/*
 * Answers what the record checks ask about this system: whether the program, document, file,
 * directory or settings panel a record names can be used. Every method makes its look-up at the
 * time of the call and turns the outcome into a PathState, a PanelState or a bool. The class holds
 * no data of its own, so the calls may come in any order.
 */
#include "engine/SystemRecordFacts.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/MultiCondition.h"
#include "platform/posix/DocumentOpener.h"
#include "platform/posix/ProgramResolver.h"
#include "platform/posix/SettingsPanels.h"

namespace zelvaret {

namespace {

// Codes other than the three named, not just one for a missing directory, end as DirectoryMissing.
PathState stateForDocumentCode(int code) {
    switch (code) {
        case 0:
            return PathState::Usable;
        case kDocumentFileNotFound:
            return PathState::Missing;
        case kDocumentAccessDenied:
            return PathState::NotPermitted;
        default:
            return PathState::DirectoryMissing;
    }
}

}  // namespace

PathState SystemRecordFacts::program(std::string_view commandLine) {
    Result<ResolvedProgram> resolved = resolveProgram(commandLine, currentSearchPath());
    if (resolved) return PathState::Usable;
    // The resolver's numbers: 53 file not found, 76 path not found, 75 a
    // file that may not be run (or a directory).
    switch (resolved.error().number) {
        case 53:
            return PathState::Missing;
        case 76:
            return PathState::DirectoryMissing;
        default:
            return PathState::NotPermitted;
    }
}

PathState SystemRecordFacts::document(std::string_view document,
                                      std::string_view workingDirectory) {
    // A URL names no local path, so it counts as usable without a look-up.
    if (looksLikeUrl(document)) return PathState::Usable;
    return stateForDocumentCode(checkDocument(documentPath(document, workingDirectory)));
}

PathState SystemRecordFacts::file(const std::string& path) {
    // Asked first because a directory has an answer of its own, which the document codes cannot
    // express.
    if (directoryExists(path)) return PathState::Directory;
    return stateForDocumentCode(checkDocument(path));
}

bool SystemRecordFacts::directoryExists(const std::string& path) {
    // With the error_code overload a failed look-up gives false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool SystemRecordFacts::conditionFileListed(const std::string& dir, const std::string& name) {
    return fileListed(dir, name);
}

PanelState SystemRecordFacts::settingsPanel(std::string_view appletFile) {
    // getenv gives null when the variable is unset, hence the empty text passed below.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string searchPath = currentSearchPath();
    // Remembers that some desktop had a command for the applet. If none of those commands is
    // executable the answer is NotInstalled; with no command at all it is NoCounterpart.
    bool counterpart = false;
    for (Desktop candidate : desktopsToTry(desktop ? desktop : "")) {
        auto command = settingsPanelCommand(appletFile, candidate);
        if (!command) continue;
        counterpart = true;
        if (lookUpProgram(command->front(), searchPath, nullptr) == ProgramLookup::Executable)
            return PanelState::Available;
    }
    return counterpart ? PanelState::NotInstalled : PanelState::NoCounterpart;
}

}  // namespace zelvaret
