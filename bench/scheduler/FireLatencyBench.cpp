// Fire latency on the real clock: how long after the start of its second a
// due record is dispatched, through the program's own timer path (QtTimers,
// QtEventPump, TickDriver, SchedulerTick, DueCheck). A record falls due every
// other second (a dispatch is followed by the one-second wait); the first
// phase runs on an idle machine, the second with a busy loop on every core.
// Each phase reports p50, p99 and the maximum of the dispatch latency, and
// the missed seconds: records whose second came within the phase and passed
// without a dispatch. A phase of 1,210 seconds gives 600 samples or more.
//
// QtTimers asks for the least timer slack for the tick's thread; with
// --default-slack the thread goes back to the kernel's default (50 us) to
// compare.
//
// usage: zelvaret_fire_latency_bench [--default-slack] [SECONDS_PER_PHASE (default 1210)]
//                                    [CHECKFREQ (default 250)]

#include <QCoreApplication>
#include <QTimer>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "SilentHost.h"
#include "core/AppState.h"
#include "core/Host.h"
#include "platform/SimulatedTime.h"
#include "platform/posix/RealClock.h"
#include "platform/sim/SimulatedDesktop.h"
#include "scheduler/DueCheck.h"
#include "scheduler/ScheduleIndex.h"
#include "scheduler/SchedulerTick.h"
#include "scheduler/TickDriver.h"
#include "ui/QtEventPump.h"
#include "ui/QtTimers.h"

namespace zelvaret {
namespace {

// Milliseconds since the start of the current wall-clock second.
double millisecondsIntoSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_nsec) / 1e6;
}

// Wall-clock seconds since the epoch, with the fraction.
double epochSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

using bench::SilentHost;

struct Samples {
    std::vector<double> dispatch;  // ms after the start of the record's second
    std::vector<double> firstTick;
    std::set<int> rows;  // the rows dispatched
    double from = 0;     // the phase, in epoch seconds
    double to = 0;
};

// Row k falls due at firstDue + 2 k (epoch seconds).
class MeasuringRunners final : public RecordRunners {
  public:
    MeasuringRunners(Samples*& current, const AppState& state, double firstDue)
        : current_(current), state_(state), firstDue_(firstDue) {}
    void runEvent() override {
        if (!current_) return;
        const int row = state_.runRow;
        current_->rows.insert(row);
        current_->dispatch.push_back((epochSeconds() - (firstDue_ + 2.0 * row)) * 1000.0);
    }
    void runTask() override {}
    void runMulti() override {}

  private:
    Samples*& current_;
    const AppState& state_;
    double firstDue_;
};

// The rows whose whole second lay inside the phase and that never ran.
int missedSeconds(const Samples& s, double firstDue, int rowCount) {
    int missed = 0;
    for (int row = 0; row < rowCount; ++row) {
        const double due = firstDue + 2.0 * row;
        if (due >= s.from && due + 1.0 <= s.to && !s.rows.count(row)) ++missed;
    }
    return missed;
}

class NoQueue final : public QueueService {
  public:
    void serviceQueue() override {}
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size()) + 0.999999);
    i = std::clamp<std::size_t>(i, 1, v.size()) - 1;
    return v[i];
}

void report(const char* phase, const Samples& s, int missed) {
    std::printf(
        "%-5s dispatch: n=%zu missed=%d p50=%.2f ms p99=%.2f ms max=%.2f ms | first tick of a "
        "second: n=%zu p50=%.2f ms p99=%.2f ms\n",
        phase, s.dispatch.size(), missed, percentile(s.dispatch, 0.50),
        percentile(s.dispatch, 0.99), percentile(s.dispatch, 1.0), s.firstTick.size(),
        percentile(s.firstTick, 0.50), percentile(s.firstTick, 0.99));
    std::fflush(stdout);
}

}  // namespace
}  // namespace zelvaret

