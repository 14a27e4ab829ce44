#include "ui/EventListView.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "ui/EventListModel.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret {

namespace {

// The focused list draws its text dark blue, as every focused field does.
const QColor kFocusedText{0x00, 0x00, 0x80};

QString listHelpOf(ListColumn column) {
    return fromUtf8(listColumnInfo(column).listHelp);
}

}  // namespace

int EventListView::rowPitchFor(const QFont& font) {
    return static_cast<int>(std::lround(1.1 * QFontMetrics(font).height()));
}

EventListView::EventListView(EventListModel* model, QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("List1"));
    setModel(model);
    setFont(sansFont(8.25, false));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setMouseTracking(true);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowPitchFor(font()));

    QHeaderView* header = horizontalHeader();
    header->setObjectName(QStringLiteral("lstbtn"));
    header->setFont(sansFont(8.25, false));
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setMinimumSectionSize(1);
    header->setFixedHeight(twips(270));
    header->setStretchLastSection(true);
    for (int viewColumn = 0; viewColumn < kListColumnCount; ++viewColumn) {
        header->setSectionResizeMode(viewColumn, QHeaderView::Fixed);
        header->resizeSection(
            viewColumn, twips(listColumnInfo(EventListModel::columnAt(viewColumn)).widthTwips));
    }
    header->setMouseTracking(true);
    header->viewport()->setMouseTracking(true);
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int viewColumn) { emit headerClicked(EventListModel::columnAt(viewColumn)); });

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current); });
    setTextColour(Qt::black);
}

void EventListView::showSelection(int position) {
    if (!model() || position < 0 || position >= model()->rowCount()) return;
    settingSelection_ = true;
    const QModelIndex index = model()->index(
        position, currentIndex().isValid() ? currentIndex().column()
                                           : EventListModel::viewColumnOf(ListColumn::Description));
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    settingSelection_ = false;
}

std::optional<ListColumn> EventListView::columnAt(QPoint viewportPoint) const {
    const int viewColumn = QTableView::columnAt(viewportPoint.x());
    if (viewColumn < 0) return std::nullopt;
    return EventListModel::columnAt(viewColumn);
}

ListColumn EventListView::currentListColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? EventListModel::columnAt(current.column()) : ListColumn::Description;
}

int EventListView::rowTop(int position) const {
    return viewport()->geometry().top() + rowViewportPosition(position);
}

QRect EventListView::cellRect(int position, ListColumn column) const {
    const QRect inViewport =
        visualRect(model()->index(position, EventListModel::viewColumnOf(column)));
    return inViewport.translated(viewport()->geometry().topLeft());
}

void EventListView::currentRowChanged(const QModelIndex& current) {
    if (settingSelection_ || !current.isValid()) return;
    emit rowChosen(current.row());
}

void EventListView::setRowsVisible(bool visible) {
    viewport()->setVisible(visible);
    if (!visible && hasFocus()) clearFocus();
    setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
}

void EventListView::keyPressEvent(QKeyEvent* event) {
    if (viewport()->isHidden()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit columnActivated(currentListColumn());
            return;
        case Qt::Key_Space:
            emit spacePressed();
            return;
        case Qt::Key_Home:
        case Qt::Key_End: {
            // Home and End go to the first and the last row, as in a list box.
            QKeyEvent rowKey(event->type(), event->key(), event->modifiers() | Qt::ControlModifier,
                             event->text());
            QTableView::keyPressEvent(&rowKey);
            return;
        }
        default:
            QTableView::keyPressEvent(event);
    }
}

void EventListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (std::optional<ListColumn> column = columnAt(event->position().toPoint())) {
            if (opensRecordPopup(*column)) {
                emit popupRequested(*column, event->globalPosition().toPoint());
            }
        }
        return;  // the right button never moves the selection
    }
    QTableView::mousePressEvent(event);
}

void EventListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    // The row double-clicked is the one acted on.
    if (index.row() != currentIndex().row()) {
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    emit columnActivated(EventListModel::columnAt(index.column()));
}

void EventListView::setTextColour(const QColor& colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(colours);
}

void EventListView::focusInEvent(QFocusEvent* event) {
    setTextColour(kFocusedText);
    emit helpText(listHelpOf(currentListColumn()));
    QTableView::focusInEvent(event);
}

void EventListView::focusOutEvent(QFocusEvent* event) {
    setTextColour(Qt::black);
    QTableView::focusOutEvent(event);
}

bool EventListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (std::optional<ListColumn> column = columnAt(move->position().toPoint())) {
            emit helpText(listHelpOf(*column));
        }
    }
    return QTableView::viewportEvent(event);
}

bool EventListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            const int viewColumn = horizontalHeader()->logicalIndexAt(move->position().toPoint());
            if (viewColumn >= 0) {
                emit helpText(fromUtf8(headerHoverHelp(EventListModel::columnAt(viewColumn))));
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            setFocus(Qt::MouseFocusReason);  // the list under the header takes the focus
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace zelvaret
