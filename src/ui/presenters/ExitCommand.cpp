#include "ui/presenters/ExitCommand.h"

#include "ui/presenters/Restrictions.h"

namespace zelvaret {

namespace {

constexpr std::string_view kExitTitle = "Exiting Zelvaret";
constexpr std::string_view kExitQuestion = " Exit Program?";
constexpr std::string_view kUnsavedQuestion =
    " Not everything could be saved (see the error line).\nExit anyway?";

// A writer that was not wired has not written anything.
Status runWriter(const std::function<Status()>& writer) {
    return writer ? writer() : Status(Error{0, "no writer for this file"});
}

}  // namespace

ExitCommand::ExitCommand(AppState& state, Host& host, EventPump& pump, ExitWriters writers)
    : state_(state), host_(host), pump_(pump), writers_(std::move(writers)) {}

bool ExitCommand::run() {
    pump_.processPendingEvents();
    if (!host_.askYesNo(kExitTitle, kExitQuestion, DefaultButton::No)) return false;
    if (exitMayWriteFiles(state_.passwordSettings, state_.protectionActive) && !writeFiles())
        return false;
    pump_.processPendingEvents();
    host_.endProgram();
    return true;
}

bool ExitCommand::writeFiles() {
    // Every file is tried, in the program's order, even after a failure.
    const bool dataWritten = runWriter(writers_.writeDataFile).ok();
    const bool passwordsWritten = runWriter(writers_.writePasswordFile).ok();
    const bool settingsWritten = runWriter(writers_.writeSettings).ok();
    if (dataWritten && passwordsWritten && settingsWritten) return true;
    // Ending now would lose what could not be written: the user decides.
    return host_.askYesNo(kExitTitle, kUnsavedQuestion, DefaultButton::No);
}

}  // namespace zelvaret
