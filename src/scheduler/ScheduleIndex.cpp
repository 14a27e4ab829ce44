#include "scheduler/ScheduleIndex.h"

#include <algorithm>

namespace zelvaret {

namespace {

// Changed rows beyond this many make the next use rebuild the index: each of
// them costs a test in every second until then.
constexpr std::size_t kMaxChangedRows = 64;

}  // namespace

struct ScheduleIndex::State {
    std::vector<Schedule> schedules;
    // The rows of second s are rows[firstAt[s]] up to rows[firstAt[s + 1]].
    std::vector<std::uint32_t> firstAt = std::vector<std::uint32_t>(kSecondsPerDay + 1);
    std::vector<int> rows;
    std::vector<int> changed;  // sorted, each row once
    bool stale = true;
    std::uint64_t revision = 0;
    // The fire seconds of every row end to end, and where each row's begin
    // (kept between rebuilds for their storage).
    std::vector<int> seconds;
    std::vector<std::uint32_t> secondsOf;

    void rebuild(const EventTable& table) {
        const auto rowCount = static_cast<std::size_t>(table.rowCount());
        schedules.clear();
        schedules.reserve(rowCount);
        seconds.clear();
        secondsOf.assign(rowCount + 1, 0);
        for (std::size_t row = 0; row < rowCount; ++row) {
            schedules.push_back(Schedule::parse(table.row(static_cast<int>(row))));
            schedules.back().fireSeconds(seconds);
            secondsOf[row + 1] = static_cast<std::uint32_t>(seconds.size());
        }
        // Counting sort: how many rows each second has, where its rows begin,
        // then every row put in place in increasing order, so that each
        // second's rows stay sorted.
        std::fill(firstAt.begin(), firstAt.end(), 0);
        for (int second : seconds) ++firstAt[static_cast<std::size_t>(second) + 1];
        for (std::size_t s = 1; s < firstAt.size(); ++s) firstAt[s] += firstAt[s - 1];
        rows.resize(seconds.size());
        std::vector<std::uint32_t> next(firstAt.begin(), firstAt.end() - 1);
        for (std::size_t row = 0; row < rowCount; ++row)
            for (std::uint32_t i = secondsOf[row]; i < secondsOf[row + 1]; ++i)
                rows[next[static_cast<std::size_t>(seconds[i])]++] = static_cast<int>(row);
        changed.clear();
        stale = false;
        revision = table.revision();
    }

    void updateRow(const EventTable& table, int row) {
        if (stale || !table.validRow(row) ||
            schedules.size() != static_cast<std::size_t>(table.rowCount())) {
            stale = true;
            return;
        }
        schedules[static_cast<std::size_t>(row)] = Schedule::parse(table.row(row));
        const auto at = std::lower_bound(changed.begin(), changed.end(), row);
        if (at == changed.end() || *at != row) changed.insert(at, row);
        if (changed.size() > kMaxChangedRows) stale = true;
        revision = table.revision();
    }

    // The lowest of rows (sorted) that is due now.
    template <typename Rows>
    std::optional<int> firstDueOf(const Rows& candidates, const LocalDateTime& now,
                                  int weekday) const {
        for (int row : candidates)
            if (schedules[static_cast<std::size_t>(row)].isDue(now, weekday)) return row;
        return std::nullopt;
    }
};

// The rows of one second in the flat index.
struct SecondRows {
    const int* first;
    const int* last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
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
    const State& state = *state_;
    const auto s = static_cast<std::size_t>(second);
    const SecondRows listed{state.rows.data() + state.firstAt[s],
                            state.rows.data() + state.firstAt[s + 1]};
    const std::optional<int> fromIndex = state.firstDueOf(listed, now, weekday);
    if (state.changed.empty()) return fromIndex;
    const std::optional<int> fromChanged = state.firstDueOf(state.changed, now, weekday);
    if (!fromIndex) return fromChanged;
    if (!fromChanged) return fromIndex;
    return std::min(*fromIndex, *fromChanged);
}

const Schedule& ScheduleIndex::schedule(int row) {
    refresh();
    return state_->schedules.at(static_cast<std::size_t>(row));
}

std::size_t ScheduleIndex::candidateCount(int secondOfDay) {
    refresh();
    const auto s = static_cast<std::size_t>(secondOfDay);
    return state_->firstAt.at(s + 1) - state_->firstAt.at(s) + state_->changed.size();
}

}  // namespace zelvaret
