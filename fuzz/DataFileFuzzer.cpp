// The data file reader, with its encodings: whatever the bytes, every field
// read is UTF-8 without a line break, and writing the table and reading it
// again gives the same table (normalised or not), in the same bytes; a
// normalised record has its fixed words and its schedule forms. The scan
// that a load makes while the file is read, a part at a time, finds what a
// scan of the whole bytes finds, and the quick line walk of the split finds
// the lines of the line reader.

#include "FuzzSupport.h"
#include "core/DataFileFormat.h"
#include "core/EventTable.h"
#include "core/LineSplit.h"
#include "core/TextCodec.h"
#include "core/TextScan.h"

using namespace zelvaret;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<EventRecord> records = parseDataFile(fuzz::inputText(data, size));
    for (const EventRecord& record : records)
        for (const std::string& value : record) {
            FUZZ_CHECK(isValidUtf8(value));
            FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
        }
    const std::string written = formatDataFile(records);
    FUZZ_CHECK(parseDataFile(written) == records);
    FUZZ_CHECK(formatDataFile(parseDataFile(written)) == written);

    const std::vector<EventRecord> normalised =
        parseDataFile(fuzz::inputText(data, size), &EventTable::normaliseRecord);
    FUZZ_CHECK(normalised.size() == records.size());
    // Normalised, a record has its fixed words and schedule forms of at least
    // a day code or date and a repetition part. (Normalising again may lengthen
    // a short malformed date form once more: the length tests are its only
    // tests.)
    for (const EventRecord& record : normalised) {
        FUZZ_CHECK(record[field::Enabled] == "On" || record[field::Enabled] == "Off");
        const std::string& type = record[field::Type];
        FUZZ_CHECK(type == "Event" || type == "Alarm" || type == "Task" || type == "Multi");
        FUZZ_CHECK(characterCount(record[field::DayCode]) >= 8);
        FUZZ_CHECK(characterCount(record[field::DateCode]) >= 8);
    }
    FUZZ_CHECK(parseDataFile(formatDataFile(normalised)) == normalised);

    const std::string_view bytes = fuzz::inputText(data, size);
    const std::size_t part = 1 + (size == 0 ? 0 : data[0] % 64);
    TextScan scan;
    for (std::size_t end = part; end < bytes.size(); end += part) scan.add(bytes.substr(0, end));
    scan.finish(bytes);
    FUZZ_CHECK(scan.validUtf8() == isValidUtf8(bytes));
    FUZZ_CHECK(scan.lines() == lineCount(bytes));
    std::vector<std::string_view> walked;
    forEachLine(bytes, [&](std::size_t start, std::size_t length) {
        walked.push_back(bytes.substr(start, length));
    });
    LineReader reader(bytes);
    std::string_view line;
    for (const std::string_view expected : walked) {
        FUZZ_CHECK(reader.next(line));
        FUZZ_CHECK(line == expected);
    }
    FUZZ_CHECK(!reader.next(line));
    return 0;
}
