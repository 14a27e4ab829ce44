/*
 * Composes the question asked before a record runs and puts it to the user through the host.
 * confirmationTextFor() picks the wording by the record's type, and the wordings share one frame,
 * built by question().
 */
#include "scheduler/Confirmations.h"

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// Nothing is put between the description and extra, so a non-empty extra must start with its own
// line break.
std::string question(std::string_view label, RecordView record, std::string_view extra) {
    std::string text(kProgramTitle);
    text += " is scheduled to run \n";
    text += label;
    text += record[field::Description];
    text += extra;
    text += "\n\nIs this OK?";
    return text;
}

}  // namespace

std::string eventConfirmationText(RecordView record) {
    return question("Event : ", record, "\nProgr : " + std::string(record[field::ProgramFile]));
}

std::string taskConfirmationText(RecordView record) {
    // ExitWin shows its argument; every other task function shows the target window instead.
    const std::string extra = equalsIgnoreCase(record[field::TaskFunction], "ExitWin")
                                  ? "\nFunction : " + std::string(record[field::TaskArgument])
                                  : "\nSend Keys to " + std::string(record[field::TargetWindow]);
    return question("Task : ", record, extra);
}

std::string listConfirmationText(RecordView record) {
    return question("List : ", record, "");
}

std::optional<std::string> confirmationTextFor(RecordView record) {
    const std::string_view type = record[field::Type];
    if (equalsIgnoreCase(type, "Event")) return eventConfirmationText(record);
    if (equalsIgnoreCase(type, "Task")) return taskConfirmationText(record);
    if (equalsIgnoreCase(type, "Multi")) return listConfirmationText(record);
    // Other types, an empty one included, have no question.
    return std::nullopt;
}

bool wantsConfirmation(RecordView record) {
    // Just the letter T counts: an empty field or "True" does not ask.
    return equalsIgnoreCase(record[field::AskFirst], "T");
}

bool askConfirmation(Host& host, std::string_view text) {
    return host.askYesNo(kProgramTitle, text, DefaultButton::No);
}

}  // namespace zelvaret
