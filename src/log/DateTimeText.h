#pragma once

#include <locale.h>

#include <clocale>
#include <string>

#include "platform/LocalDateTime.h"

namespace zelvaret {

// The user's date and time formats (the LC_TIME category of the C library),
// for the short date and the time as the system writes them. Built once for a
// locale name: "" is the user's environment (LC_ALL, LC_TIME, LANG), "C" the
// fixed POSIX forms. A name the system does not have falls back to "C".
class DateTimeText {
  public:
    explicit DateTimeText(const std::string& localeName = "");
    ~DateTimeText();
    DateTimeText(const DateTimeText&) = delete;
    DateTimeText& operator=(const DateTimeText&) = delete;

    // True when the requested locale was available (false: using "C").
    bool usingRequestedLocale() const { return requested_; }

    // The short date (strftime "%x"), e.g. "12/24/1999" for en_US.
    std::string shortDate(int year, int month, int day) const;
    std::string shortDate(const LocalDateTime& t) const {
        return shortDate(t.year, t.month, t.day);
    }
    // The strftime pattern of the short date ("%m/%d/%Y" for en_US), for
    // reading dates typed in it (readShortDate).
    std::string shortDatePattern() const;
    // The time as the system writes it (strftime "%X"), e.g. "02:03:07 PM".
    std::string systemTime(const LocalDateTime& t) const;
    // The full weekday name ("%A"), e.g. "Saturday".
    std::string weekdayName(const LocalDateTime& t) const;
    // Always "hh:mm:ss", two digits each, 24-hour clock.
    static std::string hhmmss(int hour, int minute, int second);
    static std::string hhmmss(const LocalDateTime& t) { return hhmmss(t.hour, t.minute, t.second); }

  private:
    std::string format(const char* pattern, const LocalDateTime& t) const;

    locale_t locale_ = static_cast<locale_t>(nullptr);
    bool requested_ = false;
};

}  // namespace zelvaret
