/*
 * Hands the presenter's cells and captions to Qt's views and passes on its changes as model
 * signals. Positions are the presenter's rows, while columns are translated between view order and
 * ListColumn by columnAt() and viewColumnOf().
 */
#include "ui/EventListModel.h"

#include "ui/presenters/DisplayPrefix.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

EventListModel::EventListModel(const EventListPresenter& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

ListColumn EventListModel::columnAt(int viewColumn) {
    // Needs a valid view column: Qt's -1 for no column would become a huge index in the cast.
    return listColumnsLeftToRight().at(static_cast<std::size_t>(viewColumn)).column;
}

int EventListModel::viewColumnOf(ListColumn column) {
    const auto& columns = listColumnsLeftToRight();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].column == column) return static_cast<int>(i);
    }
    return 0;
}

int EventListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : list_.rowCount();
}

int EventListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumnCount;
}

QVariant EventListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    // Only the start of an over-long text is drawn; the record keeps it whole.
    return fromUtf8(displayPrefix(list_.cell(columnAt(index.column()), index.row())));
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= kListColumnCount) return {};
    return fromUtf8(listColumnInfo(columnAt(section)).caption);
}

void EventListModel::changed(const ListChange& change) {
    switch (change.kind) {
        case ListChange::Kind::Rebuilt:
            // data() reads the presenter directly, so there is nothing to move here; the reset
            // makes the view drop its current cell and selection and read again.
            beginResetModel();
            endResetModel();
            break;
        case ListChange::Kind::CellChanged: {
            const QModelIndex cell = index(change.position, viewColumnOf(change.column));
            emit dataChanged(cell, cell, {Qt::DisplayRole});
            break;
        }
        case ListChange::Kind::SelectionMoved:
        case ListChange::Kind::CaptionsChanged:
            break;  // the view's business
    }
}

}  // namespace zelvaret
