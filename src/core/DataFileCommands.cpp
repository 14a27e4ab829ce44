/*
 * Carries out the commands that open, save and save under another name, asking the user through
 * Host and keeping the result in AppState. Each command first lets pending events run, then shows
 * the busy pointer. Open and Save share one saving helper that confirms before replacing a flagged
 * file, while Save As calls the writer directly. Reader and writer take their path from
 * dataFileDir and dataFileName, so a picked file must be stored there before either is called.
 */
#include "core/DataFileCommands.h"

#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/Host.h"
#include "core/SettingsFile.h"
#include "platform/EventPump.h"

namespace zelvaret {

namespace {

// The hourglass pointer for the length of a command.
class BusyPointer {
  public:
    explicit BusyPointer(Host& host) : host_(host) { host_.setBusy(true); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    ~BusyPointer() { release(); }
    // busy_ makes a second call do nothing, so a command may release early and the destructor
    // still sends no second setBusy(false).
    void release() {
        if (busy_) host_.setBusy(false);
        busy_ = false;
    }

  private:
    Host& host_;
    bool busy_ = true;
};

FilePickRequest pickRequest(const AppState& state, FilePickRequest::Mode mode) {
    FilePickRequest request;
    request.mode = mode;
    request.startDir = state.dataFileDir;
    request.startName = state.dataFileName;
    return request;
}

// Writes the current data file; one that could not be read is replaced only
// when the user says so. False when nothing was written.
bool saveCurrentFile(AppState& state, Host& host) {
    Overwrite overwrite = Overwrite::OnlyIfReadable;
    // With either flag set, OnlyIfReadable makes the writer refuse, so a yes here is what switches
    // to EvenIfUnreadable. When both are set, the unreadable wording wins.
    if (state.dataFileUnreadable || state.dataFileNotOpened) {
        const std::string path = dataFileWritePath(state);
        const std::string_view title =
            state.dataFileUnreadable ? kUnreadableDataFileTitle : kExistingDataFileTitle;
        const std::string situation =
            state.dataFileUnreadable
                ? "Zelvaret could not read : " + path
                : "Zelvaret did not open : " + path + "\nbut a file of that name already exists.";
        const std::string question = situation +
                                     "\n\nSaving replaces that file with the records in the "
                                     "list.\n\nDo you want to replace it?";
        // A no counts as a failed save, so Open stops before its picker and the table keeps its
        // edits.
        if (!host.askYesNo(title, question, DefaultButton::No)) return false;
        overwrite = Overwrite::EvenIfUnreadable;
    }
    return writeDataFile(state, host, overwrite).ok();
}

}  // namespace

std::string saveChangesQuestion(std::string_view dataFileName) {
    return "Do you want to save the current data file " + std::string(dataFileName) + " first?";
}

CommandOutcome openDataFileCommand(AppState& state, Host& host, EventPump& events) {
    events.processPendingEvents();
    BusyPointer busy(host);
    // The save runs only after a yes; after a no, the records in the table are replaced once a
    // file is picked.
    if (host.askYesNo(kSaveChangesTitle, saveChangesQuestion(state.dataFileName),
                      DefaultButton::No) &&
        !saveCurrentFile(state, host))
        return CommandOutcome::Failed;

    const std::optional<PickedFile> picked =
        host.pickFile(pickRequest(state, FilePickRequest::Mode::OpenDataFile));
    if (!picked) return CommandOutcome::Cancelled;
    state.dataFileDir = picked->dir;
    state.dataFileName = picked->name;
    // The outcome needs no check, since every path installs a table, a blank one if reading fails.
    // The name may change here: picking "plan.dat" can become "Plan.dat", as on disk.
    readDataFile(state, host);
    state.commandLineDataFile.clear();
    return CommandOutcome::Done;
}

CommandOutcome saveDataFileCommand(AppState& state, Host& host, EventPump& events) {
    events.processPendingEvents();
    BusyPointer busy(host);
    if (!saveCurrentFile(state, host)) return CommandOutcome::Failed;
    state.commandLineDataFile.clear();
    (void)writeSetup(state, host);  // reports its own failure
    return CommandOutcome::Done;
}

CommandOutcome saveDataFileAsCommand(AppState& state, Host& host, EventPump& events) {
    events.processPendingEvents();
    BusyPointer busy(host);
    const std::optional<PickedFile> picked =
        host.pickFile(pickRequest(state, FilePickRequest::Mode::SaveDataFile));
    busy.release();
    if (!picked) return CommandOutcome::Cancelled;

    // Kept to undo the switch below if the write fails.
    const std::string oldDir = state.dataFileDir;
    const std::string oldName = state.dataFileName;
    const bool oldUnreadable = state.dataFileUnreadable;
    const bool oldNotOpened = state.dataFileNotOpened;
    state.dataFileDir = picked->dir;
    state.dataFileName = picked->name;
    // The flags still describe the old file here, so OnlyIfReadable would refuse even a new name.
    if (!writeDataFile(state, host, Overwrite::EvenIfUnreadable)) {
        state.dataFileDir = oldDir;
        state.dataFileName = oldName;
        state.dataFileUnreadable = oldUnreadable;
        state.dataFileNotOpened = oldNotOpened;
        return CommandOutcome::Failed;
    }
    state.commandLineDataFile.clear();
    (void)writeSetup(state, host);  // reports its own failure
    return CommandOutcome::Done;
}

}  // namespace zelvaret
