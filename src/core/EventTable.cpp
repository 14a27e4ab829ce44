#include "core/EventTable.h"

#include <array>
#include <stdexcept>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

constexpr std::array<int, 4> kNormalisedFields = {field::DayCode, field::DateCode,
                                                  field::Enabled, field::Type};

// Whether UTF-8 text has more than count characters; counts no further.
bool longerThan(std::string_view utf8, std::size_t count) {
    if (utf8.size() <= count) return false;
    std::size_t characters = 0;
    for (const char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ++characters > count) return true;
    return false;
}

// The value that the normalisation gives a field, or nullopt when the field
// keeps its own. Lengths and cuts count characters, not bytes, so a UTF-8
// character is never split.
std::optional<std::string> normalisedValue(int fieldIndex, std::string_view value) {
    switch (fieldIndex) {
        case field::DayCode:
            if (longerThan(value, 7)) return std::nullopt;
            return (value.empty() ? std::string("9") : std::string(firstCharacters(value, 1))) +
                   "*-01001";
        case field::DateCode:
            if (longerThan(value, 16)) return std::nullopt;
            return (value.empty() ? std::string("03-30-1967")
                                  : std::string(firstCharacters(value, 10))) +
                   "*-01001";
        case field::Enabled:
            if (value == "On" || value == "Off") return std::nullopt;
            return std::string("Off");
        case field::Type:
            if (value == "Event" || value == "Alarm" || value == "Task" || value == "Multi")
                return std::nullopt;
            return std::string("Event");
        default:
            return std::nullopt;
    }
}

// The records' fields laid end to end in one text, and where each lies.
TableText textOf(const std::vector<EventRecord>& records) {
    TableText table;
    std::size_t size = 0;
    for (const auto& record : records)
        for (const auto& value : record) size += value.size();
    table.text.reserve(size);
    table.rows.reserve(records.size());
    for (const auto& record : records) {
        RowSlots& slots = table.rows.emplace_back();
        for (std::size_t f = 0; f < record.size(); ++f) {
            if (record[f].empty()) continue;
            slots[f] = FieldSlot{static_cast<std::uint32_t>(table.text.size()),
                                 static_cast<std::uint32_t>(record[f].size())};
            table.text += record[f];
        }
    }
    return table;
}

}  // namespace

EventTable::EventTable() : rows_(1) {}

void EventTable::changed(int row) {
    ++revision_;
    for (const auto& listener : listeners_) listener(row);
}

void EventTable::aboutToChange(int row) {
    for (const auto& listener : beforeRowListeners_) listener(row);
}

std::vector<EventRecord> EventTable::records() const {
    std::vector<EventRecord> all;
    all.reserve(rows_.size());
    for (int r = 0; r < rowCount(); ++r) all.push_back(record(r));
    return all;
}

void EventTable::releaseRow(const RowSlots& slots) {
    for (const FieldSlot slot : slots) store_.release(slot);
}

RowSlots EventTable::keepRecord(const EventRecord& record) {
    RowSlots slots;
    for (std::size_t f = 0; f < record.size(); ++f) slots[f] = store_.replace({}, record[f]);
    return slots;
}

void EventTable::setField(int row, int fieldIndex, std::string value) {
    FieldSlot& slot = rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(fieldIndex));
    aboutToChange(row);
    slot = store_.replace(slot, std::move(value));
    changed(row);
}

void EventTable::setRow(int row, const EventRecord& record) {
    RowSlots& slots = rows_.at(static_cast<std::size_t>(row));
    aboutToChange(row);
    // Kept before the old fields are given back: record may be a copy of them.
    const RowSlots kept = keepRecord(record);
    releaseRow(slots);
    slots = kept;
    changed(row);
}

void EventTable::insertRow(int before, const EventRecord& record) {
    if (before < 0 || before > rowCount()) throw std::out_of_range("EventTable::insertRow");
    rows_.insert(rows_.begin() + before, keepRecord(record));
    changed(-1);
}

void EventTable::removeRow(int row) {
    if (!validRow(row)) throw std::out_of_range("EventTable::removeRow");
    releaseRow(rows_[static_cast<std::size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    if (rows_.empty()) rows_.emplace_back();
    changed(-1);
}

void EventTable::replaceAll(const std::vector<EventRecord>& rows) {
    replaceWithLoaded(textOf(rows));
}

void EventTable::replaceWithLoaded(TableText loaded) {
    store_ = FieldStore(std::move(loaded.text));
    rows_ = std::move(loaded.rows);
    if (rows_.empty()) rows_.emplace_back();
    changed(-1);
}

void EventTable::normaliseRecord(EventRecord& record) {
    for (const int f : kNormalisedFields) {
        std::string& value = record[static_cast<std::size_t>(f)];
        if (std::optional<std::string> normal = normalisedValue(f, value)) value = std::move(*normal);
    }
}

void EventTable::normaliseSlots(RowSlots& slots) {
    for (const int f : kNormalisedFields) {
        FieldSlot& slot = slots[static_cast<std::size_t>(f)];
        if (std::optional<std::string> normal = normalisedValue(f, store_.text(slot)))
            slot = store_.replace(slot, std::move(*normal));
    }
}

void EventTable::normalise() {
    for (RowSlots& slots : rows_) normaliseSlots(slots);
    changed(-1);
}

bool EventTable::needsNormalising(std::string_view text, const RowSlots& row) {
    for (const int f : kNormalisedFields) {
        const FieldSlot slot = row[static_cast<std::size_t>(f)];
        if (normalisedValue(f, text.substr(slot.offset, slot.size))) return true;
    }
    return false;
}

void EventTable::normaliseRows(const std::vector<std::uint32_t>& rows) {
    for (const std::uint32_t row : rows)
        if (row < rows_.size()) normaliseSlots(rows_[row]);
    changed(-1);
}

}  // namespace zelvaret
