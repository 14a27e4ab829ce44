#include "core/DataFileFormat.h"

#include <algorithm>
#include <cstring>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

// memchr is much faster than find_first_of, which tests each character
// against the set.
bool hasLineBreak(std::string_view value) {
    return std::memchr(value.data(), '\n', value.size()) != nullptr ||
           std::memchr(value.data(), '\r', value.size()) != nullptr;
}

std::vector<EventRecord> splitRecords(std::string_view text) {
    std::vector<EventRecord> records;
    const auto lineFeeds = std::count(text.begin(), text.end(), '\n');
    records.reserve(static_cast<std::size_t>(lineFeeds) / kFieldCount + 1);
    LineReader lines(text);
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

}  // namespace

std::vector<EventRecord> parseDataFile(std::string_view bytes) {
    // Valid UTF-8 (the usual case) is split where it lies, without a copy.
    std::string_view text = bytes;
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    if (!text.starts_with("\xFF\xFE") && !text.starts_with("\xFE\xFF") && isValidUtf8(text))
        return splitRecords(text);
    return splitRecords(decodeFileText(bytes).text);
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
    for (const auto& record : records) {
        for (const auto& value : record) {
            if (!hasLineBreak(value)) {
                std::memcpy(out, value.data(), value.size());
                out += value.size();
            } else {
                for (char ch : value)
                    if (ch != '\r' && ch != '\n') *out++ = ch;
            }
            std::memcpy(out, kLineEnd.data(), kLineEnd.size());
            out += kLineEnd.size();
        }
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

}  // namespace zelvaret
