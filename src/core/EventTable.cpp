#include "core/EventTable.h"

#include <stdexcept>

#include "core/TextCodec.h"

namespace zelvaret {

EventTable::EventTable() : rows_(1) {}

void EventTable::changed(int row) {
    ++revision_;
    for (const auto& listener : listeners_) listener(row);
}

void EventTable::setField(int row, int fieldIndex, std::string value) {
    rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(fieldIndex)) =
        std::move(value);
    changed(row);
}

void EventTable::setRow(int row, EventRecord record) {
    rows_.at(static_cast<std::size_t>(row)) = std::move(record);
    changed(row);
}

void EventTable::insertRow(int before, EventRecord record) {
    if (before < 0 || before > rowCount()) throw std::out_of_range("EventTable::insertRow");
    rows_.insert(rows_.begin() + before, std::move(record));
    changed(-1);
}

void EventTable::removeRow(int row) {
    if (!validRow(row)) throw std::out_of_range("EventTable::removeRow");
    rows_.erase(rows_.begin() + row);
    if (rows_.empty()) rows_.emplace_back();
    changed(-1);
}

void EventTable::replaceAll(std::vector<EventRecord> rows) {
    rows_ = std::move(rows);
    if (rows_.empty()) rows_.emplace_back();
    changed(-1);
}

void EventTable::normaliseRecord(EventRecord& record) {
    // Lengths and cuts count characters, not bytes, so a UTF-8 character is
    // never split.
    std::string& dayCode = record[field::DayCode];
    if (characterCount(dayCode) <= 7)
        dayCode = (dayCode.empty() ? std::string("9") : std::string(firstCharacters(dayCode, 1))) +
                  "*-01001";

    std::string& dateCode = record[field::DateCode];
    if (characterCount(dateCode) <= 16)
        dateCode = (dateCode.empty() ? std::string("03-30-1967")
                                     : std::string(firstCharacters(dateCode, 10))) +
                   "*-01001";

    std::string& enabled = record[field::Enabled];
    if (enabled != "On") enabled = "Off";

    std::string& type = record[field::Type];
    if (type != "Event" && type != "Alarm" && type != "Task" && type != "Multi") type = "Event";
}

void EventTable::normalise() {
    for (auto& record : rows_) normaliseRecord(record);
    changed(-1);
}

}  // namespace zelvaret
