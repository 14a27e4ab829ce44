#include "core/DataFileFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

// Writes value and a line end at out, which has room for them; returns the
// end of the line end.
char* appendLine(char* out, std::string_view value) {
    std::memcpy(out, value.data(), value.size());
    out += value.size();
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    return out + kLineEnd.size();
}

// The same for a value that may hold line breaks: they are left out.
char* appendStoredLine(char* out, const std::string& value) {
    for (char ch : value)
        if (ch != '\r' && ch != '\n') *out++ = ch;
    std::memcpy(out, kLineEnd.data(), kLineEnd.size());
    return out + kLineEnd.size();
}

// The lines of one record, turned into the record where it is stored: the
// strings are constructed in place from the lines, with no empty strings made
// first and assigned to afterwards.
struct RecordLines {
    std::array<std::string_view, kFieldCount> lines;

    template <std::size_t... Field>
    EventRecord make(std::index_sequence<Field...>) const {
        return EventRecord{std::string(lines[Field])...};
    }
    operator EventRecord() const { return make(std::make_index_sequence<kFieldCount>()); }
};

std::vector<EventRecord> splitRecords(std::string_view text, RecordFinisher finish) {
    std::vector<EventRecord> records;
    const std::size_t lines = lineCount(text);
    records.reserve(lines / kFieldCount + (lines % kFieldCount != 0));
    LineReader reader(text);
    RecordLines record;
    std::size_t filled = 0;
    const auto store = [&] {
        std::fill(record.lines.begin() + static_cast<std::ptrdiff_t>(filled), record.lines.end(),
                  std::string_view());
        records.emplace_back(record);
        // Finished while its fields are still in the cache.
        if (finish != nullptr) finish(records.back());
        filled = 0;
    };
    while (reader.next(record.lines[filled]))
        if (++filled == kFieldCount) store();
    if (filled != 0) store();
    return records;
}

}  // namespace

std::vector<EventRecord> parseDataFile(std::string_view bytes, RecordFinisher finish) {
    // Valid UTF-8 (the usual case) is split where it lies, without a copy.
    std::string_view text = bytes;
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    if (!text.starts_with("\xFF\xFE") && !text.starts_with("\xFE\xFF") && isValidUtf8(text))
        return splitRecords(text, finish);
    return splitRecords(decodeFileText(bytes).text, finish);
}

std::string storedValue(std::string_view value) {
    std::string stored;
    stored.reserve(value.size());
    for (char ch : value)
        if (ch != '\r' && ch != '\n') stored.push_back(ch);
    return stored;
}

std::string formatDataFile(const std::vector<EventRecord>& records) {
    std::size_t size = 0;
    for (const auto& record : records)
        for (const auto& value : record) size += value.size() + kLineEnd.size();
    std::string bytes(size, '\0');
    char* out = bytes.data();
    for (const auto& record : records)
        for (const auto& value : record) out = appendLine(out, value);
    // Every value ends in the CR LF written after it, so a CR or LF inside a
    // value always makes one line more (the CR of "x\r" + CR LF ends a line of
    // its own, and so on). Counting the lines of the result finds them
    // without a search of every value.
    if (lineCount(bytes) != records.size() * kFieldCount) {
        char* stripped = bytes.data();
        for (const auto& record : records)
            for (const auto& value : record) stripped = appendStoredLine(stripped, value);
        bytes.resize(static_cast<std::size_t>(stripped - bytes.data()));
    }
    // The file has no byte order mark, except before a first field that begins
    // with U+FEFF: the reader drops that mark and keeps the field's character.
    if (readsAsByteOrderMark(bytes)) bytes.insert(0, kUtf8Bom);
    return bytes;
}

}  // namespace zelvaret
