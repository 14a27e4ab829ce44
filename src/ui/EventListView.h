#pragma once

#include <QTableView>

#include "ui/presenters/ListColumn.h"

namespace zelvaret {

class EventListModel;

// The main list as one multi-column view: the five columns side by side
// under their header buttons, one row selected at a time, rows at a fixed
// pitch. It reports what the user does (a row reached by click or key, a
// double-click or Enter on a column, Space, the right button, a header
// click, what the pointer is over) and shows what it is told; it never sorts.
class EventListView : public QTableView {
    Q_OBJECT
  public:
    explicit EventListView(EventListModel* model, QWidget* parent = nullptr);

    // Selects a list position and brings it into view, without reporting it
    // as the user's choice.
    void showSelection(int position);
    // Shows or hides the rows (the password's "ShoData"). Hidden rows take
    // neither the focus nor keys, so no command reaches a record unseen.
    void setRowsVisible(bool visible);
    // The list column under a point of the viewport (nullopt outside the cells).
    std::optional<ListColumn> columnAt(QPoint viewportPoint) const;
    // The column that Enter acts on: the current cell's.
    ListColumn currentListColumn() const;
    // The top of the cell of a list position, in this view's coordinates.
    int rowTop(int position) const;
    // The rectangle of a cell, in this view's coordinates.
    QRect cellRect(int position, ListColumn column) const;

    // 1.1 times the height of a line of text in the list's font.
    static int rowPitchFor(const QFont& font);

  signals:
    void rowChosen(int position);
    void columnActivated(zelvaret::ListColumn column);
    void spacePressed();
    void popupRequested(zelvaret::ListColumn column, QPoint globalPosition);
    void headerClicked(zelvaret::ListColumn column);
    void helpText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void currentRowChanged(const QModelIndex& current);
    void setTextColour(const QColor& colour);

    bool settingSelection_ = false;
};

}  // namespace zelvaret
