#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RecordView.h"
#include "scheduler/Schedule.h"

namespace zelvaret {

// Why a switched-on record never falls due ("never due: ...") or never falls
// due again from today on ("no longer due: ..."); nullopt when it can still
// fall due, and for a record that is switched off. today is a day number
// (CivilDate.h).
std::optional<std::string> scheduleFault(RecordView record, const Schedule& schedule,
                                         std::int64_t today);

// For each row of schedules (one per table row, in row order): the lowest
// row that falls due in the same second on every day from today on on which
// this row could run, so that the due check, which takes the first due row
// of a second, never gets to this one; -1 when there is none. Rows that are
// switched off, never due or no longer due are never hidden and hide nothing.
std::vector<int> findHidingRows(const std::vector<Schedule>& schedules, std::int64_t today);

}  // namespace zelvaret
