#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/RecordView.h"
#include "core/Host.h"

namespace zelvaret {

// The title of the confirmation boxes: the product name.
inline constexpr std::string_view kProgramTitle = "Zelvaret";

// The questions asked before a record with "T" in field 29 runs. Each is the
// title, " is scheduled to run ", the kind's label and the description, the
// kind's extra line, an empty line and "Is this OK?", joined by single LFs.
std::string eventConfirmationText(RecordView record);  // "Event : ", "Progr : "
std::string taskConfirmationText(RecordView record);   // "Task : ", function line
std::string listConfirmationText(RecordView record);   // "List : "

// The question for the record's type (field 15, any letter case): Event, Task
// or Multi. Alarms and unknown types have none.
std::optional<std::string> confirmationTextFor(RecordView record);

// True when field 29 asks for a confirmation ("T", any letter case).
bool wantsConfirmation(RecordView record);

// Asks the question in a Yes/No box titled kProgramTitle with No as the
// default; true only for Yes.
bool askConfirmation(Host& host, std::string_view text);

}  // namespace zelvaret
