// Fire latency on the real clock: how long after the start of its second a
// due record is dispatched, through the program's own timer path (QtTimers,
// QtEventPump, TickDriver, SchedulerTick, DueCheck). A record falls due every
// other second (a dispatch is followed by the one-second wait); the first
// phase runs on an idle machine, the second with a busy loop on every core.
//
// usage: zelvaret_fire_latency_bench [SECONDS_PER_PHASE (default 200)] [CHECKFREQ (default 250)]

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

using bench::SilentHost;

struct Samples {
    std::vector<double> dispatch;
    std::vector<double> firstTick;
};

class MeasuringRunners final : public RecordRunners {
  public:
    explicit MeasuringRunners(Samples*& current) : current_(current) {}
    void runEvent() override {
        if (current_) current_->dispatch.push_back(millisecondsIntoSecond());
    }
    void runTask() override {}
    void runMulti() override {}

  private:
    Samples*& current_;
};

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

void report(const char* phase, const Samples& s) {
    std::printf(
        "%-5s dispatch: n=%zu p50=%.2f ms p99=%.2f ms max=%.2f ms | first tick of a "
        "second: n=%zu p50=%.2f ms p99=%.2f ms\n",
        phase, s.dispatch.size(), percentile(s.dispatch, 0.50), percentile(s.dispatch, 0.99),
        percentile(s.dispatch, 1.0), s.firstTick.size(), percentile(s.firstTick, 0.50),
        percentile(s.firstTick, 0.99));
    std::fflush(stdout);
}

}  // namespace
}  // namespace zelvaret

int main(int argc, char** argv) {
    using namespace zelvaret;
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int checkFreq = argc > 2 ? std::atoi(argv[2]) : 250;

    RealClock clock;
    QtTimers timers;
    QtEventPump pump;
    SimulatedTime pointerTime;
    SimulatedDesktop pointer(pointerTime);  // the nudge must not move the real pointer
    pointer.setPointerConfinement({0, 0, 1920, 1080});
    AppState state;
    state.settings.checkFreq = checkFreq;

    // Records every other second from three seconds from now, through both phases.
    const LocalDateTime start = clock.now();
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
    MeasuringRunners runners(current);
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

    std::printf("fire latency: %d s per phase, CheckFreq %d ms, %u cores\n", seconds, checkFreq,
                std::thread::hardware_concurrency());
    std::fflush(stdout);
    driver.start();

    // Phase 1: idle.
    QTimer::singleShot(2500, [&] { current = &idle; });
    QTimer::singleShot(2500 + seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    report("idle", idle);

    // Phase 2: a busy loop on every core.
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        spinners.emplace_back([&stop] {
            volatile unsigned x = 1;
            while (!stop.load(std::memory_order_relaxed)) x = x * 1664525u + 1013904223u;
        });
    current = &busy;
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    stop = true;
    for (auto& t : spinners) t.join();
    driver.stop();
    report("busy", busy);
    return 0;
}
