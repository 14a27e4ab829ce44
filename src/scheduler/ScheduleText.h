#pragma once

#include <string>

#include "core/RecordView.h"
#include "log/DateTimeText.h"

namespace zelvaret {

enum class ScheduleTextForm { Display = 0, Sort = 1 };

// The "When" text of a record and its sort key.
//
// By day (field 24 anything but "By Date", any letter case): the day code in
// field 5's first character ("Sundays" .. "Saturdays", "Everyday",
// "Weekdays", "Never"; sort keys "c" .. "i", "a", "b", "j"); a first character
// that is not a digit counts as 0.
// By date: the start date of field 25 in the user's short date format, when
// field 25 begins "mm-dd-yyyy" (digits); otherwise "Unspecified". Digits that
// do not make a real date carry as calendar arithmetic does (month 13 is the
// next January).
// Display form: "Never" alone, else day part + " at " + the time fields as
// stored, joined by ":". Sort form: day part immediately followed by them.
std::string scheduleText(RecordView record, ScheduleTextForm form,
                         const DateTimeText& formats);

}  // namespace zelvaret
