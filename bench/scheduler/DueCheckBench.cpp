// The cost of one due check over a large table: the indexed search that the
// tick uses, the whole due check as a tick runs it when nothing is due, the
// row-by-row scan of the yield modes, and keeping the index in step.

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
    for (std::int64_t n = 0; quiet.size() < 4096; ++n) {
        const LocalDateTime t = secondOf(n);
        if (!index.firstDue(t, t.weekday)) quiet.push_back(t);
    }
    std::size_t i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        time.setNow(quiet[i++ % quiet.size()]);
        st.ResumeTiming();
        check.run(time.now().weekday);
    }
}
BENCHMARK(BM_DueCheckNothingDue)->Arg(0)->Arg(1)->ArgName("yield");

void BM_IndexRebuildAfterLoad(benchmark::State& st) {
    EventTable table;
    const std::vector<EventRecord> rows = bench::mixedRecords(kRows);
    ScheduleIndex index(table);
    for (auto _ : st) {
        table.replaceAll(rows);
        benchmark::DoNotOptimize(index.firstDue({2026, 3, 2, 9, 0, 0, 0, 2}, 2));
    }
}
BENCHMARK(BM_IndexRebuildAfterLoad)->Unit(benchmark::kMillisecond);

void BM_IndexOneRowEdit(benchmark::State& st) {
    EventTable table;
    table.replaceAll(bench::mixedRecords(kRows));
    ScheduleIndex index(table);
    benchmark::DoNotOptimize(index.firstDue({2026, 3, 2, 9, 0, 0, 0, 2}, 2));
    int row = 0;
    for (auto _ : st) {
        table.setField(row, field::DayCode, row % 2 ? "7*+99001" : "7*+99101");
        row = (row + 3) % kRows;
    }
}
BENCHMARK(BM_IndexOneRowEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelvaret

BENCHMARK_MAIN();
