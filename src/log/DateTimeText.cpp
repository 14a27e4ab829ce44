/*
 * Formats dates and times through a C library locale object that lives as long as the instance,
 * without touching the process-wide locale. The short date, the system time and the weekday name
 * go through format(), which converts to std::tm, calls strftime and returns UTF-8. hhmmss() uses
 * no locale.
 */
#include "log/DateTimeText.h"

#include <langinfo.h>

#include <array>
#include <cstdio>
#include <ctime>

#include "core/TextCodec.h"
#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

std::tm toTm(const LocalDateTime& t) {
    // strftime does not work out missing fields, so the weekday (0 for Sunday) and the day of the
    // year (0 for 1 January) are computed here; "%A" reads the weekday. Years count from 1900 and
    // months from 0: December 1999 becomes 99 and 11.
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    const std::int64_t days = dayNumber(t.year, t.month, t.day);
    tm.tm_wday = weekdayOf(days) - 1;
    tm.tm_yday = static_cast<int>(days - dayNumber(t.year, 1, 1));
    tm.tm_isdst = -1;
    return tm;
}

}  // namespace

DateTimeText::DateTimeText(const std::string& localeName) {
    locale_ = newlocale(LC_TIME_MASK, localeName.c_str(), static_cast<locale_t>(nullptr));
    // Taken before the fallback below overwrites locale_, or the "C" locale would pass for the
    // requested one.
    requested_ = locale_ != static_cast<locale_t>(nullptr);
    if (!requested_) locale_ = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
}

DateTimeText::~DateTimeText() {
    // The instance owns the locale object, and freelocale must not be given a null one.
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
}

std::string DateTimeText::format(const char* pattern, const LocalDateTime& t) const {
    const std::tm tm = toTm(t);
    std::array<char, 128> buffer{};
    std::size_t length = 0;
    if (locale_ != static_cast<locale_t>(nullptr))
        length = strftime_l(buffer.data(), buffer.size(), pattern, &tm, locale_);
    else
        length = std::strftime(buffer.data(), buffer.size(), pattern, &tm);
    // A result that does not fit the buffer gives length 0 and so an empty text; the buffer's
    // contents are unspecified then.
    std::string text(buffer.data(), length);
    // A locale in an 8-bit character set (de_DE, fr_FR without .UTF-8) writes
    // its names in it: bring them into the program's UTF-8.
    if (!isValidUtf8(text)) text = decodeWindows1252(text);
    return text;
}

std::string DateTimeText::shortDate(int year, int month, int day) const {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return format("%x", t);
}

std::string DateTimeText::shortDatePattern() const {
    if (locale_ == static_cast<locale_t>(nullptr)) return "%m/%d/%y";
    // D_FMT is the pattern that "%x" expands to, so dates are read in the order in which
    // shortDate() writes them.
    const char* pattern = nl_langinfo_l(D_FMT, locale_);
    return pattern != nullptr && *pattern != '\0' ? pattern : "%m/%d/%y";
}

std::string DateTimeText::weekdayName(const LocalDateTime& t) const {
    return format("%A", t);
}

std::string DateTimeText::systemTime(const LocalDateTime& t) const {
    return format("%X", t);
}

std::string DateTimeText::hhmmss(int hour, int minute, int second) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d:%02d", hour, minute, second);
    return buffer.data();
}

}  // namespace zelvaret
