#include "scheduler/ScheduleIndex.h"

#include <algorithm>

namespace zelvaret {

struct ScheduleIndex::State {
    std::vector<Schedule> schedules;
    std::vector<std::vector<int>> rowsAt = std::vector<std::vector<int>>(kSecondsPerDay);
    bool stale = true;
    std::uint64_t revision = 0;
    std::vector<int> scratch;

    void rebuild(const EventTable& table) {
        for (auto& rows : rowsAt) rows.clear();
        schedules.clear();
        schedules.reserve(static_cast<std::size_t>(table.rowCount()));
        for (int row = 0; row < table.rowCount(); ++row) {
            schedules.push_back(Schedule::parse(table.row(row)));
            scratch.clear();
            schedules.back().fireSeconds(scratch);
            // Rows are added in increasing order, so every list stays sorted.
            for (int second : scratch) rowsAt[static_cast<std::size_t>(second)].push_back(row);
        }
        stale = false;
        revision = table.revision();
    }

    void updateRow(const EventTable& table, int row) {
        if (stale || !table.validRow(row) ||
            schedules.size() != static_cast<std::size_t>(table.rowCount())) {
            stale = true;
            return;
        }
        Schedule& schedule = schedules[static_cast<std::size_t>(row)];
        scratch.clear();
        schedule.fireSeconds(scratch);
        for (int second : scratch) {
            auto& rows = rowsAt[static_cast<std::size_t>(second)];
            auto it = std::lower_bound(rows.begin(), rows.end(), row);
            if (it != rows.end() && *it == row) rows.erase(it);
        }
        schedule = Schedule::parse(table.row(row));
        scratch.clear();
        schedule.fireSeconds(scratch);
        for (int second : scratch) {
            auto& rows = rowsAt[static_cast<std::size_t>(second)];
            auto it = std::lower_bound(rows.begin(), rows.end(), row);
            if (it == rows.end() || *it != row) rows.insert(it, row);
        }
        revision = table.revision();
    }
};

ScheduleIndex::ScheduleIndex(EventTable& table) : table_(table), state_(std::make_shared<State>()) {
    std::weak_ptr<State> weak = state_;
    EventTable* tablePointer = &table_;
    table_.addChangeListener([weak, tablePointer](int row) {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;  // the index is gone; the table outlives it
        if (row < 0)
            state->stale = true;
        else
            state->updateRow(*tablePointer, row);
    });
}

ScheduleIndex::~ScheduleIndex() = default;

void ScheduleIndex::refresh() {
    // The revision check also covers a change that reached us out of order.
    if (state_->stale || state_->revision != table_.revision()) state_->rebuild(table_);
}

std::optional<int> ScheduleIndex::firstDue(const LocalDateTime& now, int weekday) {
    refresh();
    const int second = now.secondsSinceMidnight();
    if (second < 0 || second >= kSecondsPerDay) return std::nullopt;
    for (int row : state_->rowsAt[static_cast<std::size_t>(second)])
        if (state_->schedules[static_cast<std::size_t>(row)].isDue(now, weekday)) return row;
    return std::nullopt;
}

const Schedule& ScheduleIndex::schedule(int row) {
    refresh();
    return state_->schedules.at(static_cast<std::size_t>(row));
}

std::size_t ScheduleIndex::candidateCount(int secondOfDay) {
    refresh();
    return state_->rowsAt.at(static_cast<std::size_t>(secondOfDay)).size();
}

}  // namespace zelvaret
