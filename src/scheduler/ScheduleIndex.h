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
// A change of one row updates that row; a change of the whole table (a load,
// an insertion or removal, which renumber rows) rebuilds the index the next
// time it is used.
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
    // Rows listed for a second of the day (for tests and measurements).
    std::size_t candidateCount(int secondOfDay);

  private:
    struct State;
    void refresh();

    EventTable& table_;
    std::shared_ptr<State> state_;
};

}  // namespace zelvaret
