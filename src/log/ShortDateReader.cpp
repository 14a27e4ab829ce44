/*
 * Turns a typed date into a CivilDate in two separate steps: the text is split into numbers, and
 * the pattern is reduced to an order of day, month and year. readShortDate() then pairs them by
 * position, checks the digit counts and last the calendar. The order is not guessed from the
 * values, so "3/4/99" is 4 March 1999 under "%m/%d/%Y" but 3 April 1999 under "%d.%m.%Y".
 */
#include "log/ShortDateReader.h"

#include <array>
#include <string>
#include <vector>

namespace zelvaret {

namespace {

enum class Part { Day, Month, Year };

// The order of the parts in a strftime pattern; month, day, year when the
// pattern names them not all (a locale with a textual date).
std::array<Part, 3> partOrder(std::string_view pattern) {
    std::vector<Part> order;
    // A part counts only where it first appears, so "%C%y" gives one year. Three entries therefore
    // mean that all three parts were found.
    const auto add = [&order](Part part) {
        for (Part seen : order)
            if (seen == part) return;
        order.push_back(part);
    };
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        std::size_t at = i + 1;
        // Flags and field widths of the GNU forms ("%-d", "%Ey", "%Od").
        while (at < pattern.size() &&
               (pattern[at] == '-' || pattern[at] == '_' || pattern[at] == '0' ||
                pattern[at] == '^' || pattern[at] == '#' || pattern[at] == 'E' ||
                pattern[at] == 'O'))
            ++at;
        if (at >= pattern.size()) break;
        switch (pattern[at]) {
            case 'd':
            case 'e':
                add(Part::Day);
                break;
            case 'm':
                add(Part::Month);
                break;
            case 'y':
            case 'Y':
            case 'C':
                add(Part::Year);
                break;
            case 'D':  // %m/%d/%y
                add(Part::Month);
                add(Part::Day);
                add(Part::Year);
                break;
            case 'F':  // %Y-%m-%d
                add(Part::Year);
                add(Part::Month);
                add(Part::Day);
                break;
            default:
                break;
        }
        // Continues after the conversion letter. This also steps over the second sign of "%%", so
        // "%%d" is not taken for a day.
        i = at;
    }
    // For example, "%d. %B %Y" yields only day and year, because "%B" is not counted as a month,
    // and the month-first order is used.
    if (order.size() != 3) return {Part::Month, Part::Day, Part::Year};
    return {order[0], order[1], order[2]};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The runs of digits in the text, when it holds nothing else but separators
// (spaces and punctuation); nullopt when a letter or other sign is in it.
std::optional<std::vector<std::string>> numbersIn(std::string_view text) {
    // Separators in a row act as one, and those at either end add nothing: " 24. 12.1999 " gives
    // "24", "12" and "1999". A minus is a separator too, so no number is negative. An empty text
    // gives an empty list, which the caller refuses by its size.
    std::vector<std::string> numbers;
    std::string current;
    for (char c : text) {
        if (isDigit(c)) {
            current += c;
            continue;
        }
        const bool separator =
            c == ' ' || c == '\t' || c == '/' || c == '-' || c == '.' || c == ',';
        if (!separator) return std::nullopt;
        if (!current.empty()) numbers.push_back(std::move(current));
        // A moved-from string has unspecified contents, so it is emptied before the next run is
        // collected.
        current.clear();
    }
    if (!current.empty()) numbers.push_back(std::move(current));
    return numbers;
}

}  // namespace

std::optional<CivilDate> readShortDate(std::string_view text, std::string_view pattern) {
    const std::optional<std::vector<std::string>> numbers = numbersIn(text);
    if (!numbers || numbers->size() != 3) return std::nullopt;
    const std::array<Part, 3> order = partOrder(pattern);
    CivilDate date;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& digits = (*numbers)[i];
        // Checked before std::stoi, which throws on a number too large for int; the runs are never
        // empty, so it always finds digits.
        if (digits.size() > 4) return std::nullopt;
        const int value = std::stoi(digits);
        switch (order[i]) {
            case Part::Day:
                if (digits.size() > 2) return std::nullopt;
                date.day = value;
                break;
            case Part::Month:
                if (digits.size() > 2) return std::nullopt;
                date.month = value;
                break;
            case Part::Year:
                if (digits.size() == 3) return std::nullopt;
                // One or two digits turn at 30: 5 gives 2005, 29 gives 2029 and 30 gives 1930.
                // Four digits below 1000, such as "0099", are refused.
                if (digits.size() <= 2)
                    date.year = value < 30 ? 2000 + value : 1900 + value;
                else if (value < 1000)
                    return std::nullopt;
                else
                    date.year = value;
                break;
        }
    }
    // Only now are all three parts known, and the last valid day depends on the month and the
    // year: 29 February passes for 2000 but not for 1999.
    if (!isRealDate(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

}  // namespace zelvaret
