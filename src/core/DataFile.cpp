#include "core/DataFile.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "core/AppState.h"
#include "core/AtomicFile.h"
#include "core/DataFileFormat.h"
#include "core/ErrorReport.h"
#include "core/FileSystem.h"
#include "core/Host.h"
#include "core/PathText.h"
#include "core/TextScan.h"

namespace zelvaret {

namespace {

constexpr std::string_view kReadPlace = "In Sub ReadDataFile";
constexpr std::string_view kWritePlace = "In Sub WriteDataFile";

std::string missingFileQuestion(const std::string& path) {
    return "Zelvaret can't find : " + path +
           "\n\nIf you do not open another data file now, Zelvaret will create a new, blank "
           "data file named \"Event.dat\", and save it when you exit.\n\nDo you want to look "
           "for another event data file to open?";
}

// What looking for the data file in one directory gave.
struct Lookup {
    enum class Outcome { Missing, Read, Failed } outcome = Outcome::Missing;
    std::string bytes;
    TextScan scan;  // of bytes, made while they were read
    Error error;
};

// Looks for name in dir and reads it. A name that matches only without regard
// to case is replaced by the name on disk, so that reading and writing act on
// the same file.
Lookup lookIn(const std::string& dir, std::string& name) {
    Lookup lookup;
    const std::optional<std::string> onDisk = findNameIgnoringCase(dir, name);
    if (!onDisk) return lookup;
    Result<std::optional<std::string>> content =
        readFileIfExists(dir + *onDisk, kMaxDataFileBytes,
                         [&lookup](std::string_view readSoFar) { lookup.scan.add(readSoFar); });
    if (!content) {
        name = *onDisk;
        lookup.outcome = Lookup::Outcome::Failed;
        lookup.error = content.error();
        return lookup;
    }
    if (!content.value()) return lookup;  // a dangling link, or gone since the search
    name = *onDisk;
    lookup.outcome = Lookup::Outcome::Read;
    lookup.bytes = std::move(*content.value());
    lookup.scan.finish(lookup.bytes);
    return lookup;
}

// The search: the data file directory first, then AppDir. An empty
// data file directory is not searched (it never means the root directory).
Lookup locateDataFile(AppState& state) {
    if (!state.dataFileDir.empty()) {
        addBackslash(state.dataFileDir);
        Lookup lookup = lookIn(state.dataFileDir, state.dataFileName);
        if (lookup.outcome != Lookup::Outcome::Missing) return lookup;
    }
    state.dataFileDir = state.appDir;
    addBackslash(state.dataFileDir);
    return lookIn(state.dataFileDir, state.dataFileName);
}

// The blank data file: kBlankDataFileRows empty records, normalised.
void installBlankDataFile(AppState& state) {
    state.table.replaceAll(std::vector<EventRecord>(kBlankDataFileRows));
    state.table.normalise();
    state.dataChanged = false;
}

// The missing-file question; the picked file, or nullopt for the blank file.
std::optional<PickedFile> askForAnotherFile(AppState& state, Host& host) {
    const std::string path = state.dataFileDir + state.dataFileName;
    if (!host.askYesNo(kMissingDataFileTitle, missingFileQuestion(path), DefaultButton::Yes))
        return std::nullopt;
    FilePickRequest request;
    request.mode = FilePickRequest::Mode::OpenDataFile;
    request.startDir = state.dataFileDir;
    request.startName = state.dataFileName;
    return host.pickFile(request);
}

DataFileLoad reportUnreadable(AppState& state, Host& host, Error error) {
    installBlankDataFile(state);
    state.dataFileUnreadable = true;
    state.dataFileNotOpened = false;
    error.description += "; the file is left as it is and is not saved over";
    reportError(state, host, error, kReadPlace);
    return DataFileLoad::Unreadable;
}

DataFileLoad installRead(AppState& state, Host& host, Lookup lookup) {
    try {
        // The rows are views into the file's bytes, which the table keeps;
        // the rows to normalise are found while they are split.
        TableText loaded =
            splitDataFile(std::move(lookup.bytes), &EventTable::needsNormalising, &lookup.scan);
        const std::vector<std::uint32_t> flagged = std::move(loaded.flagged);
        const bool noRows = loaded.rows.empty();
        state.table.replaceWithLoaded(std::move(loaded));
        // No rows give the table its one empty row, which needs it too.
        if (noRows)
            state.table.normalise();
        else
            state.table.normaliseRows(flagged);
    } catch (const std::bad_alloc&) {
        return reportUnreadable(
            state, host,
            Error{7, "Out of memory (reading " + state.dataFileDir + state.dataFileName + ")"});
    }
    state.dataChanged = false;
    state.dataFileUnreadable = false;
    state.dataFileNotOpened = false;
    return DataFileLoad::Read;
}

// No data file was named: there is nothing to look for, the default file in
// AppDir is the data file.
DataFileLoad readDefaultDataFile(AppState& state, Host& host) {
    state.dataFileDir = state.appDir;
    addBackslash(state.dataFileDir);
    state.dataFileName = std::string(kDefaultDataFileName);
    Lookup lookup = lookIn(state.dataFileDir, state.dataFileName);
    if (lookup.outcome == Lookup::Outcome::Failed)
        return reportUnreadable(state, host, std::move(lookup.error));
    if (lookup.outcome == Lookup::Outcome::Read) return installRead(state, host, std::move(lookup));
    installBlankDataFile(state);
    state.dataFileUnreadable = false;
    state.dataFileNotOpened = false;
    return DataFileLoad::New;
}

}  // namespace

std::string newDataFileNotice(const AppState& state) {
    return "A new, blank data file was made: " + state.dataFileDir + state.dataFileName +
           " (it is written at Save, and when you exit).";
}

DataFileLoad readDataFile(AppState& state, Host& host) {
    if (state.dataFileName.empty()) return readDefaultDataFile(state, host);
    for (;;) {
        Lookup lookup = locateDataFile(state);
        if (lookup.outcome == Lookup::Outcome::Failed)
            return reportUnreadable(state, host, std::move(lookup.error));
        if (lookup.outcome == Lookup::Outcome::Read)
            return installRead(state, host, std::move(lookup));
        if (std::optional<PickedFile> picked = askForAnotherFile(state, host)) {
            state.dataFileDir = picked->dir;
            state.dataFileName = picked->name;
            state.commandLineDataFile.clear();
            continue;
        }
        state.dataFileDir = state.appDir;
        addBackslash(state.dataFileDir);
        state.dataFileName = std::string(kDefaultDataFileName);
        installBlankDataFile(state);
        state.dataFileUnreadable = false;
        state.dataFileNotOpened =
            findNameIgnoringCase(state.dataFileDir, state.dataFileName) == state.dataFileName;
        return DataFileLoad::Blank;
    }
}

std::string dataFileWritePath(AppState& state) {
    std::string appDir = state.appDir;
    addBackslash(appDir);
    if (state.dataFileName.empty()) return appDir + std::string(kDefaultDataFileName);
    if (state.dataFileDir.empty()) return appDir + state.dataFileName;
    addBackslash(state.dataFileDir);
    return state.dataFileDir + state.dataFileName;
}

Status writeDataFile(AppState& state, Host& host, Overwrite overwrite) {
    const std::string path = dataFileWritePath(state);
    if (overwrite == Overwrite::OnlyIfReadable &&
        (state.dataFileUnreadable || state.dataFileNotOpened)) {
        const char* why = state.dataFileUnreadable ? " could not be read when it was opened"
                                                   : " already exists and was never opened";
        Error refusal{
            75, "Not saved: " + path + why + "; use Save As, or Save and confirm, to replace it"};
        reportError(state, host, refusal, kWritePlace);
        return refusal;
    }
    Status written = Status::success();
    try {
        written = writeFileAtomically(path, formatDataFile(state.table), kPrivateWhenNew);
    } catch (const std::bad_alloc&) {
        written = Error{7, "Out of memory (writing " + path + ")"};
    }
    if (!written) {
        Error error = written.error();
        error.description += "; the old file is kept and the changes are not saved";
        reportError(state, host, error, kWritePlace);
        return error;
    }
    state.dataChanged = false;
    state.dataFileUnreadable = false;
    state.dataFileNotOpened = false;
    return Status::success();
}

}  // namespace zelvaret
