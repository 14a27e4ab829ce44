#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/EventRecord.h"

namespace zelvaret::bench {

// A large, mixed schedule: types in turn, two in five by date, one in three
// with 99 repetitions (minutes or hours by day; minutes, hours, days, weeks or
// months by date), times spread over the day.
inline std::vector<EventRecord> mixedRecords(int count, unsigned seed = 42) {
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char* kTypes[] = {"Event", "Alarm", "Task", "Multi"};
    std::vector<EventRecord> rows;
    rows.reserve(static_cast<std::size_t>(count));
    char text[64];
    for (int i = 0; i < count; ++i) {
        EventRecord r{};
        r[field::Description] = "Record " + std::to_string(i);
        r[field::Type] = kTypes[i % 4];
        r[field::Enabled] = i % 10 == 9 ? "Off" : "On";
        std::snprintf(text, sizeof text, "%02d", uniform(0, 23));
        r[field::Hour] = text;
        std::snprintf(text, sizeof text, "%02d", uniform(0, 59));
        r[field::Minute] = text;
        std::snprintf(text, sizeof text, "%02d", uniform(0, 59));
        r[field::Second] = text;
        const bool repeats = i % 3 == 0;
        const bool byDate = i % 5 >= 3;
        r[field::ScheduleMode] = byDate ? "By Date" : "By Day";
        const int unit = byDate ? uniform(0, 4) : uniform(0, 1);
        std::snprintf(text, sizeof text, "%d*%c%02d%d%02d", uniform(0, 8), repeats ? '+' : '-',
                      repeats ? 99 : 1, unit, uniform(1, unit == 0 ? 15 : 2));
        r[field::DayCode] = text;
        std::snprintf(text, sizeof text, "%02d-%02d-2026*%c%02d%d%02d", uniform(1, 12),
                      uniform(1, 28), repeats ? '+' : '-', repeats ? 99 : 1, unit,
                      uniform(1, unit == 0 ? 15 : 2));
        r[field::DateCode] = text;
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace zelvaret::bench
