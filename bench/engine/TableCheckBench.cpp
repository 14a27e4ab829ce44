// The data file check of "zelvaret --check" over 10,000 records: the checks
// alone with the system's own look-ups, the hidden-row search at its worst
// (every record in the same second), and the whole command from the file on
// disk to the printed lines.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/DataFileFormat.h"
#include "engine/DataFileCheck.h"
#include "engine/SystemRecordFacts.h"
#include "engine/TableCheck.h"
#include "platform/CivilDate.h"
#include "scheduler/BenchRecords.h"

namespace zelvaret {
namespace {

constexpr int kRows = 10'000;
const std::int64_t kToday = dayNumber(2026, 6, 15);

// A directory with a program, a document and a wave file, for the records to
// name (some of them by names that do not exist).
class Files {
  public:
    Files() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelvaret-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern + "/";
        write("tool", "#!/bin/sh\nexit 0\n", 0755);
        write("notes.txt", "notes\n", 0644);
        write("bell.wav", "RIFF", 0644);
    }
    ~Files() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& dir() const { return dir_; }

  private:
    void write(const std::string& name, const std::string& text, mode_t mode) {
        std::ofstream(dir_ + name, std::ios::binary) << text;
        ::chmod((dir_ + name).c_str(), mode);
    }
    std::string dir_;
};

// The mixed schedules of the scheduler benchmarks, each record given what
// its type does: Events start the program, a missing one or a program of
// PATH, or open the document; Alarms play the wave file; Tasks send
// keystrokes or open a settings panel; Multis run lists of ten rows.
std::vector<EventRecord> recordsNaming(const Files& files) {
    std::vector<EventRecord> rows = bench::mixedRecords(kRows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EventRecord& r = rows[i];
        const std::string& type = r[field::Type];
        if (type == "Event") {
            switch (i / 4 % 4) {
                case 0:
                    r[field::ProgramDir] = files.dir();
                    r[field::ProgramFile] = "tool";
                    break;
                case 1:
                    r[field::ProgramDir] = files.dir();
                    r[field::ProgramFile] = "missing";
                    break;
                case 2:
                    r[field::ProgramFile] = "sh";
                    r[field::CommandLine] = "-c true";
                    break;
                default:
                    r[field::CommandLine] = files.dir() + "notes.txt";
                    break;
            }
            r[field::WorkingDir] = files.dir();
            r[field::Keystrokes] = i % 8 == 0 ? "{NOVERIFYW},%fs,{DOWN 3},~," : "abc{ENTER}";
        } else if (type == "Alarm") {
            r[field::PlayWave] = "T";
            r[field::WaveDir] = files.dir();
            r[field::WaveFile] = i % 8 == 1 ? "gone.wav" : "bell.wav";
        } else if (type == "Task") {
            r[field::TaskFunction] = i % 8 == 2 ? "RunCPLA" : "SendKey";
            r[field::TaskArgument] = "Display Properties";
            r[field::TargetWindow] = "Editor";
            r[field::Keystrokes] = "^a^c,{F5};";
        } else {
            std::string list = "<ML>";
            for (std::size_t k = 1; k <= 10; ++k)
                list += std::to_string((i + k * 97) % kRows) + "\xC2\xA4";
            r[field::Keystrokes] = list;
        }
    }
    return rows;
}

// Everything exists: only the rules of the check are timed.
class EverythingExists final : public RecordFacts {
  public:
    PathState program(std::string_view) override { return PathState::Usable; }
    PathState document(std::string_view, std::string_view) override { return PathState::Usable; }
    PathState file(const std::string&) override { return PathState::Usable; }
    bool directoryExists(const std::string&) override { return true; }
    bool conditionFileListed(const std::string&, const std::string&) override { return true; }
    PanelState settingsPanel(std::string_view) override { return PanelState::Available; }
};

void BM_CheckTableRulesAlone(benchmark::State& st) {
    Files files;
    EventTable table;
    table.replaceAll(recordsNaming(files));
    EverythingExists facts;
    for (auto _ : st) benchmark::DoNotOptimize(checkTable(table, facts, kToday));
}
BENCHMARK(BM_CheckTableRulesAlone)->Unit(benchmark::kMillisecond);

void BM_CheckTableWithTheSystemsLookUps(benchmark::State& st) {
    Files files;
    EventTable table;
    table.replaceAll(recordsNaming(files));
    SystemRecordFacts facts;
    std::size_t findings = 0;
    for (auto _ : st) {
        std::vector<Finding> result = checkTable(table, facts, kToday);
        findings = result.size();
        benchmark::DoNotOptimize(result);
    }
    st.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckTableWithTheSystemsLookUps)->Unit(benchmark::kMillisecond);

// 10,000 records in the same second on 10,000 different days: each is
// compared with every lower row and none of them hides another, the
// slowest case of the hidden-row search.
void BM_CheckTableAllInOneSecond(benchmark::State& st) {
    std::vector<EventRecord> rows;
    for (int i = 0; i < kRows; ++i) {
        EventRecord r{};
        r[field::Type] = "Alarm";
        r[field::Enabled] = "On";
        r[field::ScheduleMode] = "By Date";
        const CivilDate date = civilDateOf(kToday + i);
        char text[32];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d*-01001", date.month, date.day, date.year);
        r[field::DateCode] = text;
        r[field::Hour] = "09";
        r[field::Minute] = "00";
        r[field::Second] = "00";
        rows.push_back(std::move(r));
    }
    EventTable table;
    table.replaceAll(std::move(rows));
    EverythingExists facts;
    for (auto _ : st) benchmark::DoNotOptimize(checkTable(table, facts, kToday));
}
BENCHMARK(BM_CheckTableAllInOneSecond)->Unit(benchmark::kMillisecond);

// "zelvaret --check FILE" as the program runs it, without the process start:
// the settings and data file read from disk, the check, the printed lines.
void BM_DataFileCheckCommand(benchmark::State& st) {
    Files files;
    const std::string path = files.dir() + "Check.dat";
    std::ofstream(path, std::ios::binary) << formatDataFile(recordsNaming(files));
    SystemRecordFacts facts;
    int code = 0;
    for (auto _ : st) {
        std::ostringstream out, err;
        code = runDataFileCheck({"--check", path}, files.dir(), facts, kToday, out, err);
        benchmark::DoNotOptimize(out);
    }
    st.counters["exit_code"] = code;
}
BENCHMARK(BM_DataFileCheckCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelvaret

BENCHMARK_MAIN();
