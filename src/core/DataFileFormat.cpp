#include "core/DataFileFormat.h"

#include <algorithm>
#include <cstring>

#include "core/TextCodec.h"

namespace zelvaret {

std::vector<EventRecord> parseDataFile(std::string_view bytes) {
    const DecodedText decoded = decodeFileText(bytes);
    std::vector<EventRecord> records;
    const auto lineFeeds = std::count(decoded.text.begin(), decoded.text.end(), '\n');
    records.reserve(static_cast<std::size_t>(lineFeeds) / kFieldCount + 1);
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

namespace {

// memchr is much faster than find_first_of, which tests each character
// against the set.
bool hasLineBreak(std::string_view value) {
    return std::memchr(value.data(), '\n', value.size()) != nullptr ||
           std::memchr(value.data(), '\r', value.size()) != nullptr;
}

}  // namespace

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
