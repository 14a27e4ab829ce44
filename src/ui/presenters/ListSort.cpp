#include "ui/presenters/ListSort.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// The first character of a UTF-8 text (all its bytes), or "" for "".
std::string firstCharacter(std::string_view text) {
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(0, length));
}

}  // namespace

std::string sortKeyFor(RecordView record, ListColumn column,
                       const ScheduleTextSource& scheduleText) {
    switch (column) {
        case ListColumn::Description:
            return std::string(record[field::Description]);
        case ListColumn::Enable:
            return std::string(record[field::Enabled]);
        case ListColumn::Type:
            return firstCharacter(record[field::Type]);
        case ListColumn::When:
            return scheduleText ? scheduleText(record, ScheduleTextForm::Sort) : std::string();
        case ListColumn::Number:
            break;
    }
    return {};
}

void sortDisplayEntries(std::vector<DisplayEntry>& entries, int count, ListColumn column) {
    if (column == ListColumn::Number) return;
    const auto end = entries.begin() + std::clamp<std::ptrdiff_t>(count, 0, std::ssize(entries));
    const bool descending = column == ListColumn::Enable;
    // The keys are folded once, so that each comparison is a plain byte
    // comparison (std::string compares its bytes as unsigned): the order of
    // lessIgnoreCase, without folding both keys at every step of the sort.
    for (auto entry = entries.begin(); entry != end; ++entry)
        for (char& c : entry->sortKey) c = lowerAscii(c);
    std::stable_sort(entries.begin(), end,
                     [descending](const DisplayEntry& a, const DisplayEntry& b) {
                         return descending ? b.sortKey < a.sortKey : a.sortKey < b.sortKey;
                     });
}

}  // namespace zelvaret
