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

#include "core/AppState.h"
#include "core/DataFile.h"
#include "core/DataFileFormat.h"
#include "core/FileSystem.h"
#include "core/Host.h"
#include "core/TextCodec.h"

namespace zelvaret {
namespace {

constexpr int kRecords = 10000;

// A host for a file that is there: any question or error is a failure.
class QuietHost : public Host {
  public:
    bool askYesNo(std::string_view, std::string_view, DefaultButton) override {
        ++unexpected;
        return false;
    }
    Answer askYesNoCancel(std::string_view, std::string_view) override {
        ++unexpected;
        return Answer::Cancel;
    }
    void setStatusLine(std::string_view) override {}
    void showErrorLine(std::string_view) override { ++unexpected; }
    std::optional<PickedFile> pickFile(const FilePickRequest&) override {
        ++unexpected;
        return std::nullopt;
    }
    void showAlarm(int) override {}
    void endProgram() override {}
    void setBusy(bool) override {}
    int unexpected = 0;
};

// Records that look like a real schedule: every kind, paths, keystrokes, texts.
std::vector<EventRecord> sampleRecords() {
    std::vector<EventRecord> records;
    records.reserve(kRecords);
    const char* types[] = {"Event", "Alarm", "Task", "Multi"};
    for (int i = 0; i < kRecords; ++i) {
        EventRecord r;
        const std::string n = std::to_string(i);
        r[0] = "Nightly backup of the project folder " + n;
        r[1] = "/home/ann/bin/";
        r[2] = "backup-" + n + ".sh";
        r[3] = "--target /mnt/backup --verbose";
        r[4] = i % 4 == 3 ? "<ML>1\xC2\xA4"
                            "2\xC2\xA4"
                            "3"
                          : "{ENTER}hello~%{F4}";
        r[5] = "3*+02105";
        r[6] = "23";
        r[7] = "45";
        r[8] = "30";
        r[9] = i % 2 ? "On" : "Off";
        r[10] = "Untitled - Editor";
        r[13] = "05";
        r[14] = "1";
        r[15] = types[i % 4];
        r[16] = "Time to stretch and drink some water, then go on with the work.";
        r[22] = "00";
        r[24] = "By Day";
        r[25] = "12-30-2026*+05201";
        r[29] = "F";
        records.push_back(r);
    }
    return records;
}

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvaret-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern + "/";
        std::FILE* out = std::fopen((dir_ + "Event.dat").c_str(), "wb");
        const std::string bytes = formatDataFile(sampleRecords());
        if (out) {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        size_ = bytes.size();
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }
    std::size_t size() const { return size_; }

  private:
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

void BM_LoadDataFile(benchmark::State& bench) {
    AppState state = stateFor(benchDir());
    QuietHost host;
    for (auto _ : bench) {
        if (readDataFile(state, host) != DataFileLoad::Read || host.unexpected) {
            bench.SkipWithError("the data file did not load");
            break;
        }
        benchmark::DoNotOptimize(state.table.rows().data());
    }
    if (state.table.rowCount() != kRecords) bench.SkipWithError("wrong record count");
    bench.SetBytesProcessed(static_cast<int64_t>(bench.iterations() * benchDir().size()));
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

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
            Mean& mean = times_[run.run_name.function_name];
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
            std::printf("%-22s %8.3f ms = %7.1f x the plain read%s\n", name.c_str(), mean.value(),
                        mean.value() / base,
                        name == "BM_LoadDataFile" || name == "BM_SaveDataFile"
                            ? " (aim: at most 10 x)"
                            : "");
    }

  private:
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
