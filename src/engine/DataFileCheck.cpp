/*
 * Checks an event data file from the command line: the arguments are sorted out, the table is
 * loaded into a state of its own, and the findings are printed one per line. The exit code tells a
 * script whether the file was read and whether something was found.
 */
#include "engine/DataFileCheck.h"

#include <optional>
#include <ostream>
#include <string_view>

#include "core/AppState.h"
#include "core/QuietLoad.h"
#include "engine/TableCheck.h"

namespace zelvaret {

namespace {

constexpr std::string_view kUsage =
    "usage: zelvaret --check [FILE]\n"
    "  FILE  an event data file (default: the current one of the settings)\n"
    "Prints one line for each thing a switched-on record cannot do.\n";

}  // namespace

int runDataFileCheck(const std::vector<std::string>& args, const std::string& appDir,
                     RecordFacts& facts, std::int64_t today, std::ostream& out, std::ostream& err,
                     const std::string& settingsDir) {
    std::vector<std::string> rest = args;
    if (!rest.empty() && rest.front() == "--check") rest.erase(rest.begin());
    // After one leading "--check" at most one argument may remain, and it must be a file name; a
    // second "--check" gets the usage text.
    if (rest.size() > 1 || (rest.size() == 1 && (rest[0].empty() || rest[0].starts_with("-")))) {
        err << kUsage;
        return 2;
    }

    AppState state;
    state.appDir = appDir;
    if (!state.appDir.empty() && state.appDir.back() != '/') state.appDir += '/';
    state.settingsDir = settingsDir;
    QuietHost host;
    const std::optional<std::string> file = rest.empty() ? std::nullopt : std::optional(rest[0]);
    // Ending with 2 here keeps an unreadable file apart from exit code 1, which means findings.
    if (quietLoad(state, host, file, err) != QuietLoadResult::Read) return 2;

    const std::vector<Finding> findings = checkTable(state.table, facts, today);
    for (const Finding& finding : findings) out << findingLine(state.table, finding) << '\n';
    out.flush();
    return findings.empty() ? 0 : 1;
}

}  // namespace zelvaret
