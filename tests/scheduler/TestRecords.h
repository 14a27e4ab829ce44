#pragma once

#include <string>

#include "core/EventRecord.h"

namespace zelvaret::test {

// An enabled "By Day" record: day code digit plus a repetition part.
inline EventRecord byDay(std::string dayCode, std::string hour, std::string minute,
                         std::string second, std::string type = "Event") {
    EventRecord r{};
    r[field::Description] = "record";
    r[field::DayCode] = std::move(dayCode);
    r[field::Hour] = std::move(hour);
    r[field::Minute] = std::move(minute);
    r[field::Second] = std::move(second);
    r[field::Enabled] = "On";
    r[field::Type] = std::move(type);
    r[field::ScheduleMode] = "By Day";
    r[field::DateCode] = "03-30-1967*-01001";
    return r;
}

// An enabled "By Date" record: start date and repetition part in field 25.
inline EventRecord byDate(std::string dateCode, std::string hour, std::string minute,
                          std::string second, std::string type = "Event") {
    EventRecord r =
        byDay("9*-01001", std::move(hour), std::move(minute), std::move(second), std::move(type));
    r[field::ScheduleMode] = "By Date";
    r[field::DateCode] = std::move(dateCode);
    return r;
}

inline EventRecord with(EventRecord r, int index, std::string value) {
    r[static_cast<std::size_t>(index)] = std::move(value);
    return r;
}

}  // namespace zelvaret::test
