#pragma once

#include <optional>
#include <string>

#include "core/RecordView.h"

namespace zelvaret {

// A short line on what a record does, shown under the Multi editor's list and
// in its "Add to Event List" window: "Runs " and the program of an Event, the
// function of a Task, the kind of an Alarm or a Multi. Nullopt for a record of
// no known type (the line then keeps what it showed).
std::optional<std::string> recordSummary(RecordView record);

}  // namespace zelvaret
