#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/EventTable.h"
#include "scheduler/Schedule.h"

namespace zelvaret {

// The parsed schedules of every row of an EventTable, and an index from each
// second of the day to the rows that can fire in it, kept in step with the
// table through its change listener. A due check then looks only at the few
// rows that can fire in the current second instead of parsing and testing
// every row, with the same outcome as testing every row in order.
//
// The index is flat: one array of rows, sorted by second and then by row,
// and one array of where each second's rows begin in it (a counting sort of
// the rows' fire seconds). A change of one row parses that row again and
// lists it as changed: a changed row is tested in every second, by its new
// schedule, until the next rebuild (its old entries in the flat array are
// tested by the new schedule too, so they do no harm). A change of the whole
// table (a load, an insertion or removal, which renumber rows), or many
// changed rows, rebuild the index the next time it is used.
class ScheduleIndex {
  public:
    explicit ScheduleIndex(EventTable& table);
    ~ScheduleIndex();
    ScheduleIndex(const ScheduleIndex&) = delete;
    ScheduleIndex& operator=(const ScheduleIndex&) = delete;

    // The lowest row that is due now, if any.
    std::optional<int> firstDue(const LocalDateTime& now, int weekday);
    // The parsed schedule of a valid row.
    const Schedule& schedule(int row);
    // Rows looked at in a second of the day: those the flat index lists for
    // it, and the changed ones (for tests and measurements).
    std::size_t candidateCount(int secondOfDay);

  private:
    struct State;
    void refresh();

    EventTable& table_;
    std::shared_ptr<State> state_;
};

}  // namespace zelvaret
