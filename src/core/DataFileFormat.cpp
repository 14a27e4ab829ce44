#include "core/DataFileFormat.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "core/EventTable.h"
#include "core/LineSplit.h"
#include "core/TextCodec.h"

namespace zelvaret {

namespace {

// Writes value and a line end at out, leaving out the line breaks in value;
// returns the end of the line end.
char* appendStoredLine(char* out, std::string_view value) {
    for (char ch : value)
        if (ch != '\r' && ch != '\n') *out++ = ch;
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    return out + kLineEnd.size();
}

// Splits the lines of text (which the rows then point into) from start on,
// 30 lines a record; a short last record gets empty fields. lines, the
// number of lines, sizes the rows up front.
void splitRows(std::string_view text, std::size_t start, std::size_t lines, RowCheck check,
               TableText& table) {
    table.rows.reserve(lines / kFieldCount + (lines % kFieldCount != 0));
    // Each row is made here, where it is in the cache, and copied once to its place.
    RowSlots row{};
    std::size_t field = 0;
    const auto keepRow = [&] {
        table.rows.push_back(row);
        if (check != nullptr && check(text, row))
            table.flagged.push_back(static_cast<std::uint32_t>(table.rows.size() - 1));
    };
    forEachLine(text.substr(start), [&](std::size_t lineStart, std::size_t size) {
        row[field] = FieldSlot{static_cast<std::uint32_t>(start + lineStart),
                               static_cast<std::uint32_t>(size)};
        if (++field == kFieldCount) {
            keepRow();
            field = 0;
        }
    });
    if (field != 0) {
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(field), row.end(), FieldSlot{});
        keepRow();
    }
}

// The bytes of a data file for count records, each a RowSlots into store.
// A CR or LF inside a value is left out.
std::string formatRows(std::size_t count, const FieldStore& store,
                       const std::function<const RowSlots&(std::size_t)>& rowAt) {
    std::size_t size = 0;
    for (std::size_t r = 0; r < count; ++r)
        for (const FieldSlot slot : rowAt(r)) size += store.text(slot).size() + kLineEnd.size();
    std::string bytes(size + FieldStore::kCopySlack, '\0');
    char* out = bytes.data();
    for (std::size_t r = 0; r < count; ++r) {
        for (const FieldSlot slot : rowAt(r)) {
            out = store.copyTo(out, slot);
            std::memcpy(out, kLineEnd.data(), kLineEnd.size());
            out += kLineEnd.size();
        }
    }
    bytes.resize(size);
    // Every value ends in the CR LF written after it, so a CR or LF inside a
    // value always makes one line more (the CR of "x\r" + CR LF ends a line of
    // its own, and so on). Counting the lines of the result finds them
    // without a search of every value.
    if (lineCount(bytes) != count * kFieldCount) {
        char* stripped = bytes.data();
        for (std::size_t r = 0; r < count; ++r)
            for (const FieldSlot slot : rowAt(r))
                stripped = appendStoredLine(stripped, store.text(slot));
        bytes.resize(static_cast<std::size_t>(stripped - bytes.data()));
    }
    // The file has no byte order mark, except before a first field that begins
    // with U+FEFF: the reader drops that mark and keeps the field's character.
    if (readsAsByteOrderMark(bytes)) bytes.insert(0, kUtf8Bom);
    return bytes;
}

}  // namespace

TableText splitDataFile(std::string bytes, RowCheck check, const TextScan* scanned) {
    // Valid UTF-8 (the usual case) is split where it lies, without a copy.
    // A byte order mark holds no line end, and a UTF-16 one is not UTF-8: the
    // scan of all the bytes tells for the text after the mark too.
    const std::string_view view = bytes;
    const std::size_t start = view.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    TextScan scan;
    if (scanned == nullptr) {
        scan.finish(view);
        scanned = &scan;
    }
    TableText table;
    if (scanned->validUtf8()) {
        // A byte order mark alone is a line of the bytes, but no line of the text.
        const std::size_t lines = scanned->lines() - (start != 0 && view.size() == start);
        splitRows(view, start, lines, check, table);
        table.text = std::move(bytes);
    } else {
        table.text = decodeFileText(bytes).text;
        splitRows(table.text, 0, lineCount(table.text), check, table);
    }
    return table;
}

std::vector<EventRecord> parseDataFile(std::string_view bytes, RecordFinisher finish) {
    TableText table = splitDataFile(std::string(bytes));
    const FieldStore store(std::move(table.text));
    std::vector<EventRecord> records;
    records.reserve(table.rows.size());
    for (const RowSlots& slots : table.rows) {
        records.push_back(RecordView(store, slots).toRecord());
        if (finish != nullptr) finish(records.back());
    }
    return records;
}

std::string storedValue(std::string_view value) {
    std::string stored;
    stored.reserve(value.size());
    for (char ch : value)
        if (ch != '\r' && ch != '\n') stored.push_back(ch);
    return stored;
}

std::string formatDataFile(const EventTable& table) {
    return formatRows(static_cast<std::size_t>(table.rowCount()), table.store(),
                      [&table](std::size_t r) -> const RowSlots& {
                          return table.fieldSlots(static_cast<int>(r));
                      });
}

std::string formatDataFile(const std::vector<EventRecord>& records) {
    if (records.empty()) return {};  // a table has one row at least
    EventTable table;
    table.replaceAll(records);
    return formatDataFile(table);
}

}  // namespace zelvaret
