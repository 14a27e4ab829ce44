/*
 * Builds the two starting records; the blank one starts from the cleared one, so a default added
 * there reaches both.
 */
#include "core/EventRecord.h"

namespace zelvaret {

EventRecord clearedRecord() {
    EventRecord record;
    record[field::DayCode] = "9";
    record[field::Type] = "Event";
    record[field::Enabled] = "Off";
    return record;
}

EventRecord blankRecord() {
    EventRecord record = clearedRecord();
    record[field::Description] = "New Event";
    return record;
}

}  // namespace zelvaret
