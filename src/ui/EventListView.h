#pragma once

#include <QStringList>
#include <QTableView>

#include "ui/presenters/ListColumn.h"

class QScrollBar;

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

    // The list's own scroll bar at the frame's right edge, below the header
    // row (the view's built-in bar is never shown).
    QScrollBar* scrollBar() const { return scrollBar_; }
    // The longest texts the columns can get from a record's schedule, type
    // and switch; the list's font is the largest up to 8.25 points that
    // shows each of them whole in its column.
    static QStringList longestCellTexts(ListColumn column);
    // The room for a cell's text in a column, in pixels.
    int textRoom(ListColumn column) const;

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
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setTextColour(const QColor& colour);
    void buildScrollBar();
    void placeScrollBar();
    void fitFont();

    QScrollBar* scrollBar_ = nullptr;
    bool settingSelection_ = false;
};

}  // namespace zelvaret
