/*
 * Explains why a schedule will not fall due and finds rows whose due moments are all taken by an
 * earlier row. scheduleFault() works on one record: it reports faults of parsing first, then times
 * that never come, then dates that have passed. findHidingRows() reduces each schedule to a
 * Moments value, its days and seconds of the day, and compares these in row order. Both take today
 * as a day number from the caller, so the result depends only on the arguments.
 */
#include "engine/ScheduleCheck.h"

#include <algorithm>
#include <cstdio>

#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The repetition part of a schedule field: from its "*" on.
std::string repetitionPart(std::string_view text, std::size_t star) {
    // The size test also keeps substr() from throwing on a field shorter than star.
    return text.size() > star ? std::string(text.substr(star)) : std::string();
}

std::string mmddyyyy(std::int64_t day) {
    const CivilDate date = civilDateOf(day);
    char text[16];
    // Ten characters and the closing zero fit the buffer: 5 March 2024 becomes "03-05-2024".
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
    return text;
}

std::optional<std::string> parseFault(RecordView record, const Schedule& schedule) {
    switch (schedule.fault()) {
        case Schedule::Fault::None:
            return std::nullopt;
        case Schedule::Fault::NoMode:
            return "never due: schedule mode " + quoted(record[field::ScheduleMode]) +
                   " is neither \"By Day\" nor \"By Date\"";
        case Schedule::Fault::HourNotNumber:
            return "never due: hour " + quoted(record[field::Hour]) + " is not a number";
        case Schedule::Fault::MinuteNotNumber:
            return "never due: minute " + quoted(record[field::Minute]) + " is not a number";
        case Schedule::Fault::SecondNotNumber:
            return "never due: second " + quoted(record[field::Second]) + " is not a number";
        case Schedule::Fault::DayCodeNotDigit:
            // Only the first character is the day code; the rest of the field is the repetition.
            // An empty field is quoted as "".
            return "never due: day code " + quoted(record[field::DayCode].substr(0, 1)) +
                   " is no day";
        case Schedule::Fault::StartNotDate:
            return "never due: start date " + quoted(record[field::DateCode].substr(0, 10)) +
                   " is no real date";
        case Schedule::Fault::RepetitionUnreadable: {
            const bool byDay = schedule.mode() == Schedule::Mode::ByDay;
            // The repetition follows the one-character day code or the ten-character start date,
            // hence the offsets 1 and 10.
            const std::string part = byDay ? repetitionPart(record[field::DayCode], 1)
                                           : repetitionPart(record[field::DateCode], 10);
            return "never due: repetition " + quoted(part) + " is switched on but unreadable";
        }
    }
    return std::nullopt;
}

std::string timeText(RecordView record) {
    return std::string(record[field::Hour]) + ":" + std::string(record[field::Minute]) + ":" +
           std::string(record[field::Second]);
}

// The days on which a row can fall due from today on, and its seconds.
struct Moments {
    bool byDay = false;
    unsigned weekdays = 0;            // bit w - 1 for weekday w ("By Day")
    std::vector<long> days;           // "By Date": every due day (also past ones)
    std::size_t firstCurrentDay = 0;  // days[firstCurrentDay..] lie from today on
    std::vector<int> seconds;         // sorted
    bool empty() const {
        // A row counts as empty when it has no seconds, when all its dates lie before today, or
        // when no weekday is set. Such a row neither hides another nor is hidden.
        return seconds.empty() || (!byDay && firstCurrentDay >= days.size()) ||
               (byDay && weekdays == 0);
    }
};

Moments momentsOf(const Schedule& schedule, std::int64_t today) {
    Moments m;
    // The untouched value has no seconds, so empty() holds for rows that are switched off or
    // unusable.
    if (!schedule.enabled() || !schedule.usable()) return m;
    schedule.fireSeconds(m.seconds);
    // covers() needs sorted seconds for std::includes, and findHidingRows() takes the first one as
    // the earliest.
    std::sort(m.seconds.begin(), m.seconds.end());
    m.byDay = schedule.mode() == Schedule::Mode::ByDay;
    if (m.byDay) {
        for (int weekday = 1; weekday <= 7; ++weekday)
            if (schedule.dayMatches(weekday)) m.weekdays |= 1U << (weekday - 1);
    } else {
        schedule.dueDays(m.days);
        // The search relies on dueDays() giving ascending days. With days 100, 107 and 114 and
        // today 105 the index is 1, so 107 and 114 remain.
        m.firstCurrentDay = static_cast<std::size_t>(
            std::lower_bound(m.days.begin(), m.days.end(), today) - m.days.begin());
    }
    return m;
}

