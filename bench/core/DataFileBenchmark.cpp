// Loading and saving a data file of 10,000 records, against a plain read of
// the same bytes (read(2) into one buffer). Prints the ratios after the
// benchmarks; the aim is that loading and saving each stay within ten times
// the plain read. Two more baselines show where the time goes: reading the
// file line by line with std::getline, and splitting the bytes into lines
// without copying them.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/DataFileFormat.h"
#include "core/FileSystem.h"
#include "core/Host.h"
#include "core/TextCodec.h"
#include "WideRecords.h"
#include "support/QuietHost.h"

namespace zelvaret {
namespace {

constexpr int kRecords = 10000;

std::vector<EventRecord> sampleRecords() {
    return bench::wideRecords(kRecords);
}

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvaret-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern + "/";
        const std::string bytes = formatDataFile(sampleRecords());
        write("Event.dat", bytes);
        size_ = bytes.size();
        // The same records as the Windows program wrote them: "¤" as the
        // single byte 0xA4, which makes the file Windows-1252.
        std::string windows;
        windows.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes.compare(i, 2, "\xC2\xA4") == 0) {
                windows += '\xA4';
                ++i;
            } else {
                windows += bytes[i];
            }
        }
        write("Windows.dat", windows);
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }
    std::size_t size() const { return size_; }

  private:
    void write(const std::string& name, const std::string& bytes) const {
        std::FILE* out = std::fopen((dir_ + name).c_str(), "wb");
        if (out == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }

    std::string dir_;
    std::size_t size_ = 0;
};

BenchDir& benchDir() {
    static BenchDir dir;
    return dir;
}

AppState stateFor(const BenchDir& dir) {
    AppState state;
    state.appDir = dir.dir();
    state.dataFileDir = dir.dir();
    state.dataFileName = "Event.dat";
    return state;
}

// The bytes read with plain POSIX calls, as a baseline.
void BM_PlainRead(benchmark::State& bench) {
    const std::string path = benchDir().dir() + "Event.dat";
    std::string buffer;
    for (auto _ : bench) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            bench.SkipWithError("open failed");
            break;
        }
        buffer.resize(benchDir().size());
        std::size_t filled = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.data() + filled, buffer.size() - filled)) > 0)
            filled += static_cast<std::size_t>(got);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// The same file read line by line with the standard library, each line into a
// string: how a plain text reader reads it.
void BM_PlainGetline(benchmark::State& bench) {
    const std::string path = benchDir().dir() + "Event.dat";
    for (auto _ : bench) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t count = 0;
        while (std::getline(in, line)) count += line.size();
        benchmark::DoNotOptimize(count);
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_PlainGetline)->Unit(benchmark::kMillisecond);

