#pragma once

#include <cstdint>

namespace zelvaret {

// Calendar arithmetic on proleptic Gregorian dates as day numbers (days since
// 1970-01-01), so that dates compare and subtract as integers. After
// H. Hinnant's days_from_civil and civil_from_days.

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

inline std::int64_t dayNumber(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

inline CivilDate civilDateOf(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// 1 Sunday .. 7 Saturday; 1970-01-01 was a Thursday.
inline int weekdayOf(std::int64_t days) {
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

inline int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

inline bool isRealDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// The date k months after year-month, with the given day of month; a day
// beyond the end of that month carries into the next month (January 31 plus
// one month is March 3, or March 2 in a leap year).
inline std::int64_t addMonthsCarrying(int year, int month, int day, int k) {
    const std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + k;
    const int y = static_cast<int>(index / 12);
    const int m = static_cast<int>(index % 12) + 1;
    return dayNumber(y, m, 1) + (day - 1);
}

}  // namespace zelvaret
