// The cost of one due check over a large table: the indexed search that the
// tick uses, the whole due check as a tick runs it when nothing is due (in
// batches: per_check is the time of one), the row-by-row scan of the yield
// modes, the index's build, and keeping the index in step with an edit.

#include <benchmark/benchmark.h>

#include "BenchRecords.h"
#include "SilentHost.h"
#include "core/AppState.h"
#include "core/Host.h"
#include "platform/SimulatedTime.h"
#include "platform/sim/SimulatedDesktop.h"
#include "scheduler/DueCheck.h"
#include "scheduler/ScheduleIndex.h"

namespace zelvaret {
namespace {

constexpr int kRows = 10'000;

// Steps through the seconds of a few days, one per due check.
LocalDateTime secondOf(std::int64_t n) {
    return SimulatedTime::fromEpochMilliseconds(
        SimulatedTime::toEpochMilliseconds({2026, 3, 2, 0, 0, 0, 0, 2}) +
        (n * 7919 % 259200) * 1000);
}

void BM_IndexedFirstDue(benchmark::State& st) {
    EventTable table;
    table.replaceAll(bench::mixedRecords(kRows));
    ScheduleIndex index(table);
    std::int64_t n = 0, due = 0;
    for (auto _ : st) {
        const LocalDateTime now = secondOf(n++);
        std::optional<int> row = index.firstDue(now, now.weekday);
        due += row.has_value();
        benchmark::DoNotOptimize(row);
    }
    st.counters["due_fraction"] = static_cast<double>(due) / static_cast<double>(n);
}
BENCHMARK(BM_IndexedFirstDue);

// Every row tested in order, without the index (the row-by-row path).
void BM_PlainScan(benchmark::State& st) {
    EventTable table;
    table.replaceAll(bench::mixedRecords(kRows));
    ScheduleIndex index(table);
    std::int64_t n = 0;
    for (auto _ : st) {
        const LocalDateTime now = secondOf(n++);
        int found = -1;
        for (int row = 0; row < table.rowCount() && found < 0; ++row)
            if (index.schedule(row).isDue(now, now.weekday)) found = row;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainScan);

using bench::SilentHost;

class NoRunners final : public RecordRunners {
  public:
    void runEvent() override {}
    void runTask() override {}
    void runMulti() override {}
};

// The due check as the tick calls it, at seconds where nothing is due (a due
// second adds the dispatch and its one-second wait, which are not the search).
void BM_DueCheckNothingDue(benchmark::State& st) {
    SimulatedTime time({2026, 3, 2, 0, 0, 0, 0, 2});
    SimulatedDesktop desktop(time);
    AppState state;
    state.table.replaceAll(bench::mixedRecords(kRows));
    state.settings.yieldToOthers = static_cast<int>(st.range(0));
    SilentHost host;
    NoRunners runners;
    ScheduleIndex index(state.table);
    DueCheck check({state, time, time, desktop, host, runners, index});
    std::vector<LocalDateTime> quiet;
    for (std::int64_t n = 0; quiet.size() < 256; ++n) {
        const LocalDateTime t = secondOf(n);
        if (!index.firstDue(t, t.weekday)) quiet.push_back(t);
    }
    // A batch of checks per iteration: setting the simulated clock is a
    // store, where pausing the timer for it cost ten times the check.
    for (auto _ : st) {
        for (const LocalDateTime& t : quiet) {
            time.setNow(t);
            check.run(t.weekday);
        }
    }
    st.counters["per_check"] = benchmark::Counter(
        static_cast<double>(st.iterations()) * static_cast<double>(quiet.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DueCheckNothingDue)->Arg(0)->Arg(1)->ArgName("yield");

// The index's build over a loaded table alone: a new index each time, its
// first use builds it (the table is not copied or touched).
void BM_IndexRebuildAfterLoad(benchmark::State& st) {
    EventTable table;
    table.replaceAll(bench::mixedRecords(kRows));
    for (auto _ : st) {
        ScheduleIndex index(table);
        benchmark::DoNotOptimize(index.firstDue({2026, 3, 2, 9, 0, 0, 0, 2}, 2));
    }
}
BENCHMARK(BM_IndexRebuildAfterLoad)->Unit(benchmark::kMillisecond);

void BM_IndexOneRowEdit(benchmark::State& st) {
    EventTable table;
    table.replaceAll(bench::mixedRecords(kRows));
    ScheduleIndex index(table);
    benchmark::DoNotOptimize(index.firstDue({2026, 3, 2, 9, 0, 0, 0, 2}, 2));
    // Each edit is followed by the due check that uses the index, as the next
    // tick does; that pays for the rebuild that many changed rows bring.
    int row = 0;
    std::int64_t n = 0;
    for (auto _ : st) {
        table.setField(row, field::DayCode, row % 2 ? "7*+99001" : "7*+99101");
        const LocalDateTime now = secondOf(n++);
        benchmark::DoNotOptimize(index.firstDue(now, now.weekday));
        row = (row + 3) % kRows;
    }
}
BENCHMARK(BM_IndexOneRowEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvaret

BENCHMARK_MAIN();
