#pragma once

#include <string>
#include <vector>

#include "core/EventRecord.h"

namespace zelvaret::bench {

// Records that look like a real schedule: every kind, paths, keystrokes,
// texts; about 305 bytes each in the data file, the widest kind the
// benchmarks use.
inline std::vector<EventRecord> wideRecords(int count) {
    std::vector<EventRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    const char* types[] = {"Event", "Alarm", "Task", "Multi"};
    for (int i = 0; i < count; ++i) {
        EventRecord r;
        const std::string n = std::to_string(i);
        r[0] = "Nightly backup of the project folder " + n;
        r[1] = "/home/ann/bin/";
        r[2] = "backup-" + n + ".sh";
        r[3] = "--target /mnt/backup --verbose";
        r[4] = i % 4 == 3 ? "<ML>1\xC2\xA4"
                            "2\xC2\xA4"
                            "3"
                          : "{ENTER}hello~%{F4}";
        r[5] = "3*+02105";
        r[6] = "23";
        r[7] = "45";
        r[8] = "30";
        r[9] = i % 2 ? "On" : "Off";
        r[10] = "Untitled - Editor";
        r[13] = "05";
        r[14] = "1";
        r[15] = types[i % 4];
        r[16] = "Time to stretch and drink some water, then go on with the work.";
        r[22] = "00";
        r[24] = "By Day";
        r[25] = "12-30-2026*+05201";
        r[29] = "F";
        records.push_back(r);
    }
    return records;
}

}  // namespace zelvaret::bench