int main(int argc, char** argv) {
    using namespace zelvaret;
    QCoreApplication app(argc, argv);
    bool defaultSlack = false;
    std::vector<const char*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--default-slack") == 0)
            defaultSlack = true;
        else
            numbers.push_back(argv[i]);
    }
    const int seconds = numbers.size() > 0 ? std::max(10, std::atoi(numbers[0])) : 1210;
    const int checkFreq = numbers.size() > 1 ? std::atoi(numbers[1]) : 250;

    RealClock clock;
    QtTimers timers;
    // 0 puts the thread back to its default slack.
    if (defaultSlack) ::prctl(PR_SET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    const long slack = ::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    QtEventPump pump;
    SimulatedTime pointerTime;
    SimulatedDesktop pointer(pointerTime);  // the nudge must not move the real pointer
    pointer.setPointerConfinement({0, 0, 1920, 1080});
    AppState state;
    state.settings.checkFreq = checkFreq;

    // Records every other second from three seconds from now, through both phases.
    // The local time and the epoch second of one moment.
    LocalDateTime start;
    long long startSecond = 0;
    do {
        startSecond = static_cast<long long>(epochSeconds());
        start = clock.now();
    } while (static_cast<long long>(epochSeconds()) != startSecond);
    const double firstDue = static_cast<double>(startSecond) + 3.0;
    std::vector<EventRecord> rows;
    for (int k = 0; k < seconds + 2; ++k) {
        const int t = (start.secondsSinceMidnight() + 3 + 2 * k) % 86400;
        EventRecord r{};
        r[field::Description] = "tick " + std::to_string(k);
        r[field::Type] = "Event";
        r[field::Enabled] = "On";
        r[field::ScheduleMode] = "By Day";
        r[field::DayCode] = "7*-01001";
        char text[8];
        std::snprintf(text, sizeof text, "%02d", t / 3600);
        r[field::Hour] = text;
        std::snprintf(text, sizeof text, "%02d", t / 60 % 60);
        r[field::Minute] = text;
        std::snprintf(text, sizeof text, "%02d", t % 60);
        r[field::Second] = text;
        rows.push_back(r);
    }
    state.table.replaceAll(rows);

    Samples idle, busy;
    Samples* current = nullptr;
    SilentHost host;
    MeasuringRunners runners(current, state, firstDue);
    NoQueue queue;
    ScheduleIndex index(state.table);
    DueCheck dueCheck({state, clock, pump, pointer, host, runners, index});
    SchedulerTick tick(state, clock, pump, pointer, dueCheck, queue, nullptr);
    int lastSecond = -1;
    TickDriver driver(
        timers, clock, [&] { return state.settings.checkFreq; },
        [&] {
            const LocalDateTime now = clock.now();
            if (now.secondsSinceMidnight() != lastSecond && current)
                current->firstTick.push_back(millisecondsIntoSecond());
            lastSecond = now.secondsSinceMidnight();
            tick.tick();
        });

    std::printf("fire latency: %d s per phase, CheckFreq %d ms, %u cores, timer slack %ld ns\n",
                seconds, checkFreq, std::thread::hardware_concurrency(), slack);
    std::fflush(stdout);
    driver.start();

    // Phase 1: idle.
    QTimer::singleShot(2500, [&] {
        idle.from = epochSeconds();
        current = &idle;
    });
    QTimer::singleShot(2500 + seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    idle.to = epochSeconds();
    report("idle", idle, missedSeconds(idle, firstDue, static_cast<int>(rows.size())));

    // Phase 2: a busy loop on every core.
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        spinners.emplace_back([&stop] {
            volatile unsigned x = 1;
            while (!stop.load(std::memory_order_relaxed)) x = x * 1664525u + 1013904223u;
        });
    busy.from = epochSeconds();
    current = &busy;
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    busy.to = epochSeconds();
    stop = true;
    for (auto& t : spinners) t.join();
    driver.stop();
    report("busy", busy, missedSeconds(busy, firstDue, static_cast<int>(rows.size())));
    return 0;
}
