#pragma once

#include <cstddef>
#include <string_view>

#include "core/EventRecord.h"
#include "core/FieldStore.h"

namespace zelvaret {

// Read access to the 30 fields of one record, wherever it is kept: a row of
// the EventTable (its fields are views into the table's text) or an owned
// EventRecord (an edit buffer, a copy, a test's record). Reading a field
// copies nothing. A view lives no longer than what it looks at: a change of
// the table may move a row's fields, so take an EventRecord (toRecord) to
// keep a record across one.
class RecordView {
  public:
    // Deliberately implicit: every reader of fields takes owned records too.
    RecordView(const EventRecord& record) : record_(&record) {}
    RecordView(const FieldStore& store, const RowSlots& fields) : store_(&store), slots_(&fields) {}

    std::string_view operator[](int field) const {
        const auto index = static_cast<std::size_t>(field);
        if (record_ != nullptr) return (*record_)[index];
        return store_->text((*slots_)[index]);
    }

    // An owned copy of the record.
    EventRecord toRecord() const {
        EventRecord record;
        for (int f = 0; f < kFieldCount; ++f) record[static_cast<std::size_t>(f)] = (*this)[f];
        return record;
    }

  private:
    const EventRecord* record_ = nullptr;
    const FieldStore* store_ = nullptr;
    const RowSlots* slots_ = nullptr;
};

}  // namespace zelvaret
