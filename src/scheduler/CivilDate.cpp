/*
 * Maps calendar dates to consecutive day counts and tells which dates exist.
 */
#include "scheduler/CivilDate.h"

namespace zelvaret {

long dayNumber(int year, int month, int day) {
    // H. Hinnant's days_from_civil.
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    // Counting months from March puts the leap day last in the year: March 1 gives 0, January 1
    // gives (153 * 10 + 2) / 5 = 306.
    const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

bool isRealDate(int year, int month, int day) {
    // The month is tested first because daysInMonth() indexes its table with it.
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

long addMonthsCarrying(int year, int month, int day, int k) {
    // November 2026 plus 3 gives 24325, which splits into 2027 and month 2.
    const long index = static_cast<long>(year) * 12 + (month - 1) + k;
    const int y = static_cast<int>(index / 12);
    const int m = static_cast<int>(index % 12) + 1;
    return dayNumber(y, m, 1) + (day - 1);
}

}  // namespace zelvaret
