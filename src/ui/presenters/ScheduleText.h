#pragma once

#include <functional>
#include <string>

#include "core/EventRecord.h"

namespace zelvaret {

// The two forms of a record's schedule description: the text of the "When"
// column, and the key that column sorts by.
enum class ScheduleForm { Display, Sort };

// Gives the schedule description of a record in the asked form. The program
// passes the scheduler's description; tests pass their own.
using ScheduleText = std::function<std::string(const EventRecord& record, ScheduleForm form)>;

}  // namespace zelvaret
