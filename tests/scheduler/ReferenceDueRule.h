#pragma once

// A plain, text-based transcription of the due rule, written separately from
// Schedule so that the two can be checked against each other: it formats the
// scheduled and current times as "hh:mm:ss" texts, builds every candidate of a
// repetition one after the other, and does month arithmetic through timegm.

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/EventRecord.h"
#include "platform/LocalDateTime.h"

namespace zelvaret::test {

inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Whether the time fields are numbers at all: one or two digits each.
inline bool timeFieldsReadable(const EventRecord& r) {
    for (int f : {field::Hour, field::Minute, field::Second}) {
        const std::string& text = r[static_cast<std::size_t>(f)];
        if (!allDigits(text) || text.size() > 2) return false;
    }
    return true;
}

// "hh:mm:ss" of the time fields, or "" when they do not make a time.
inline std::string scheduledTimeText(const EventRecord& r) {
    const std::string& h = r[field::Hour];
    const std::string& m = r[field::Minute];
    const std::string& s = r[field::Second];
    if (!timeFieldsReadable(r)) return "";
    if (std::stoi(h) > 23 || std::stoi(m) > 59 || std::stoi(s) > 59) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", std::stoi(h), std::stoi(m), std::stoi(s));
    return text;
}

// The scheduled time of the repetition arithmetic: the whole-number values of
// the time fields, minutes and seconds beyond 59 carried into the next unit.
inline int scheduledSeconds(const EventRecord& r) {
    return std::stoi(r[field::Hour]) * 3600 + std::stoi(r[field::Minute]) * 60 +
           std::stoi(r[field::Second]);
}

inline std::string timeText(int secondsOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondsOfDay / 3600, secondsOfDay / 60 % 60,
                  secondsOfDay % 60);
    return text;
}

inline std::string dateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

// The date of year/month+k/day with overflow carried by timegm.
inline std::string dateSerial(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    const std::time_t t = timegm(&tm);
    std::tm out{};
    gmtime_r(&t, &out);
    return dateText(out.tm_year + 1900, out.tm_mon + 1, out.tm_mday);
}

inline long dayIndex(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    return static_cast<long>(timegm(&tm) / 86400);
}

inline bool digitsAt(const std::string& s, std::size_t from, std::size_t n) {
    return s.size() >= from + n && allDigits(s.substr(from, n));
}

// The rule: is the record due at now, with the tick's weekday?
inline bool referenceIsDue(const EventRecord& r, const LocalDateTime& now, int weekday) {
    if (lower(r[field::Enabled]) != "on") return false;
    const std::string mode = lower(r[field::ScheduleMode]);
    if (!timeFieldsReadable(r)) return false;
    const std::string scheduled = scheduledTimeText(r);
    const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
    const bool timesMatch = !scheduled.empty() && scheduled == timeText(nowSeconds);
    const int base = scheduledSeconds(r);
    auto candidateMatches = [&](int count, int unit, int interval) {
        if (!(base < nowSeconds)) return false;
        for (int j = 1; j <= count; ++j) {
            int candidate = base + interval * j * (unit == 0 ? 60 : unit == 1 ? 3600 : 0);
            if (unit != 0 && unit != 1) return false;
            if (candidate >= 86400) continue;  // past midnight: no time of day
            if (timeText(candidate) == timeText(nowSeconds)) return true;
        }
        return false;
    };

    if (mode == "by day") {
        const std::string& f5 = r[field::DayCode];
        if (!digitsAt(f5, 0, 1)) return false;
        const int d = f5[0] - '0';
        const bool dayOk = d + 1 == weekday || d == 7 || (d == 8 && weekday != 1 && weekday != 7);
        if (!dayOk) return false;
        const bool on = f5.size() > 2 && f5[2] == '+';
        if (on && !(digitsAt(f5, 3, 5))) return false;
        if (timesMatch) return true;
        if (!on) return false;
        return candidateMatches(std::stoi(f5.substr(3, 2)), f5[5] - '0',
                                std::stoi(f5.substr(6, 2)));
    }
    if (mode == "by date") {
        const std::string& f25 = r[field::DateCode];
        if (!digitsAt(f25, 0, 2) || !digitsAt(f25, 3, 2) || !digitsAt(f25, 6, 4)) return false;
        if (f25[2] != '-' || f25[5] != '-') return false;
        const std::string start = f25.substr(0, 10);
        const int sm = std::stoi(start.substr(0, 2));
        const int sd = std::stoi(start.substr(3, 2));
        const int sy = std::stoi(start.substr(6, 4));
        if (dateSerial(sy, sm, sd) != start) return false;  // not a real date
        const bool on = f25.size() > 11 && f25[11] == '+';
        if (on && !digitsAt(f25, 12, 5)) return false;
        const std::string today = dateText(now.year, now.month, now.day);
        if (today == start && timesMatch) return true;
        if (!on) return false;
        const int unit = f25[14] - '0';
        const int count = std::stoi(f25.substr(12, 2));
        const int interval = std::stoi(f25.substr(15, 2));
        if ((unit == 0 || unit == 1) && today == start)
            return candidateMatches(count, unit, interval);
        if ((unit == 2 || unit == 3 || unit == 4) &&
            dayIndex(sy, sm, sd) < dayIndex(now.year, now.month, now.day) && timesMatch) {
            for (int j = 1; j <= count; ++j) {
                const int k = interval * j;
                const std::string candidate = unit == 2   ? dateSerial(sy, sm, sd + k)
                                              : unit == 3 ? dateSerial(sy, sm, sd + 7 * k)
                                                          : dateSerial(sy, sm + k, sd);
                if (candidate == today) return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace zelvaret::test
