// The table's cost as it grows: data files of 1,000, 10,000 and 100,000
// records of the widest kind (about 305 bytes each), and for each size the
// steps of a user's Open timed on their own (the read and split of the bytes
// as a floor, the load with its normalisation, the schedule index's build,
// the main list's rebuild), Open end to end, `--simulate` over one second,
// and the memory a loaded table takes per record. Each step is timed alone:
// nothing is paused or copied inside the timed loop. At the end a summary
// sets the figures against their aims:
//   load at 10,000 within 1.5 x the read and split of the same bytes;
//   Open end to end at 10,000 within 5 ms;
//   each step from 10,000 to 100,000 at most 12 x;
//   memory per record within 2 x its bytes on disk + 200 bytes;
//   --simulate of one second over 100,000 within 70 ms more than over 1,000.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "WideRecords.h"
#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/DataFileFormat.h"
#include "core/FileSystem.h"
#include "core/Host.h"
#include "core/LineSplit.h"
#include "core/TextCodec.h"
#include "log/DateTimeText.h"
#include "preview/SchedulePreview.h"
#include "scheduler/ScheduleIndex.h"
#include "support/QuietHost.h"
#include "ui/presenters/EventListPresenter.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {
namespace {

constexpr int kSizes[] = {1000, 10000, 100000};

// One directory with a data file of each size, "N.dat".
class BenchFiles {
  public:
    BenchFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvaret-table-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern + "/";
        for (int size : kSizes) {
            const std::string bytes = formatDataFile(bench::wideRecords(size));
            std::ofstream(dir_ + name(size), std::ios::binary) << bytes;
            bytes_[size] = bytes.size();
        }
        std::ofstream(dir_ + "zelvaret.ini", std::ios::binary) << "[zelvaret]\r\nCheckFreq=250\r\n";
    }
    ~BenchFiles() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    static std::string name(int size) { return std::to_string(size) + ".dat"; }
    const std::string& dir() const { return dir_; }
    std::size_t bytes(int size) const { return bytes_.at(size); }

  private:
    std::string dir_;
    std::map<int, std::size_t> bytes_;
};

BenchFiles& files() {
    static BenchFiles files;
    return files;
}

void pointAt(AppState& state, int size) {
    state.appDir = files().dir();
    state.dataFileDir = files().dir();
    state.dataFileName = BenchFiles::name(size);
}

bool load(AppState& state, QuietHost& host) {
    return readDataFile(state, host) == DataFileLoad::Read && host.unexpected == 0;
}

