#pragma once

namespace zelvaret {

// A local calendar date and time of day, as the clock reads it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 5;  // 1 Sunday .. 7 Saturday

    int secondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
    double exactSecondsSinceMidnight() const {
        return secondsSinceMidnight() + millisecond / 1000.0;
    }
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace zelvaret
