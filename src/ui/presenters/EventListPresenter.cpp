#include "ui/presenters/EventListPresenter.h"

#include <algorithm>
#include <charconv>

#include "ui/presenters/ListSort.h"
#include "ui/presenters/RecordKind.h"

namespace zelvaret {

namespace {

// The second menu's title for a record kind.
std::string_view menuTitleFor(RecordKind kind) {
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

// The row number a "#" cell shows; 0 when the text is not a number.
int rowNumberOf(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
}

}  // namespace

EventListPresenter::EventListPresenter(AppState& state, ScheduleTextSource scheduleText)
    : state_(state), scheduleText_(std::move(scheduleText)) {}

void EventListPresenter::beginLoad() {
    state_.displayOrder.clear();
    firstBuild_ = true;
}

ListColumn EventListPresenter::sortColumn() const {
    const int number = state_.settings.eventSort;
    return isListColumnNumber(number) ? static_cast<ListColumn>(number) : ListColumn::Number;
}

std::string EventListPresenter::cellText(ListColumn column, int row) const {
    if (!state_.table.validRow(row)) return {};
    const EventRecord& record = state_.table.row(row);
    switch (column) {
        case ListColumn::Description:
            return record[field::Description];
        case ListColumn::Enable:
            return record[field::Enabled];
        case ListColumn::Type:
            return record[field::Type];
        case ListColumn::Number:
            return std::to_string(row);
        case ListColumn::When:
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
    const bool selectionWasPastEnd = oldCount - 1 < oldPosition;
    const int rememberedRow =
        (oldPosition >= 0 && oldPosition < oldCount)
            ? rowNumberOf(cells_[static_cast<int>(ListColumn::Number)][oldPosition])
            : 0;

    for (std::size_t i = 0; i < order.size(); ++i) order[i].row = static_cast<int>(i);
    const ListColumn sortBy = sortColumn();
    if (sortBy != ListColumn::Number) {
        for (int i = 0; i < rows; ++i)
            order[i].sortKey = sortKeyFor(state_.table.row(i), sortBy, scheduleText_);
        sortDisplayEntries(order, rows, sortBy);
    }

    for (int c = 0; c < kListColumnCount; ++c) {
        std::vector<std::string>& cells = cells_[c];
        cells.clear();
        cells.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            cells.push_back(cellText(static_cast<ListColumn>(c), order[i].row));
    }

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
        position = lastRow - 1;
    } else {
        for (int i = 0; i <= lastRow; ++i) {
            if (state_.displayOrder[i].row == rememberedRow) {
                position = i;
                break;
            }
        }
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
    captionsFollowSelection();
}

const std::string& EventListPresenter::cell(ListColumn column, int position) const {
    static const std::string kNoCell;
    const std::vector<std::string>& cells = cells_[static_cast<int>(column)];
    return position >= 0 && position < std::ssize(cells) ? cells[position] : kNoCell;
}

std::optional<int> EventListPresenter::selectedRow() const {
    return rowAt(state_.selectedPosition);
}

std::optional<int> EventListPresenter::rowAt(int position) const {
    if (position < 0 || position >= rowCount() || position >= std::ssize(state_.displayOrder))
        return std::nullopt;
    const int row = state_.displayOrder[position].row;
    if (!state_.table.validRow(row)) return std::nullopt;
    return row;
}

void EventListPresenter::setCell(ListColumn column, std::string text) {
    setCellAt(column, state_.selectedPosition, std::move(text));
}

void EventListPresenter::setCellAt(ListColumn column, int position, std::string text) {
    std::vector<std::string>& cells = cells_[static_cast<int>(column)];
    if (position < 0 || position >= std::ssize(cells)) return;
    cells[position] = std::move(text);
    notify({ListChange::Kind::CellChanged, column, position});
}

void EventListPresenter::refreshCell(ListColumn column) {
    const std::optional<int> row = selectedRow();
    if (row) setCell(column, cellText(column, *row));
}

void EventListPresenter::captionsFollowSelection() {
    const std::optional<int> row = selectedRow();
    if (!row) return;
    const std::string& type = state_.table.field(*row, field::Type);
    std::string title = menuTitle_;
    if (const std::optional<RecordKind> kind = recordKindOf(type))
        title = std::string(menuTitleFor(*kind));
    setCaptions(std::move(title), "Edit " + type);
}

void EventListPresenter::setCaptions(std::string menuTitle, std::string buttonCaption) {
    if (menuTitle == menuTitle_ && buttonCaption == editButtonCaption_) return;
    menuTitle_ = std::move(menuTitle);
    editButtonCaption_ = std::move(buttonCaption);
    notify({ListChange::Kind::CaptionsChanged});
}

void EventListPresenter::notify(const ListChange& change) const {
    if (listener_) listener_(change);
}

}  // namespace zelvaret
