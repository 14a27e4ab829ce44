#include "ui/presenters/RecordSummary.h"

namespace zelvaret {

namespace {

std::string taskSummary(const EventRecord& task) {
    const std::string& function = task[field::TaskFunction];
    // An exit and an applet are named by their argument (the exit mode, the
    // applet); only a keystroke task types into a window.
    if (function == "ExitWin" || function == "RunCPLA") return task[field::TaskArgument];
    const std::string& window = task[field::TargetWindow];
    return window.empty() ? std::string("SendKeys") : "SendKeys to " + window;
}

}  // namespace

std::optional<std::string> recordSummary(const EventRecord& record) {
    const std::string& type = record[field::Type];
    if (type == "Event") {
        const std::string& program = record[field::ProgramFile];
        return program.empty() ? std::string("Event") : "Runs " + program;
    }
    if (type == "Alarm") return std::string("Alarm");
    if (type == "Task") return taskSummary(record);
    if (type == "Multi") return std::string("Multi");
    return std::nullopt;
}

}  // namespace zelvaret
