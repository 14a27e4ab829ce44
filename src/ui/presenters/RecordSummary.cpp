#include "ui/presenters/RecordSummary.h"

namespace zelvaret {

namespace {

std::string taskSummary(RecordView task) {
    const std::string_view function = task[field::TaskFunction];
    // An exit and an applet are named by their argument (the exit mode, the
    // applet); only a keystroke task types into a window.
    if (function == "ExitWin" || function == "RunCPLA") return std::string(task[field::TaskArgument]);
    const std::string_view window = task[field::TargetWindow];
    return window.empty() ? std::string("SendKeys") : "SendKeys to " + std::string(window);
}

}  // namespace

std::optional<std::string> recordSummary(RecordView record) {
    const std::string_view type = record[field::Type];
    if (type == "Event") {
        const std::string_view program = record[field::ProgramFile];
        return program.empty() ? std::string("Event") : "Runs " + std::string(program);
    }
    if (type == "Alarm") return std::string("Alarm");
    if (type == "Task") return taskSummary(record);
    if (type == "Multi") return std::string("Multi");
    return std::nullopt;
}

}  // namespace zelvaret
