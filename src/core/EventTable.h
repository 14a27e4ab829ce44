#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/EventRecord.h"

namespace zelvaret {

// The in-memory table of all records, rows 0 to lastRow(). Every change of a
// row or of the row count goes through this class, so that observers (the
// scheduler's cache of parsed schedules, the list view) can follow it.
class EventTable {
  public:
    using ChangeListener = std::function<void(int row)>;  // row -1: the whole table

    EventTable();  // one row of empty fields

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int lastRow() const { return rowCount() - 1; }
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    const EventRecord& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::string& field(int row, int field) const {
        return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(field));
    }

    void setField(int row, int field, std::string value);
    void setRow(int row, EventRecord record);
    void insertRow(int before, EventRecord record);
    void removeRow(int row);
    void replaceAll(std::vector<EventRecord> rows);  // a load; an empty list gives one empty row
    const std::vector<EventRecord>& rows() const { return rows_; }

    // A counter that changes with every modification: cheap "did anything change".
    std::uint64_t revision() const { return revision_; }
    // Listeners are told of every change, after it is made.
    void addChangeListener(ChangeListener listener) { listeners_.push_back(std::move(listener)); }

    // The normalisation applied after every load (fields 5, 25, 9 and 15).
    void normalise();
    static void normaliseRecord(EventRecord& record);

  private:
    void changed(int row);

    std::vector<EventRecord> rows_;
    std::uint64_t revision_ = 0;
    std::vector<ChangeListener> listeners_;
};

}  // namespace zelvaret
