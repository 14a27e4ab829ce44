#pragma once

#include <QAbstractTableModel>

#include "ui/presenters/EventListPresenter.h"

namespace zelvaret {

// The main list's cells as a Qt table model: data() asks the
// EventListPresenter for the one cell the view draws, which the presenter
// makes from its row then (nothing is kept per row). The view's columns stand
// in the order "#", "Description", "When", "Type", "Enable"; sorting is the
// presenter's, never the view's.
class EventListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit EventListModel(const EventListPresenter& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list column shown in a view column, and the view column of a list column.
    static ListColumn columnAt(int viewColumn);
    static int viewColumnOf(ListColumn column);

    // The presenter's list changed in this way.
    void changed(const ListChange& change);

  private:
    const EventListPresenter& list_;
};

}  // namespace zelvaret
