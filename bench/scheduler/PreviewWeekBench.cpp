// The schedule preview over a week of a 1,000-record data file, as
// `zelvaret --simulate` runs it (reading the file included).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchRecords.h"
#include "core/DataFileFormat.h"
#include "preview/SchedulePreview.h"

namespace zelvaret {
namespace {

void BM_PreviewWeek(benchmark::State& st) {
    char pattern[] = "/tmp/zelvaret-bench-XXXXXX";
    // mkdtemp writes the real name over the X's, so pattern must be a writable array; the removal
    // at the end finds the directory by that same name.
    if (::mkdtemp(pattern) == nullptr) {
        st.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string dir = std::string(pattern) + "/";
    {
        // The block closes both streams, so their buffered bytes are written out before the first
        // timed run reads the files.
        std::ofstream file(dir + "week.dat", std::ios::binary);
        file << formatDataFile(bench::mixedRecords(1000));
        std::ofstream settings(dir + "zelvaret.ini", std::ios::binary);
        settings << "[zelvaret]\r\nCheckFreq=" << st.range(0) << "\r\n";
    }
    std::size_t lines = 0;
    for (auto _ : st) {
        std::ostringstream out, err;
        const int code = runSchedulePreview(
            {"--simulate", "2026-03-02 00:00:00", "2026-03-08 23:59:59", dir + "week.dat"}, dir,
            out, err);
        if (code != 0) st.SkipWithError(err.str().c_str());
        const std::string text = out.str();
        // Assigned, not summed, on each pass: the counter shows the output lines of the last run.
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    st.counters["dispatches"] = static_cast<double>(lines);
    std::filesystem::remove_all(pattern);
}
// Each Arg reaches the benchmark as range(0) and becomes the CheckFreq in the settings file.
BENCHMARK(BM_PreviewWeek)
    ->Arg(250)
    ->Arg(100)
    ->ArgName("CheckFreq")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
}  // namespace zelvaret

BENCHMARK_MAIN();
