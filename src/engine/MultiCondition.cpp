/*
 * Evaluates the two conditions of a Multi record. Each evaluator picks its test by the code text
 * in one field and takes the operands from further fields, whose names do not tell their use here.
 * Both rely on the same window searches, file lookup and amount readings, but their code tables
 * differ: disk space is 5 in evaluateRunIf and 6 in evaluateCancelIf. An amount equal to the bound
 * satisfies the run condition but not the cancel condition. A window or file left unspecified
 * makes neither hold.
 */
#include "engine/MultiCondition.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/NumberText.h"
#include "core/PathText.h"
#include "core/TextCodec.h"
#include "engine/TextFileSearch.h"

namespace zelvaret {

namespace {

// Amounts compare in millions of bytes, not in 2^20.
constexpr double kBytesPerMegabyte = 1000000.0;

const std::string& at(const EventRecord& record, int number) {
    return record[static_cast<std::size_t>(number)];
}

// The listed entry of dir + name whose name equals the path's last part,
// ignoring case; empty when there is none.
std::filesystem::path listedEntry(const std::string& dir, const std::string& name) {
    const std::string path = dir + name;
    const std::size_t cut = path.rfind(kDirSeparator);
    const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    const std::string leaf = cut == std::string::npos ? path : path.substr(cut + 1);
    // The strings are joined as they are, so a non-empty dir must end with the separator. With "/"
    // as separator, "logs/" and "a.txt" give the leaf "a.txt", but "logs" and "a.txt" give
    // "logsa.txt", which differs from the name and is refused. A name that itself contains a
    // separator is refused in the same way.
    if (leaf.empty() || upperCaseForCompare(leaf) != upperCaseForCompare(name)) return {};
    const std::string wanted = upperCaseForCompare(leaf);
    std::error_code error;
    // With the error code, a folder that is missing or cannot be read ends the search with no
    // entry instead of throwing.
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        // An entry whose kind cannot be read is not skipped and is judged by its name alone. Where
        // names differ only in case, the first one listed wins, and the listing order is not
        // fixed.
        if (it->is_directory(kindError)) continue;
        if (upperCaseForCompare(it->path().filename().string()) == wanted) return it->path();
    }
    return {};
}

// An amount the platform cannot give counts as 0, so it meets an upper bound of 0 or more and
// fails a positive lower bound.
float availableMegabytes(std::optional<std::uint64_t> bytes) {
    return static_cast<float>(static_cast<double>(bytes.value_or(0)) / kBytesPerMegabyte);
}

long long freeDiskMegabytes(ConditionWorld world) {
    auto bytes = world.platform.freeDiskSpace(world.state.appDir);
    if (!bytes) return 0;
    // Rounded to whole millions, halves upwards: 2,499,999 bytes give 2 and 2,500,000 give 3. The
    // memory amounts keep their fraction.
    return std::llround(static_cast<double>(*bytes) / kBytesPerMegabyte);
}

std::string twoDecimals(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

std::string trueFalse(bool value) {
    return value ? "True" : "False";
}
std::string runningOrExiting(bool holds) {
    return holds ? ", running " : ", exiting ";
}

RunIfResult windowRunIf(const EventRecord& multi, ConditionWorld world) {
    const std::string& title = at(multi, field::CloseWindowTitle);
    if (conditionOperandUnspecified(title)) return {false, "window unspecified, exiting "};
    bool found = world.platform.findWindowByTitle(title) != kNoWindow ||
                 world.platform.findWindowByTitlePart(title) != kNoWindow;
    return {found, "window (" + title + (found ? ") found, running " : ") not found, exiting ")};
}

RunIfResult fileRunIf(const EventRecord& multi, bool searchText) {
    const std::string& name = at(multi, field::ReloadFile);
    const std::string& dir = at(multi, field::ReloadDir);
    // Tested on the joined text, so a directory that is only a separator, with an empty name, also
    // counts as unspecified.
    if (conditionOperandUnspecified(dir + name)) return {false, "file unspecified, exiting "};
    if (!fileListed(dir, name)) return {false, "file (" + name + ") not found, exiting "};
    if (!searchText) return {true, "file (" + name + ") found, running"};
    const std::string& text = at(multi, field::ProgramDir);
    bool found = fileContains(dir, name, text);
    return {found, "text (" + text + (found ? ") found in file (" : ") not found in file (") +
                       name + (found ? "), running" : "), exiting")};
}

// Takes code 3 for physical memory, 4 for virtual memory and 5 for disk space. Rounding matters at
// the bound: with 500 wanted as a minimum, 499,600,000 free bytes hold for the disk, which rounds
// to 500, but not for memory, which stays at 499.6.
RunIfResult amountRunIf(const EventRecord& multi, ConditionWorld world, int code) {
    const int wanted = leadingInteger(at(multi, field::KeyDelay));
    const bool atMost = at(multi, field::AlarmText) == "1";
    const std::string bound = atMost ? "<= " : ">= ";
    const std::string n = std::to_string(wanted);
    if (code == 5) {
        long long free = freeDiskMegabytes(world);
        bool holds = atMost ? free <= wanted : free >= wanted;
        return {holds, "disk free space " + bound + n + "Meg " + trueFalse(holds) + " (" +
                           std::to_string(free) + "Meg)" + runningOrExiting(holds)};
    }
    const bool physical = code == 3;
    float available = availableMegabytes(physical ? world.platform.freePhysicalMemory()
                                                  : world.platform.freeVirtualMemory());
    bool holds =
        atMost ? available <= static_cast<float>(wanted) : available >= static_cast<float>(wanted);
    std::string text = physical ? "physical memory " + bound + n + " MB " + trueFalse(holds) +
                                      " (" + twoDecimals(available) + " MB)"
                                : "Virual memory " + bound + n + " MB " + trueFalse(holds) + " (" +
                                      twoDecimals(available) + "MB)";
    return {holds, text + runningOrExiting(holds)};
}

}  // namespace

bool conditionOperandUnspecified(const std::string& text) {
    return text.empty() || text == std::string(1, kDirSeparator) || text == "\\";
}

bool fileListed(const std::string& dir, const std::string& name) {
    return !listedEntry(dir, name).empty();
}

bool fileContains(const std::string& dir, const std::string& name, const std::string& text) {
    std::filesystem::path path = listedEntry(dir, name);
    return !path.empty() && fileHasLineContaining(path, text);
}

RunIfResult evaluateRunIf(const EventRecord& multi, ConditionWorld world) {
    const std::string& code = at(multi, field::Style);
    if (code == "0") return windowRunIf(multi, world);
    if (code == "1") return fileRunIf(multi, false);
    if (code == "2") return fileRunIf(multi, true);
    // The whole text must match, so the subtraction sees a single digit from 3 to 5. Other codes,
    // such as "" or "03", fall through to a result without a log text.
    if (code == "3" || code == "4" || code == "5") return amountRunIf(multi, world, code[0] - '0');
    return {false, std::nullopt};
}

std::optional<std::string> evaluateCancelIf(const EventRecord& multi, ConditionWorld world) {
    const std::string& code = at(multi, field::TaskArgument);
    if (code == "0") {
        if (world.state.persistentError.empty()) return std::nullopt;
        return "(Event Error: " + world.state.persistentError + ")";
    }
    if (code == "1") {
        const std::string& title = at(multi, field::TargetWindow);
        if (conditionOperandUnspecified(title)) return std::nullopt;
        // The partial search runs only when the full title finds nothing; one hit from either is
        // enough to cancel.
        if (world.platform.findWindowByTitle(title) == kNoWindow &&
            world.platform.findWindowByTitlePart(title) == kNoWindow) {
            return std::nullopt;
        }
        return "(Window: " + title + ")";
    }
    if (code == "2" || code == "3") {
        const std::string& name = at(multi, field::WaveFile);
        const std::string& dir = at(multi, field::WaveDir);
        if (conditionOperandUnspecified(dir + name) || !fileListed(dir, name)) return std::nullopt;
        if (code == "2") return "(File: " + name + ")";
        const std::string& text = at(multi, field::ProgramFile);
        if (!fileContains(dir, name, text)) return std::nullopt;
        return "text (" + text + ") found in file (" + name + ")";
    }
    if (code == "4" || code == "5" || code == "6") {
        const int wanted = leadingInteger(at(multi, field::ReloadDelay));
        // Here "1" selects the lower bound, whereas in amountRunIf "1" selects the upper one. The
        // comparisons are strict: with 500 wanted and exactly 500 available, neither direction
        // cancels.
        const bool above = at(multi, field::ExitKeystrokes) == "1";
        const std::string sign = above ? "> " : "< ";
        const std::string n = std::to_string(wanted);
        if (code == "6") {
            long long free = freeDiskMegabytes(world);
            if (!(above ? free > wanted : free < wanted)) return std::nullopt;
            return "(Disk space " + sign + n + "Meg)";
        }
        const bool physical = code == "4";
        float available = availableMegabytes(physical ? world.platform.freePhysicalMemory()
                                                      : world.platform.freeVirtualMemory());
        float limit = static_cast<float>(wanted);
        if (!(above ? available > limit : available < limit)) return std::nullopt;
        return std::string(physical ? "(physical memory " : "(virtual memory ") + sign + n + " MB)";
    }
    return std::nullopt;
}

}  // namespace zelvaret