// The floor: the bytes read and split into lines the cheapest way we know.
// The lines are counted as the bytes come in (a part at a time, while each
// is in the cache), then the place of every line is kept as the table keeps
// a field's (an offset and a length) in a vector of that size.
void BM_ReadAndSplitLines(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    const std::string path = files().dir() + BenchFiles::name(size);
    for (auto _ : bench) {
        std::size_t lineEnds = 0;
        std::size_t counted = 0;
        Result<std::optional<std::string>> bytes =
            readFileIfExists(path, kMaxDataFileBytes, [&](std::string_view readSoFar) {
                // The last byte waits for the next part: it may be the CR of a CR LF.
                const std::size_t to = readSoFar.size() - 1;
                lineEnds += lineEndsBetween(readSoFar, counted, to);
                counted = to;
            });
        if (!bytes || !bytes.value()) {
            bench.SkipWithError("read failed");
            break;
        }
        const std::string& text = *bytes.value();
        lineEnds += lineEndsBetween(text, counted, text.size());
        std::vector<FieldSlot> lines;
        lines.reserve(lineEnds + 1);
        forEachLine(text, [&lines](std::size_t start, std::size_t length) {
            lines.push_back(
                FieldSlot{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
        });
        benchmark::DoNotOptimize(lines.data());
    }
}

// The load as File > Open makes it: found, read, split, normalised, the
// previous table freed.
void BM_Load(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    QuietHost host;
    // The memory of one loaded table, outside the timing.
    {
        // Large blocks are mapped apart from the heap: both count.
        const auto inUse = [] {
            const struct mallinfo2 info = ::mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        const std::size_t before = inUse();
        auto state = std::make_unique<AppState>();
        pointAt(*state, size);
        if (!load(*state, host)) bench.SkipWithError("the data file did not load");
        const std::size_t after = inUse();
        bench.counters["bytes_per_record"] =
            static_cast<double>(after - before) / static_cast<double>(size);
        bench.counters["disk_bytes_per_record"] =
            static_cast<double>(files().bytes(size)) / static_cast<double>(size);
    }
    AppState state;
    pointAt(state, size);
    for (auto _ : bench) {
        if (!load(state, host)) {
            bench.SkipWithError("the data file did not load");
            break;
        }
        benchmark::DoNotOptimize(state.table.rowCount());
    }
    if (state.table.rowCount() != size) bench.SkipWithError("wrong record count");
}

// The schedule index's first build over a loaded table.
void BM_IndexBuild(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    QuietHost host;
    AppState state;
    pointAt(state, size);
    if (!load(state, host)) bench.SkipWithError("the data file did not load");
    for (auto _ : bench) {
        ScheduleIndex index(state.table);
        benchmark::DoNotOptimize(index.candidateCount(0));
    }
}

// The main list's rebuild over a loaded table, in table order (the default)
// and sorted by "When".
void BM_ListRebuild(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    QuietHost host;
    AppState state;
    pointAt(state, size);
    state.settings.eventSort = static_cast<int>(bench.range(1));
    if (!load(state, host)) bench.SkipWithError("the data file did not load");
    DateTimeText formats;
    EventListPresenter list(state, scheduleTextSource(formats));
    for (auto _ : bench) {
        list.rebuild();
        benchmark::DoNotOptimize(list.rowCount());
    }
    if (list.rowCount() != size) bench.SkipWithError("wrong row count");
}

// Open end to end: the load, the index ready for the next due check, the
// list ready to draw its first screen (what the view asks for first).
void BM_OpenEndToEnd(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    QuietHost host;
    AppState state;
    pointAt(state, size);
    DateTimeText formats;
    ScheduleIndex index(state.table);
    EventListPresenter list(state, scheduleTextSource(formats));
    for (auto _ : bench) {
        if (!load(state, host)) {
            bench.SkipWithError("the data file did not load");
            break;
        }
        benchmark::DoNotOptimize(index.candidateCount(0));
        list.rebuild();
        for (int position = 0; position < 40; ++position)
            for (int column = 0; column < kListColumnCount; ++column)
                benchmark::DoNotOptimize(list.cell(static_cast<ListColumn>(column), position));
    }
    if (list.rowCount() != size) bench.SkipWithError("wrong row count");
}

// `zelvaret --simulate` over one second, the reading of the file included.
void BM_SimulateOneSecond(benchmark::State& bench) {
    const int size = static_cast<int>(bench.range(0));
    const std::string path = files().dir() + BenchFiles::name(size);
    for (auto _ : bench) {
        std::ostringstream out, err;
        const int code =
            runSchedulePreview({"--simulate", "2026-03-02 09:00:00", "2026-03-02 09:00:01", path},
                               files().dir(), out, err);
        if (code != 0) {
            bench.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int size : kSizes) b->Arg(size);
    b->ArgName("records")->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadAndSplitLines)->Apply(sizes);
BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_IndexBuild)->Apply(sizes);
BENCHMARK(BM_ListRebuild)
    ->ArgsProduct({{1000, 10000, 100000},
                   {static_cast<int>(ListColumn::Number), static_cast<int>(ListColumn::When)}})
    ->ArgNames({"records", "sort"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEndToEnd)->Apply(sizes);
BENCHMARK(BM_SimulateOneSecond)->Apply(sizes);

// The usual table, then the figures against their aims.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name + "/" + run.run_name.args;
            times_[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                counters_[name + ":" + counter] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf(
            "\nFigures (real time, ms; the median of the repetitions when there are several):\n");
        const double load10 = time("BM_Load/records:10000");
        const double split10 = time("BM_ReadAndSplitLines/records:10000");
        line("load 10,000 / read+split 10,000", load10 / split10, "x", "<= 1.5");
        line("Open end to end, 10,000", time("BM_OpenEndToEnd/records:10000"), "ms", "<= 5");
        for (const char* step :
             {"BM_ReadAndSplitLines/records:", "BM_Load/records:", "BM_IndexBuild/records:",
              "BM_ListRebuild/records:%d/sort:3", "BM_ListRebuild/records:%d/sort:4",
              "BM_OpenEndToEnd/records:", "BM_SimulateOneSecond/records:"}) {
            const double growth = time(named(step, 100000)) / time(named(step, 10000));
            line(("growth 10k -> 100k " + named(step, 0)).c_str(), growth, "x", "<= 12");
        }
        for (int size : kSizes) {
            const std::string key = "BM_Load/records:" + std::to_string(size);
            const double memory = counters_[key + ":bytes_per_record"];
            const double disk = counters_[key + ":disk_bytes_per_record"];
            std::printf("memory per record at %6d: %7.1f bytes, %6.1f on disk (aim <= %.1f)\n",
                        size, memory, disk, 2 * disk + 200);
        }
        line(
            "--simulate 1 s: 100,000 minus 1,000",
            time("BM_SimulateOneSecond/records:100000") - time("BM_SimulateOneSecond/records:1000"),
            "ms", "<= 70");
    }

  private:
    static std::string named(const char* step, int size) {
        std::string name(step);
        const std::size_t hole = name.find("%d");
        const std::string number = size ? std::to_string(size) : std::string("N");
        if (hole != std::string::npos) return name.replace(hole, 2, number);
        return name + number;
    }
    double time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second;
    }
    static void line(const char* what, double value, const char* unit, const char* aim) {
        std::printf("%-58s %9.3f %-2s (aim %s)\n", what, value, unit, aim);
    }
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;
};

}  // namespace
}  // namespace zelvaret

int main(int argc, char** argv) {
    // Five repetitions of each, their median in the summary, unless the
    // command line asks for something else: one run of a step moves by some
    // per cent with what else the machine does.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    const bool chosen = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_repetitions");
    });
    if (!chosen) {
        args.push_back(repetitions.data());
        args.push_back(aggregatesOnly.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    zelvaret::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
