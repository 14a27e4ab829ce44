#pragma once

#include <string>
#include <string_view>

namespace zelvaret {

// The editor name that the shared field help texts use, from the caption of
// the editor's window: "Event", "Alarm", "Task", "Multi-Event" or "Time" (the
// time editor's caption begins "When "); any other caption gives its first
// five characters.
std::string fieldHelpEditorName(std::string_view caption);

// The shared help text of a control code ("T1" ... "T5", "C1", "B1", "B2",
// "L5", "OK", "EX") in the editor whose window has the caption; empty when the
// code has no text in that editor (the help line is then cleared).
std::string fieldHelpText(std::string_view caption, std::string_view code);

}  // namespace zelvaret
