#include "core/DataFileFormat.h"

#include "core/TextCodec.h"

namespace zelvaret {

std::vector<EventRecord> parseDataFile(std::string_view bytes) {
    const DecodedText decoded = decodeFileText(bytes);
    std::vector<EventRecord> records;
    LineReader lines(decoded.text);
    std::string_view line;
    int fieldIndex = kFieldCount;
    while (lines.next(line)) {
        if (fieldIndex == kFieldCount) {
            records.emplace_back();
            fieldIndex = 0;
        }
        records.back()[static_cast<std::size_t>(fieldIndex++)].assign(line);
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

std::string formatDataFile(const std::vector<EventRecord>& records) {
    std::size_t size = 0;
    for (const auto& record : records)
        for (const auto& value : record) size += value.size() + kLineEnd.size();
    std::string bytes;
    bytes.reserve(size);
    for (const auto& record : records) {
        for (const auto& value : record) {
            if (value.find_first_of("\r\n") == std::string::npos)
                bytes += value;
            else
                bytes += storedValue(value);
            bytes += kLineEnd;
        }
    }
    return bytes;
}

}  // namespace zelvaret
