/*
 * Formats the clock line and passes it to the callback when it has changed. refresh() filters
 * twice, first by the second and then by the finished text, and remembers the last value of each.
 */
#include "scheduler/ClockDisplay.h"

namespace zelvaret {

namespace {

// The first n characters of UTF-8 text (continuation bytes are not counted).
std::string firstCharacters(const std::string& text, int n) {
    std::size_t end = 0;
    int count = 0;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        // Stops at the lead byte of character n + 1, so a multi-byte character is not cut in half:
        // for n = 3, "Sábado" keeps the four bytes of "Sáb".
        if ((byte & 0xC0) != 0x80) {
            if (count == n) break;
            ++count;
        }
        ++end;
    }
    return text.substr(0, end);
}

bool sameSecond(const LocalDateTime& a, const LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

}  // namespace

ClockDisplay::ClockDisplay(const Clock& clock, const DateTimeText& formats, Show show)
    : clock_(clock), formats_(formats), show_(std::move(show)) {}

std::string ClockDisplay::clockText(const LocalDateTime& now, const DateTimeText& formats) {
    return " " + firstCharacters(formats.weekdayName(now), 3) + ", " + formats.shortDate(now) +
           "  " + DateTimeText::hhmmss(now);
}

bool ClockDisplay::refresh() {
    const LocalDateTime now = clock_.now();
    // Within the same second the text cannot differ: skip formatting it.
    if (haveLastSecond_ && sameSecond(now, lastSecond_)) return false;
    lastSecond_ = now;
    haveLastSecond_ = true;
    std::string text = clockText(now, formats_);
    if (text == shown_) return false;
    // Stored before the callback runs, so text() already returns the new line inside it.
    shown_ = std::move(text);
    if (show_) show_(shown_);
    return true;
}

}  // namespace zelvaret
