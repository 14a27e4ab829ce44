#pragma once

#include <functional>
#include <string>

#include "core/RecordView.h"
#include "log/DateTimeText.h"
#include "scheduler/ScheduleText.h"

namespace zelvaret {

// Gives a record's schedule description in the asked form: the text of the
// "When" column, or the key that column sorts by. The program uses the
// scheduler's description (scheduleTextSource); tests may pass their own.
using ScheduleTextSource =
    std::function<std::string(RecordView record, ScheduleTextForm form)>;

// The scheduler's description in the user's date format. formats must
// outlive the returned function.
inline ScheduleTextSource scheduleTextSource(const DateTimeText& formats) {
    return [&formats](RecordView record, ScheduleTextForm form) {
        return scheduleText(record, form, formats);
    };
}

}  // namespace zelvaret
