#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventRecord.h"
#include "core/FieldStore.h"
#include "core/RecordView.h"

namespace zelvaret {

// The in-memory table of all records, rows 0 to lastRow(). Every change of a
// row or of the row count goes through this class, so that observers (the
// scheduler's cache of parsed schedules, the list view) can follow it.
//
// The rows of a load are the file's own text: each field is a view into one
// buffer, and a field that an edit or the normalisation changes is kept
// beside it (FieldStore). Fields are read through row() and field(), which
// copy nothing; record() gives an owned copy where one is kept.
class EventTable {
  public:
    using ChangeListener = std::function<void(int row)>;  // row -1: the whole table

    EventTable();  // one row of empty fields

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int lastRow() const { return rowCount() - 1; }
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    // A view of a row's fields, valid until the table changes.
    RecordView row(int index) const { return RecordView(store_, slotsOf(index)); }
    // One field, valid until the table changes.
    std::string_view field(int row, int field) const {
        return store_.text(slotsOf(row).at(static_cast<std::size_t>(field)));
    }
    // Where a row's fields lie in store() (for the data file's writer).
    const RowSlots& fieldSlots(int row) const { return slotsOf(row); }
    // An owned copy of a row.
    EventRecord record(int row) const { return this->row(row).toRecord(); }
    // Owned copies of every row.
    std::vector<EventRecord> records() const;

    void setField(int row, int field, std::string value);
    void setRow(int row, const EventRecord& record);
    void insertRow(int before, const EventRecord& record);
    void removeRow(int row);
    void replaceAll(const std::vector<EventRecord>& rows);  // an empty list gives one empty row
    // A load: the file's text and where each field lies in it. No rows give
    // one empty row.
    void replaceWithLoaded(TableText loaded);

    // A counter that changes with every modification: cheap "did anything change".
    std::uint64_t revision() const { return revision_; }
    // Listeners are told of every change, after it is made.
    void addChangeListener(ChangeListener listener) { listeners_.push_back(std::move(listener)); }
    // Told before one row's fields change (setField, setRow), while they
    // still read as before.
    void addBeforeRowChangeListener(ChangeListener listener) {
        beforeRowListeners_.push_back(std::move(listener));
    }

    // The normalisation applied after every load (fields 5, 25, 9 and 15).
    void normalise();
    static void normaliseRecord(EventRecord& record);
    // A load's normalisation in two steps: whether a row of a load's text
    // needs it (a RowCheck for splitDataFile), then the rows found so.
    static bool needsNormalising(std::string_view text, const RowSlots& row);
    void normaliseRows(const std::vector<std::uint32_t>& rows);

    // The loaded text, and the values kept beside it (for measurements).
    const FieldStore& store() const { return store_; }

  private:
    const RowSlots& slotsOf(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    void releaseRow(const RowSlots& fields);
    void normaliseSlots(RowSlots& fields);
    RowSlots keepRecord(const EventRecord& record);
    void changed(int row);
    void aboutToChange(int row);

    FieldStore store_;
    std::vector<RowSlots> rows_;
    std::uint64_t revision_ = 0;
    std::vector<ChangeListener> listeners_;
    std::vector<ChangeListener> beforeRowListeners_;
};

}  // namespace zelvaret
