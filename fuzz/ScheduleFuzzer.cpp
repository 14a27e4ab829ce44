// The schedule fields and the due check. Input: eight bytes that make the
// current date, time and weekday, then the schedule fields of up to eight
// records, cut at NUL bytes (field 9, 24, 6, 7, 22, 5, 25 of each), and a last
// edit of one field. The schedule index names the same first due row as
// testing every row in order, which the due check does while it yields, and
// as the plain transcription of the due rule the tests use; each row agrees
// with both; a row is due only at one of its fire seconds. All of it again
// after the edit, which the index follows through the table's change listener.

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "FuzzSupport.h"
#include "core/EventTable.h"
#include "scheduler/ReferenceDueRule.h"
#include "scheduler/Schedule.h"
#include "scheduler/ScheduleIndex.h"

using namespace zelvaret;

namespace {

constexpr std::array kScheduleFields = {field::Enabled, field::ScheduleMode, field::Hour,
                                        field::Minute,  field::Second,       field::DayCode,
                                        field::DateCode};
constexpr std::size_t kMaxRecords = 8;

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void checkAgreement(EventTable& table, ScheduleIndex& index, const LocalDateTime& now,
                    int weekday) {
    std::optional<int> scanned;
    std::optional<int> reference;
    std::vector<int> fireSeconds;
    for (int row = 0; row < table.rowCount(); ++row) {
        const Schedule schedule = Schedule::parse(table.row(row));
        const bool due = schedule.isDue(now, weekday);
        FUZZ_CHECK(index.schedule(row).isDue(now, weekday) == due);
        FUZZ_CHECK(test::referenceIsDue(table.record(row), now, weekday) == due);
        if (due && !scanned) scanned = row;
        if (due && !reference) reference = row;
        fireSeconds.clear();
        schedule.fireSeconds(fireSeconds);
        if (due)
            FUZZ_CHECK(std::find(fireSeconds.begin(), fireSeconds.end(),
                                 now.secondsSinceMidnight()) != fireSeconds.end());
    }
    FUZZ_CHECK(index.firstDue(now, weekday) == scanned);
    FUZZ_CHECK(scanned == reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    LocalDateTime now;
    now.year = 1990 + data[0] % 60;
    now.month = 1 + data[1] % 12;
    now.day = 1 + data[2] % daysInMonth(now.year, now.month);
    now.hour = data[3] % 24;
    now.minute = data[4] % 60;
    now.second = data[5] % 60;
    const int weekday = 1 + data[6] % 7;
    now.weekday = weekday;
    const std::uint8_t editChoice = data[7];

    const std::size_t partCount = kMaxRecords * kScheduleFields.size() + 1;
    const auto parts = fuzz::inputParts(data + 8, size - 8, partCount);
    std::vector<EventRecord> records;
    std::size_t part = 0;
    while (records.size() < kMaxRecords && part < partCount - 1 &&
           (records.empty() || !parts[part].empty())) {
        EventRecord record = blankRecord();
        for (int f : kScheduleFields) record[static_cast<std::size_t>(f)] = parts[part++];
        records.push_back(record);
    }
    EventTable table;
    table.replaceAll(records);
    ScheduleIndex index(table);
    checkAgreement(table, index, now, weekday);

    const int row = editChoice / kScheduleFields.size() % static_cast<unsigned>(table.rowCount());
    table.setField(row, kScheduleFields[editChoice % kScheduleFields.size()],
                   std::string(parts[partCount - 1]));
    checkAgreement(table, index, now, weekday);
    return 0;
}
