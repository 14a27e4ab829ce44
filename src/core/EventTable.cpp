#include "core/EventTable.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

constexpr std::array<int, 4> kNormalisedFields = {field::DayCode, field::DateCode, field::Enabled,
                                                  field::Type};

// Whether UTF-8 text has more than count characters.
bool longerThan(std::string_view utf8, std::size_t count) {
    const std::size_t size = utf8.size();
    if (size <= count) return false;
    if (size > 4 * count) return true;  // a character has four bytes at most
    // The characters are the bytes that are not continuation bytes (10xxxxxx),
    // counted eight at a time: bit 7 set, bit 6 (moved up to bit 7) clear,
    // each such byte a 1 that one multiplication sums into the top byte.
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, utf8.data() + i, sizeof word);
        const std::uint64_t ones = (word & ~(word << 1) & 0x8080808080808080ULL) >> 7;
        continuations += static_cast<std::size_t>((ones * 0x0101010101010101ULL) >> 56);
    }
    for (; i < size; ++i) continuations += (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
    return size - continuations > count;
}

// Whether the normalisation leaves a field's value as it is.
[[gnu::always_inline]] inline bool keepsItsValue(int fieldIndex, std::string_view value) {
    switch (fieldIndex) {
        case field::DayCode:
            return longerThan(value, 7);
        case field::DateCode:
            return longerThan(value, 16);
        case field::Enabled:
            return value == "On" || value == "Off";
        case field::Type:
            return value == "Event" || value == "Alarm" || value == "Task" || value == "Multi";
        default:
            return true;
    }
}

// The value that the normalisation gives a field, or nullopt when the field
// keeps its own. Lengths and cuts count characters, not bytes, so a UTF-8
// character is never split.
std::optional<std::string> normalisedValue(int fieldIndex, std::string_view value) {
    if (keepsItsValue(fieldIndex, value)) return std::nullopt;
    switch (fieldIndex) {
        case field::DayCode:
            return (value.empty() ? std::string("9") : std::string(firstCharacters(value, 1))) +
                   "*-01001";
        case field::DateCode:
            return (value.empty() ? std::string("03-30-1967")
                                  : std::string(firstCharacters(value, 10))) +
                   "*-01001";
        case field::Enabled:
            return std::string("Off");
        default:
            return std::string("Event");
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
    FieldSlot& slot =
        rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(fieldIndex));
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
        if (std::optional<std::string> normal = normalisedValue(f, value))
            value = std::move(*normal);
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
    const auto value = [&](int f) {
        const FieldSlot slot = row[static_cast<std::size_t>(f)];
        return text.substr(slot.offset, slot.size);
    };
    // Each field named, so that the rule for it is picked when this is compiled.
    const auto keeps = [&](int f) { return keepsItsValue(f, value(f)); };
    return !(keeps(field::DayCode) && keeps(field::DateCode) && keeps(field::Enabled) &&
             keeps(field::Type));
}

void EventTable::normaliseRows(const std::vector<std::uint32_t>& rows) {
    for (const std::uint32_t row : rows)
        if (row < rows_.size()) normaliseSlots(rows_[row]);
    changed(-1);
}

}  // namespace zelvaret
