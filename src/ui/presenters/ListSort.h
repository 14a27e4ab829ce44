#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "ui/presenters/ListColumn.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {

// The sort key of a record for a sort column: the description, the on/off
// word, the first character of the type, or the sort form of the schedule.
// The "#" column has no key.
std::string sortKeyFor(RecordView record, ListColumn column,
                       const ScheduleTextSource& scheduleText);

// Sorts the first keys.size() entries by their keys (keys[i] is the key of
// entries[i]; the keys are folded to small letters on the way): ascending,
// or descending for the Enable column (so "On" comes before "Off"). Entries
// with equal keys keep their order. The "#" column leaves the entries as
// they are.
void sortDisplayEntries(std::vector<DisplayEntry>& entries, std::vector<std::string>& keys,
                        ListColumn column);

}  // namespace zelvaret
