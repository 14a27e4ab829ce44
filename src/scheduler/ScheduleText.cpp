/*
 * Builds the text that tells when a record runs, for display or as a sort key. scheduleText
 * chooses the day part by the record's mode and appends the time fields exactly as stored. It
 * reads the raw record and not a parsed Schedule, so a record whose fields are malformed and never
 * due still gets a text.
 */
#include "scheduler/ScheduleText.h"

#include <array>
#include <string_view>

#include "platform/AsciiText.h"
#include "platform/CivilDate.h"

namespace zelvaret {

namespace {

struct DayWords {
    std::string_view display;
    std::string_view sort;
};

// Indexed by the day code digit, so all ten entries are needed to keep every digit in bounds. The
// sort letters put Everyday and Weekdays ahead of the single days and Never last.
constexpr std::array<DayWords, 10> kDayWords = {{
    {"Sundays", "c"},
    {"Mondays", "d"},
    {"Tuesdays", "e"},
    {"Wednesdays", "f"},
    {"Thursdays", "g"},
    {"Fridays", "h"},
    {"Saturdays", "i"},
    {"Everyday", "a"},
    {"Weekdays", "b"},
    {"Never", "j"},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool digitsAt(std::string_view text, std::size_t from, std::size_t length) {
    if (text.size() < from + length) return false;
    for (std::size_t i = from; i < from + length; ++i)
        if (!isDigit(text[i])) return false;
    return true;
}

// The caller must have checked that these are all digits; other characters would be added in as if
// they were.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::string dayPartByDay(RecordView record, ScheduleTextForm form) {
    const std::string_view dayCode = record[field::DayCode];
    // Code 0 stands in for an empty field or a first character that is not a digit, which keeps
    // the table index valid.
    const int code = !dayCode.empty() && isDigit(dayCode[0]) ? dayCode[0] - '0' : 0;
    const DayWords& words = kDayWords[static_cast<std::size_t>(code)];
    return std::string(form == ScheduleTextForm::Display ? words.display : words.sort);
}

// The date of a day number, as the short date formatter takes it.
LocalDateTime dateOfDayNumber(std::int64_t days) {
    const CivilDate date = civilDateOf(days);
    LocalDateTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

std::string dayPartByDate(RecordView record, const DateTimeText& formats) {
    const std::string_view date = record[field::DateCode];
    // Only the shape is tested, not the ranges, so "04-31-2024" passes.
    const bool dated = date.size() >= 10 && digitsAt(date, 0, 2) && date[2] == '-' &&
                       digitsAt(date, 3, 2) && date[5] == '-' && digitsAt(date, 6, 4);
    if (!dated) return "Unspecified";
    const int month = number(date.substr(0, 2));
    const int day = number(date.substr(3, 2));
    const int year = number(date.substr(6, 4));
    if (year == 0 && month == 0) return "Unspecified";  // before the calendar starts
    // Month and day beyond their range carry, as calendar arithmetic does.
    const long days = addMonthsCarrying(year, 1, 1, month - 1) + (day - 1);
    // For "04-31-2024" three months after January 1 give April 1, and 30 more days give May 1.
    return formats.shortDate(dateOfDayNumber(days));
}

}  // namespace

std::string scheduleText(RecordView record, ScheduleTextForm form, const DateTimeText& formats) {
    const bool byDate = equalsIgnoreCase(record[field::ScheduleMode], "By Date");
    std::string text = byDate ? dayPartByDate(record, formats) : dayPartByDay(record, form);
    if (form == ScheduleTextForm::Display) {
        // A record that never runs shows no time; the sort form keeps it.
        if (equalsIgnoreCase(text, "Never")) return "Never";
        text += " at ";
    }
    // The time is appended in place: the list asks for this once per row.
    const std::string_view hour = record[field::Hour];
    const std::string_view minute = record[field::Minute];
    const std::string_view second = record[field::Second];
    // The extra 2 is for the two colons.
    text.reserve(text.size() + hour.size() + minute.size() + second.size() + 2);
    text.append(hour).append(1, ':').append(minute).append(1, ':').append(second);
    return text;
}

}  // namespace zelvaret
