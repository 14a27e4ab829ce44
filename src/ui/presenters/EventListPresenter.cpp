/*
 * Maps list positions to table rows and supplies the text, selection and captions the view shows.
 * A rebuild resets the display order, sorts it, records where each row landed, then places the
 * selection and notifies the listener. Between rebuilds, cell texts are computed on demand from
 * the table, unless an override for that position exists. Overrides come from setCellAt or from
 * the table's listener, which saves a row's old texts just before the row changes. The order and
 * the selected position live in the shared application state, so lookups check them against the
 * current table.
 */
#include "ui/presenters/EventListPresenter.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "ui/presenters/ListSort.h"
#include "ui/presenters/RecordKind.h"

namespace zelvaret {

namespace {

// The second menu's title for a record kind.
std::string_view menuTitleFor(RecordKind kind) {
    // The ampersand marks the menu's keyboard mnemonic in Qt.
    switch (kind) {
        case RecordKind::Event:
            return "E&vent";
        case RecordKind::Alarm:
            return "&Alarm";
        case RecordKind::Task:
            return "&Task";
        case RecordKind::Multi:
            return "&List";
    }
    return "E&vent";
}

}  // namespace

EventListPresenter::EventListPresenter(AppState& state, ScheduleTextSource scheduleText)
    : state_(state),
      scheduleText_(std::move(scheduleText)),
      self_(std::make_shared<EventListPresenter*>(this)) {
    // A strong copy would keep the holder alive after the presenter is destroyed and leave a
    // dangling pointer inside it. With the weak one, lock fails and the call does nothing.
    std::weak_ptr<EventListPresenter*> weak = self_;
    state_.table.addBeforeRowChangeListener([weak](int row) {
        if (const std::shared_ptr<EventListPresenter*> self = weak.lock())
            (*self)->keepCellsOf(row);
    });
}

void EventListPresenter::keepCellsOf(int row) {
    // Rows added to the table since the last rebuild have no entry in positionOf_ and no cell to
    // keep.
    if (row < 0 || row >= std::ssize(positionOf_)) return;
    const int position = positionOf_[static_cast<std::size_t>(row)];
    // The position dates from the last rebuild, so it is confirmed against the current order,
    // which beginLoad may have emptied.
    if (position < 0 || position >= rowCount_ || rowAt(position) != row) return;
    for (const ListColumn column :
         {ListColumn::Description, ListColumn::Enable, ListColumn::Type, ListColumn::When}) {
        // Text that is already set wins, so after several changes to a row the cell still shows
        // what it had before the first. The number column is not in the list because its text
        // depends on the row index alone.
        if (setCellFor(column, position) == nullptr)
            setCells_.push_back({column, position, cellText(column, row)});
    }
}

void EventListPresenter::beginLoad() {
    state_.displayOrder.clear();
    firstBuild_ = true;
}

ListColumn EventListPresenter::sortColumn() const {
    const int number = state_.settings.eventSort;
    // The number comes from the settings and is checked before the cast.
    return isListColumnNumber(number) ? static_cast<ListColumn>(number) : ListColumn::Number;
}

std::string EventListPresenter::cellText(ListColumn column, int row) const {
    if (!state_.table.validRow(row)) return {};
    const RecordView record = state_.table.row(row);
    switch (column) {
        case ListColumn::Description:
            return std::string(record[field::Description]);
        case ListColumn::Enable:
            return std::string(record[field::Enabled]);
        case ListColumn::Type:
            return std::string(record[field::Type]);
        case ListColumn::Number:
            return std::to_string(row);
        case ListColumn::When:
            // Calling an empty std::function would throw, so a missing source gives an empty text.
            return scheduleText_ ? scheduleText_(record, ScheduleTextForm::Display) : std::string();
    }
    return {};
}

void EventListPresenter::rebuild() {
    const int rows = state_.table.rowCount();
    std::vector<DisplayEntry>& order = state_.displayOrder;
    if (std::ssize(order) < rows) order.resize(static_cast<std::size_t>(rows));

    // What the old list says about the selection, before it is replaced.
    const int oldCount = rowCount();
    const int oldPosition = state_.selectedPosition;
    // With 5 old rows, position 5 counts as past the end (4 < 5); with an empty old list, position
    // 0 does too.
    const bool selectionWasPastEnd = oldCount - 1 < oldPosition;
    // The row is remembered rather than the position, since sorting can move it. It must be read
    // before the order is reset below.
    const int rememberedRow =
        (oldPosition >= 0 && oldPosition < oldCount && oldPosition < std::ssize(order))
            ? order[static_cast<std::size_t>(oldPosition)].row
            : 0;

    // Back to table order. The branch for the number column does no sorting and relies on this.
    for (std::size_t i = 0; i < order.size(); ++i) order[i].row = static_cast<int>(i);
    rowCount_ = rows;
    // Overrides are keyed by position and would appear on other rows once the order changes.
    setCells_.clear();
    const ListColumn sortBy = sortColumn();
    if (sortBy == ListColumn::Number) {
        // Table order: each row is at its own position.
        positionOf_.resize(static_cast<std::size_t>(rows));
        std::iota(positionOf_.begin(), positionOf_.end(), 0);
    } else {
        // The keys are needed only while sorting.
        std::vector<std::string> keys(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            keys[static_cast<std::size_t>(i)] =
                sortKeyFor(state_.table.row(i), sortBy, scheduleText_);
        sortDisplayEntries(order, keys, sortBy);
        // Here -1 stands for a row without a position; keepCellsOf and positionAfterRebuild both
        // test for it.
        positionOf_.assign(static_cast<std::size_t>(rows), -1);
        for (int i = 0; i < rows; ++i) {
            const int row = order[static_cast<std::size_t>(i)].row;
            if (row >= 0 && row < rows) positionOf_[static_cast<std::size_t>(row)] = i;
        }
    }

    // Set before the notice, so that a listener reading the selection gets the new one.
    state_.selectedPosition = positionAfterRebuild(selectionWasPastEnd, rememberedRow);
    notify({ListChange::Kind::Rebuilt});
    captionsFollowSelection();
}

void EventListPresenter::headerClicked(ListColumn column) {
    state_.settings.eventSort = static_cast<int>(column);
    rebuild();
}

int EventListPresenter::positionAfterRebuild(bool selectionWasPastEnd, int rememberedRow) const {
    const int lastRow = state_.table.lastRow();
    int position = state_.selectedPosition;
    if (firstBuild_) {
        position = 0;
    } else if (selectionWasPastEnd) {
        // This is the last row but one: 3 when lastRow is 4. For a single row it gives -1, which
        // the clamp raises to 0.
        position = lastRow - 1;
    } else if (rememberedRow >= 0 && rememberedRow < std::ssize(positionOf_) &&
               positionOf_[static_cast<std::size_t>(rememberedRow)] >= 0) {
        // If the selected row 7 is now sorted to position 2, the selection becomes 2 and stays on
        // the same record.
        position = positionOf_[static_cast<std::size_t>(rememberedRow)];
    }
    // A selection outside the new list (a shorter file was opened, or the
    // old list was empty) would name no record: keep it inside.
    return std::clamp(position, 0, lastRow);
}

void EventListPresenter::select(int position) {
    if (position < 0 || position >= rowCount()) return;
    if (position != state_.selectedPosition) {
        state_.selectedPosition = position;
        notify({ListChange::Kind::SelectionMoved, ListColumn::Description, position});
    }
    // Runs even when the position is unchanged, because the record's type may have changed since.
    captionsFollowSelection();
}

std::string EventListPresenter::cell(ListColumn column, int position) const {
    // An override takes precedence over the table's text.
    if (const SetCell* set = setCellFor(column, position)) return set->text;
    const std::optional<int> row = rowAt(position);
    return row ? cellText(column, *row) : std::string();
}

std::vector<std::string> EventListPresenter::column(ListColumn column) const {
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(rowCount_));
    for (int position = 0; position < rowCount_; ++position)
        cells.push_back(cell(column, position));
    return cells;
}

const EventListPresenter::SetCell* EventListPresenter::setCellFor(ListColumn column,
                                                                  int position) const {
    for (const SetCell& set : setCells_)
        if (set.column == column && set.position == position) return &set;
    return nullptr;
}

void EventListPresenter::forgetSetCell(ListColumn column, int position) {
    std::erase_if(setCells_, [&](const SetCell& set) {
        return set.column == column && set.position == position;
    });
}

std::optional<int> EventListPresenter::selectedRow() const {
    return rowAt(state_.selectedPosition);
}

std::optional<int> EventListPresenter::rowAt(int position) const {
    // rowCount_ is fixed at the last rebuild, but beginLoad empties the order without changing it,
    // so both limits are needed.
    if (position < 0 || position >= rowCount() || position >= std::ssize(state_.displayOrder))
        return std::nullopt;
    const int row = state_.displayOrder[position].row;
    // The table may have lost rows since the order was built.
    if (!state_.table.validRow(row)) return std::nullopt;
    return row;
}

void EventListPresenter::setCell(ListColumn column, std::string text) {
    setCellAt(column, state_.selectedPosition, std::move(text));
}

void EventListPresenter::setCellAt(ListColumn column, int position, std::string text) {
    if (position < 0 || position >= rowCount_) return;
    // Keeps one override per cell. setCellFor returns the first match, so an older entry would
    // hide the new text.
    forgetSetCell(column, position);
    setCells_.push_back({column, position, std::move(text)});
    notify({ListChange::Kind::CellChanged, column, position});
}

void EventListPresenter::refreshCell(ListColumn column) {
    if (!selectedRow()) return;
    // The cell shows its row's text again.
    forgetSetCell(column, state_.selectedPosition);
    notify({ListChange::Kind::CellChanged, column, state_.selectedPosition});
}

void EventListPresenter::captionsFollowSelection() {
    const std::optional<int> row = selectedRow();
    if (!row) return;
    const std::string_view type = state_.table.field(*row, field::Type);
    // Starts from the current title, which remains if the type is not a known kind. A "Task"
    // record gives "&Task" and the button "Edit Task".
    std::string title = menuTitle_;
    if (const std::optional<RecordKind> kind = recordKindOf(type))
        title = std::string(menuTitleFor(*kind));
    setCaptions(std::move(title), "Edit " + std::string(type));
}

void EventListPresenter::setCaptions(std::string menuTitle, std::string buttonCaption) {
    // Selecting another record of the same type causes no redundant notice.
    if (menuTitle == menuTitle_ && buttonCaption == editButtonCaption_) return;
    menuTitle_ = std::move(menuTitle);
    editButtonCaption_ = std::move(buttonCaption);
    notify({ListChange::Kind::CaptionsChanged});
}

void EventListPresenter::notify(const ListChange& change) const {
    // The listener runs inside the call, so callers finish updating the state it may read before
    // they notify.
    if (listener_) listener_(change);
}

}  // namespace zelvaret
