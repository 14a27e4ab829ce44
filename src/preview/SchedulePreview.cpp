/*
 * Replays the scheduler over a span of virtual time and prints one line per dispatch. The
 * arguments are checked first, then settings and data are loaded, and only then does the host
 * switch to its running mode. Desktop, due check, tick and driver share one SimulatedTime, so a
 * wait in one of them moves the clock for the others. Alarms and runners end in the same print
 * function, which stamps its line with that clock.
 */
#include "preview/SchedulePreview.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/AppState.h"
#include "core/QuietLoad.h"
#include "platform/CivilDate.h"
#include "platform/SimulatedTime.h"
#include "preview/PreviewDesktop.h"
#include "scheduler/DueCheck.h"
#include "scheduler/ScheduleIndex.h"
#include "scheduler/SchedulerTick.h"
#include "scheduler/TickDriver.h"

namespace zelvaret {

namespace {

constexpr std::string_view kUsage =
    "usage: zelvaret --simulate FROM TO [FILE]\n"
    "  FROM, TO  local times \"YYYY-MM-DD hh:mm:ss\" (quote each), FROM before TO\n"
    "  FILE      an event data file (default: the current one of the settings)\n"
    "Prints every record the scheduler would carry out from FROM to TO.\n";

// Reads exactly length decimal digits starting at from. On false, value may hold a partly built
// number, so it counts only when the result is true.
bool digits(std::string_view text, std::size_t from, std::size_t length, int& value) {
    if (text.size() < from + length) return false;
    value = 0;
    for (std::size_t i = from; i < from + length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD hh:mm:ss" (a "T" may stand for the space).
std::optional<LocalDateTime> parseMoment(std::string_view text) {
    LocalDateTime t;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
        (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!digits(text, 0, 4, t.year) || !digits(text, 5, 2, t.month) || !digits(text, 8, 2, t.day) ||
        !digits(text, 11, 2, t.hour) || !digits(text, 14, 2, t.minute) ||
        !digits(text, 17, 2, t.second))
        return std::nullopt;
    // Digits alone would let 2026-02-30 or 24:00:00 through, so the ranges are checked here; a
    // second of 60 is refused too.
    if (t.year < 1 || !isRealDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    return t;
}

std::string formatMoment(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// Loading answers every question No and records what it was told; during the
// run every confirmation is Yes and an alarm is a dispatch.
class PreviewHost final : public QuietHost {
  public:
    using Dispatch = std::function<void(int row)>;

    // False while loading, so that questions reach QuietHost; set to true just before the replay,
    // when askYesNo() answers without it.
    bool running = false;
    Dispatch onAlarm;

    bool askYesNo(std::string_view title, std::string_view text, DefaultButton button) override {
        return running || QuietHost::askYesNo(title, text, button);
    }
    // An alarm raised before onAlarm is set is dropped.
    void showAlarm(int row) override {
        if (onAlarm) onAlarm(row);
    }
};

// Runs take no time: each only prints its line.
class PreviewRunners final : public RecordRunners {
  public:
    // The row is not passed to the run methods: they read runRow at the moment of the call, so it
    // must already name the dispatched record. The state is held by reference and must outlive the
    // runners.
    PreviewRunners(const AppState& state, std::function<void(int row)> print)
        : state_(state), print_(std::move(print)) {}
    void runEvent() override { print_(state_.runRow); }
    void runTask() override { print_(state_.runRow); }
    void runMulti() override { print_(state_.runRow); }

  private:
    const AppState& state_;
    std::function<void(int row)> print_;
};

// Nothing is ever queued: runs start no programs.
class EmptyQueue final : public QueueService {
  public:
    void serviceQueue() override {}
};

}  // namespace

int runSchedulePreview(const std::vector<std::string>& args, const std::string& appDir,
                       std::ostream& out, std::ostream& err, const std::string& settingsDir) {
    std::vector<std::string> rest = args;
    if (!rest.empty() && rest.front() == "--simulate") rest.erase(rest.begin());
    if (rest.size() < 2 || rest.size() > 3) {
        err << kUsage;
        return 2;
    }
    const std::optional<LocalDateTime> from = parseMoment(rest[0]);
    const std::optional<LocalDateTime> to = parseMoment(rest[1]);
    if (!from || !to) {
        err << "zelvaret: FROM and TO must be \"YYYY-MM-DD hh:mm:ss\"\n" << kUsage;
        return 2;
    }
    // In milliseconds: 09:00:00 to 09:01:00 gives 60000. Equal times give 0, which is accepted and
    // still replays that one second.
    const std::int64_t span =
        SimulatedTime::toEpochMilliseconds(*to) - SimulatedTime::toEpochMilliseconds(*from);
    if (span < 0) {
        err << "zelvaret: TO lies before FROM\n" << kUsage;
        return 2;
    }

    AppState state;
    state.appDir = appDir;
    // An empty appDir stays empty here; adding the slash would turn it into the root directory.
    if (!state.appDir.empty() && state.appDir.back() != '/') state.appDir += '/';
    state.settingsDir = settingsDir;
    PreviewHost host;
    const std::optional<std::string> file =
        rest.size() == 3 ? std::optional(rest[2]) : std::nullopt;
    // This has to come before running is set, or the questions asked while loading would be
    // answered Yes. A failed load returns before anything is printed to out.
    if (quietLoad(state, host, file, err) != QuietLoadResult::Read) return 1;

    SimulatedTime time(*from);
    PreviewDesktop desktop(time);
    // Captures by reference, so time.now() is the virtual moment of the dispatch. A row outside
    // the table prints nothing.
    auto print = [&](int row) {
        if (!state.table.validRow(row)) return;
        out << formatMoment(time.now()) << "  #" << row << "  "
            << state.table.field(row, field::Type) << "  "
            << state.table.field(row, field::Description) << '\n';
    };
    host.running = true;
    host.onAlarm = print;
    PreviewRunners runners(state, print);
    EmptyQueue queue;
    ScheduleIndex index(state.table);
    DueCheck dueCheck({state, time, time, desktop, host, runners, index});
    SchedulerTick tick(state, time, time, desktop, dueCheck, queue, nullptr);
    TickDriver driver(
        time, time, [&state] { return state.settings.checkFreq; }, [&tick] { tick.tick(); });
    driver.start();
    // The span ends at the first millisecond of TO's second; 999 more reach its last one without
    // entering the next. For a span of 60000 the clock runs 60999.
    time.runFor(span + 999);  // every tick of TO's second
    driver.stop();
    out.flush();
    return 0;
}

}  // namespace zelvaret
