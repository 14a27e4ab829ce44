#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventTable.h"
#include "engine/RecordFacts.h"

namespace zelvaret {

// One thing a record cannot do: its row and what is wrong ("never due: day
// code \"Never\"").
struct Finding {
    int row = 0;
    std::string text;
    friend bool operator==(const Finding&, const Finding&) = default;
};

// Every finding of the switched-on records of a table, in row order; for
// each row first what keeps it from falling due (never, no longer, or hidden
// behind a lower row that falls due in the same second), then what keeps it
// from doing what it says when it runs (RecordCheck.h). Switched-off records
// are the user's choice and are not reported. today is a day number
// (CivilDate.h).
std::vector<Finding> checkTable(const EventTable& table, RecordFacts& facts, std::int64_t today);

// The line printed for a finding: "#3  Event  Nightly backup: " + its text
// (row, type and description, two spaces between).
std::string findingLine(const EventTable& table, const Finding& finding);

}  // namespace zelvaret