// The plain read followed by splitting the bytes into lines, without copying
// them: the floor under any loader that looks at every line.
void BM_ReadAndSplitLines(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    for (auto _ : bench) {
        Result<std::optional<std::string>> bytes =
            readFileIfExists(benchDir().dir() + "Event.dat", kMaxDataFileBytes);
        if (!bytes || !bytes.value()) {
            bench.SkipWithError("read failed");
            break;
        }
        LineReader lines(*bytes.value());
        std::string_view line;
        std::size_t count = 0;
        while (lines.next(line)) ++count;
        benchmark::DoNotOptimize(count);
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

// A record made where it is stored, each field constructed from its line
// (no empty strings made first and assigned to afterwards).
struct RecordFromLines {
    const std::string_view* lines;
    template <std::size_t... Field>
    EventRecord make(std::index_sequence<Field...>) const {
        return EventRecord{std::string(lines[Field])...};
    }
    operator EventRecord() const { return make(std::make_index_sequence<kFieldCount>()); }
};

// The floor under any loader that keeps the table's data model (30
// std::string fields a row): the rows built from lines that are already split
// in memory, no reading, splitting, decoding or normalising, and the previous
// table freed as a reload frees it.
void BM_BuildRowsFromSplitLines(benchmark::State& bench) {
    Result<std::optional<std::string>> bytes =
        readFileIfExists(benchDir().dir() + "Event.dat", kMaxDataFileBytes);
    if (!bytes || !bytes.value()) {
        bench.SkipWithError("read failed");
        return;
    }
    std::vector<std::string_view> lines;
    LineReader reader(*bytes.value());
    std::string_view line;
    while (reader.next(line)) lines.push_back(line);
    if (lines.size() % kFieldCount != 0) {
        bench.SkipWithError("the file ends inside a record");
        return;
    }
    std::vector<EventRecord> table;
    for (auto _ : bench) {
        std::vector<EventRecord> rows;
        rows.reserve(lines.size() / kFieldCount);
        for (std::size_t first = 0; first < lines.size(); first += kFieldCount)
            rows.emplace_back(RecordFromLines{&lines[first]});
        table = std::move(rows);
        benchmark::DoNotOptimize(table.data());
    }
    if (table.size() != kRecords) bench.SkipWithError("wrong record count");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_BuildRowsFromSplitLines)->Unit(benchmark::kMillisecond);

void BM_LoadDataFile(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    QuietHost host;
    for (auto _ : bench) {
        if (readDataFile(state, host) != DataFileLoad::Read || host.unexpected) {
            bench.SkipWithError("the data file did not load");
            break;
        }
        benchmark::DoNotOptimize(state.table.rowCount());
    }
    if (state.table.rowCount() != kRecords) bench.SkipWithError("wrong record count");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

// The same records from a file of the Windows program, decoded as
// Windows-1252 before they are split.
void BM_LoadWindows1252DataFile(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    state.dataFileName = "Windows.dat";
    QuietHost host;
    for (auto _ : bench) {
        if (readDataFile(state, host) != DataFileLoad::Read || host.unexpected) {
            bench.SkipWithError("the data file did not load");
            break;
        }
        benchmark::DoNotOptimize(state.table.rowCount());
    }
    if (state.table.rowCount() != kRecords || state.table.field(3, 4) !=
                                                  "<ML>1\xC2\xA4"
                                                  "2\xC2\xA4"
                                                  "3")
        bench.SkipWithError("the records did not read as Windows-1252");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_LoadWindows1252DataFile)->Unit(benchmark::kMillisecond);

// The formatting part of a save alone: the table to the file's bytes in
// memory, nothing written.
void BM_FormatDataFileOnly(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    QuietHost host;
    if (readDataFile(state, host) != DataFileLoad::Read) bench.SkipWithError("no data file");
    std::size_t size = 0;
    for (auto _ : bench) {
        const std::string bytes = formatDataFile(state.table);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    if (size != benchDir().size()) bench.SkipWithError("formatted size differs from the file");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_FormatDataFileOnly)->Unit(benchmark::kMillisecond);

// Writes bytes to a new file beside the data file and renames it over
// another; with Sync::Yes the file and then the directory are flushed to the
// disk too, the steps a durable replace cannot skip.
enum class Sync { No, Yes };
bool plainReplace(std::string_view bytes, Sync sync) {
    const std::string target = benchDir().dir() + "Plain.dat";
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ok = written > 0;
        if (ok) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (ok && sync == Sync::Yes) ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (ok && sync == Sync::Yes) {
        const int dir = ::open(benchDir().dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    return ok;
}

// The same bytes written and renamed into place with plain POSIX calls: with
// the flushes the floor under any durable save, without them the cost of
// the write alone.
void BM_PlainReplace(benchmark::State& bench) {
    const std::string bytes = formatDataFile(sampleRecords());
    const Sync sync = bench.range(0) != 0 ? Sync::Yes : Sync::No;
    for (auto _ : bench) {
        if (!plainReplace(bytes, sync)) {
            bench.SkipWithError("the plain write failed");
            break;
        }
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainReplace)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Formatting and the atomic replace, with its flush to the disk.
void BM_SaveDataFile(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    QuietHost host;
    if (readDataFile(state, host) != DataFileLoad::Read) bench.SkipWithError("no data file");
    for (auto _ : bench) {
        if (!writeDataFile(state, host).ok()) {
            bench.SkipWithError("the data file was not saved");
            break;
        }
    }
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond);

// Prints the usual table and, at the end, each benchmark's time against the
// plain read.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            Mean& mean = times_[name];
            if (run.run_type == Run::RT_Aggregate) {
                // With --benchmark_report_aggregates_only only these arrive.
                if (run.aggregate_name == "mean") mean = Mean{run.GetAdjustedRealTime(), 1, true};
                continue;
            }
            if (mean.fromAggregate) continue;
            mean.sum += run.GetAdjustedRealTime();
            ++mean.count;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto plain = times_.find("BM_PlainRead");
        if (plain == times_.end() || plain->second.value() <= 0) return;
        const double base = plain->second.value();
        std::printf("\n%d records, %zu bytes; mean real time of the repetitions:\n", kRecords,
                    benchDir().size());
        for (const auto& [name, mean] : times_)
            std::printf("%-30s %8.3f ms = %7.1f x the plain read%s\n", name.c_str(), mean.value(),
                        mean.value() / base, noteFor(name));
    }

  private:
    static const char* noteFor(const std::string& name) {
        if (name == "BM_LoadDataFile") return " (aim: at most 10 x)";
        if (name == "BM_SaveDataFile") return " (with fsync, the real save; aim: at most 10 x)";
        if (name == "BM_FormatDataFileOnly") return " (the save's formatting alone, no I/O)";
        if (name == "BM_BuildRowsFromSplitLines") return " (floor of a load: building the rows)";
        if (name == "BM_PlainReplace/fsync:1") return " (floor of a durable save)";
        if (name == "BM_PlainReplace/fsync:0") return " (write and rename, no flush)";
        return "";
    }

    struct Mean {
        double sum = 0;
        int count = 0;
        bool fromAggregate = false;
        double value() const { return count ? sum / count : 0; }
    };
    std::map<std::string, Mean> times_;
};

}  // namespace
}  // namespace zelvaret

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zelvaret::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