bool dueOnDay(const Moments& m, std::int64_t day) {
    // Weekday 3 is read from bit 2, matching the mask that momentsOf() builds.
    if (m.byDay) return (m.weekdays >> (weekdayOf(day) - 1)) & 1U;
    return std::binary_search(m.days.begin(), m.days.end(), day);
}

// Whether lower falls due at every moment at which upper can still fall due.
bool covers(const Moments& lower, const Moments& upper) {
    // The seconds of a row apply on each of its due days, so seconds and days can be compared
    // separately.
    if (!std::includes(lower.seconds.begin(), lower.seconds.end(), upper.seconds.begin(),
                       upper.seconds.end()))
        return false;
    // Weekdays recur without end, so a finite set of dates cannot cover them. With upper mask 0110
    // and lower mask 0100 the bit 0010 is left over, and lower does not cover upper.
    if (upper.byDay) return lower.byDay && (upper.weekdays & ~lower.weekdays) == 0;
    // Days before today are skipped, since upper can no longer fall due on them; lower may be of
    // either mode.
    for (std::size_t i = upper.firstCurrentDay; i < upper.days.size(); ++i)
        if (!dueOnDay(lower, upper.days[i])) return false;
    return true;
}

}  // namespace

std::optional<std::string> scheduleFault(RecordView record, const Schedule& schedule,
                                         std::int64_t today) {
    if (!schedule.enabled()) return std::nullopt;
    // Must come before the tests below, which use the mode, day code and seconds of a schedule
    // that could be read.
    if (auto fault = parseFault(record, schedule)) return fault;
    const bool byDay = schedule.mode() == Schedule::Mode::ByDay;
    if (byDay && schedule.dayCode() == 9) return "never due: day code \"Never\"";
    std::vector<int> seconds;
    schedule.fireSeconds(seconds);
    if (seconds.empty()) {
        std::string text = "never due: time " + quoted(timeText(record)) + " is no time of day";
        if (schedule.repetition().on) text += " and no repetition reaches one";
        return text;
    }
    // A weekly schedule has no last day, so only "By Date" can be over.
    if (byDay) return std::nullopt;
    std::vector<long> days;
    schedule.dueDays(days);
    // Needs at least one day in the list, with the latest at the end. A schedule whose last day is
    // today is still current.
    if (days.back() >= today) return std::nullopt;
    const std::string start = mmddyyyy(schedule.startDayNumber());
    // More than one day or second means that a repetition contributed moments, so the text
    // mentions it.
    if (days.size() > 1 || seconds.size() > 1)
        return "no longer due: its start date " + start + " and every repetition lie before today";
    return "no longer due: its start date " + start + " lies before today";
}

std::vector<int> findHidingRows(const std::vector<Schedule>& schedules, std::int64_t today) {
    std::vector<Moments> moments;
    moments.reserve(schedules.size());
    for (const Schedule& schedule : schedules) moments.push_back(momentsOf(schedule, today));

    // The rows that can fall due in each second of the day, in row order.
    std::vector<std::vector<int>> rowsAt(kSecondsPerDay);
    // Rows are added in ascending order, so each second's list is sorted by row; the early break
    // below depends on this. Each second also serves as an index and must be below kSecondsPerDay.
    for (std::size_t row = 0; row < moments.size(); ++row) {
        if (moments[row].empty()) continue;
        for (int second : moments[row].seconds)
            rowsAt[static_cast<std::size_t>(second)].push_back(static_cast<int>(row));
    }

    // The value -1 marks a row that no earlier row hides.
    std::vector<int> hiding(schedules.size(), -1);
    for (std::size_t row = 0; row < moments.size(); ++row) {
        const Moments& upper = moments[row];
        if (upper.empty()) continue;
        // A row that covers upper falls due in all of its seconds, so also in the first; looking
        // at that one list is enough to meet each candidate.
        for (int lower : rowsAt[static_cast<std::size_t>(upper.seconds.front())]) {
            // Only an earlier row can hide this one, and the list also contains the row itself.
            // The first match is therefore the lowest hiding row: if row 0 is due daily at second
            // 28800 and row 2 on one weekday at that second, hiding[2] becomes 0.
            if (lower >= static_cast<int>(row)) break;
            if (covers(moments[static_cast<std::size_t>(lower)], upper)) {
                hiding[row] = lower;
                break;
            }
        }
    }
    return hiding;
}

}  // namespace zelvaret
