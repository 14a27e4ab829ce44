// The data file reader, with its encodings: whatever the bytes, every field
// read is UTF-8 without a line break, and writing the table and reading it
// again gives the same table (normalised or not), in the same bytes; a
// normalised record has its fixed words and its schedule forms.

#include "FuzzSupport.h"
#include "core/DataFileFormat.h"
#include "core/EventTable.h"
#include "core/TextCodec.h"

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
    return 0;
}
