#pragma once

namespace zelvaret {

// Calendar arithmetic on proleptic Gregorian dates, as day numbers (days since
// 1970-01-01), so that dates compare and subtract as integers.
long dayNumber(int year, int month, int day);
bool isRealDate(int year, int month, int day);
int daysInMonth(int year, int month);
// The date k months after year-month, with the given day of month; a day
// beyond the end of that month carries into the next month (January 31 plus
// one month is March 3, or March 2 in a leap year).
long addMonthsCarrying(int year, int month, int day, int k);

}  // namespace zelvaret
