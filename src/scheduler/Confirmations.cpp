#include "scheduler/Confirmations.h"

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

std::string question(std::string_view label, const EventRecord& record, std::string_view extra) {
    std::string text(kProgramTitle);
    text += " is scheduled to run \n";
    text += label;
    text += record[field::Description];
    text += extra;
    text += "\n\nIs this OK?";
    return text;
}

}  // namespace

std::string eventConfirmationText(const EventRecord& record) {
    return question("Event : ", record, "\nProgr : " + record[field::ProgramFile]);
}

std::string taskConfirmationText(const EventRecord& record) {
    const std::string extra = equalsIgnoreCase(record[field::TaskFunction], "ExitWin")
                                  ? "\nFunction : " + record[field::TaskArgument]
                                  : "\nSend Keys to " + record[field::TargetWindow];
    return question("Task : ", record, extra);
}

std::string listConfirmationText(const EventRecord& record) {
    return question("List : ", record, "");
}

std::optional<std::string> confirmationTextFor(const EventRecord& record) {
    const std::string& type = record[field::Type];
    if (equalsIgnoreCase(type, "Event")) return eventConfirmationText(record);
    if (equalsIgnoreCase(type, "Task")) return taskConfirmationText(record);
    if (equalsIgnoreCase(type, "Multi")) return listConfirmationText(record);
    return std::nullopt;
}

bool wantsConfirmation(const EventRecord& record) {
    return equalsIgnoreCase(record[field::AskFirst], "T");
}

bool askConfirmation(Host& host, std::string_view text) {
    return host.askYesNo(kProgramTitle, text, DefaultButton::No);
}

}  // namespace zelvaret
