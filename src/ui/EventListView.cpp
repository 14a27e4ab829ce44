/*
 * Shows the event list as a table and turns mouse, key and focus events into signals, leaving the
 * action to the receiver. The constructor fits the font first, then takes the row height from it,
 * and builds a scroll bar that mirrors Qt's hidden one. A row change ends in currentChanged(),
 * which emits rowChosen unless showSelection() has set settingSelection_. The current cell's
 * column matters as well: Enter acts on it, and the help text follows it or the pointer.
 */
#include "ui/EventListView.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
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

constexpr int kHeaderHeightTwips = 270;
constexpr int kScrollBarWidthTwips = 225;
constexpr double kListPointSize = 8.25;

// Draws the current cell of the focused list with a dotted frame, so that
// the column Enter acts on can be seen.
class CurrentCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        // The style's own focus frame is suppressed here; the test below reads the untouched
        // option, so the focus is still known.
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus)) return;
        painter->save();
        QPen dotted(option.state & QStyle::State_Selected ? Qt::white : Qt::black);
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);
        // A one-pixel outline covers one pixel more than the rectangle given, so a 100 by 18 cell
        // is drawn as 99 by 17 to stay inside.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

// An empty list puts no limit on the font, since fitFont() measures just these texts.
QStringList EventListView::longestCellTexts(ListColumn column) {
    switch (column) {
        case ListColumn::Number:
            return {QStringLiteral("999")};
        case ListColumn::When: {
            // The day words, "Unspecified" and a date, each with the time;
            // digits are equally wide in the desktop fonts.
            QStringList texts;
            for (const char* day : {"Sundays", "Mondays", "Tuesdays", "Wednesdays", "Thursdays",
                                    "Fridays", "Saturdays", "Everyday", "Weekdays", "Unspecified",
                                    "00/00/0000", "00.00.0000", "0000-00-00"}) {
                texts << QString::fromLatin1(day) + QStringLiteral(" at 00:00:00");
            }
            return texts;
        }
        case ListColumn::Type:
            return {QStringLiteral("Event"), QStringLiteral("Alarm"), QStringLiteral("Multi"),
                    QStringLiteral("Task")};
        case ListColumn::Enable:
            return {QStringLiteral("On"), QStringLiteral("Off")};
        case ListColumn::Description:
            return {};  // the user's own text, of any length
    }
    return {};
}

int EventListView::textRoom(ListColumn column) const {
    // The same margin that Qt's styles leave on each side of an item's text, so the width measured
    // matches the width drawn.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int room = twips(listColumnInfo(column).widthTwips) - 2 * margin;
    // The scroll bar stands over the right end of the last column.
    if (column == EventListModel::columnAt(kListColumnCount - 1)) {
        room -= twips(kScrollBarWidthTwips);
    }
    return room;
}

void EventListView::fitFont() {
    // Starts at the largest size and goes down by quarter points until each text fits, for example
    // 8.25, 8.0, 7.75. The loop ends at 6.0 points even if a text is still too wide.
    QFont font = sansFont(kListPointSize, false);
    auto fits = [this](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (const ListColumnInfo& info : listColumnsLeftToRight()) {
            for (const QString& text : longestCellTexts(info.column)) {
                if (metrics.horizontalAdvance(text) > textRoom(info.column)) return false;
            }
        }
        return true;
    };
    while (!fits(font) && font.pointSizeF() > 6.0) font.setPointSizeF(font.pointSizeF() - 0.25);
    setFont(font);
}

int EventListView::rowPitchFor(const QFont& font) {
    // A font height of 14 gives 15.4, rounded to 15 pixels.
    return static_cast<int>(std::lround(1.1 * QFontMetrics(font).height()));
}

EventListView::EventListView(EventListModel* model, QWidget* parent) : QTableView(parent) {
    setObjectName(QStringLiteral("eventList"));
    setAccessibleName(QStringLiteral("List of scheduled events"));
    // The model comes before the header set-up, because the column sections set below exist only
    // once it is there.
    setModel(model);
    // The view does not own its delegate; the parent given here frees it.
    setItemDelegate(new CurrentCellDelegate(this));
    fitFont();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt's bar is hidden but still holds the scroll range and value, which the bar from
    // buildScrollBar() copies.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setMouseTracking(true);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowPitchFor(font()));

    QHeaderView* header = horizontalHeader();
    header->setObjectName(QStringLiteral("columnHeader"));
    header->setAccessibleName(QStringLiteral("Sort the list by a column"));
    header->setFont(sansFont(8.25, false));
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setMinimumSectionSize(1);
    header->setFixedHeight(twips(kHeaderHeightTwips));
    header->setStretchLastSection(true);
    for (int viewColumn = 0; viewColumn < kListColumnCount; ++viewColumn) {
        header->setSectionResizeMode(viewColumn, QHeaderView::Fixed);
        header->resizeSection(
            viewColumn, twips(listColumnInfo(EventListModel::columnAt(viewColumn)).widthTwips));
    }
    header->setMouseTracking(true);
    header->viewport()->setMouseTracking(true);
    // Mouse events over the header go to its viewport, not to this view, so eventFilter() picks
    // them up there.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int viewColumn) { emit headerClicked(EventListModel::columnAt(viewColumn)); });

    // The list never scrolls sideways: "#" always stays in view.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Going back to 0 raises valueChanged once more, and the test ends it there.
        if (value != 0) horizontalScrollBar()->setValue(0);
    });
    buildScrollBar();
    setTextColour(Qt::black);
}

void EventListView::buildScrollBar() {
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("listScrollBar"));
    scrollBar_->setAccessibleName(QStringLiteral("Scroll the list of scheduled events"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    QScrollBar* inner = verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
        scrollBar_->setRange(minimum, maximum);
        scrollBar_->setPageStep(verticalScrollBar()->pageStep());
        scrollBar_->setEnabled(maximum > minimum);
    });
    // The two bars drive each other without a loop, because setValue() with the value already held
    // emits nothing.
    connect(inner, &QScrollBar::valueChanged, scrollBar_, &QScrollBar::setValue);
    connect(scrollBar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // A range set before the connections were made sent no signal here, so it is copied once by
    // hand.
    scrollBar_->setRange(inner->minimum(), inner->maximum());
    scrollBar_->setEnabled(inner->maximum() > inner->minimum());
}

void EventListView::placeScrollBar() {
    // updateGeometries() can run while the constructor is still at work, before the bar exists.
    if (scrollBar_ == nullptr) return;
    const int frame = frameWidth();
    const int top = frame + horizontalHeader()->height();
    const int width = twips(kScrollBarWidthTwips);
    // In a view 600 by 300 with a frame of 1, a header of 18 and a bar of 15, the bar stands at x
    // 584, y 19 and is 280 high.
    scrollBar_->setGeometry(this->width() - frame - width, top, width, height() - top - frame);
    scrollBar_->raise();
}

void EventListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeScrollBar();
}

void EventListView::updateGeometries() {
    QTableView::updateGeometries();
    placeScrollBar();
}

void EventListView::showSelection(int position) {
    if (!model() || position < 0 || position >= model()->rowCount()) return;
    // setCurrentIndex() calls currentChanged() before it returns, so the flag must cover that call
    // for rowChosen to stay silent.
    settingSelection_ = true;
    // Keeps the current column, so that Enter goes on acting on the same one; without a current
    // cell it is Description.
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
    // Qt gives -1 where no column lies, which the model's columnAt() must not get.
    if (viewColumn < 0) return std::nullopt;
    return EventListModel::columnAt(viewColumn);
}

ListColumn EventListView::currentListColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? EventListModel::columnAt(current.column()) : ListColumn::Description;
}

int EventListView::rowTop(int position) const {
    // Qt counts rows from the viewport's top, which lies below the header; a row at 34 in a
    // viewport at 19 gives 53.
    return viewport()->geometry().top() + rowViewportPosition(position);
}

QRect EventListView::cellRect(int position, ListColumn column) const {
    const QRect inViewport =
        visualRect(model()->index(position, EventListModel::viewColumnOf(column)));
    return inViewport.translated(viewport()->geometry().topLeft());
}

void EventListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    // Left and Right move the current column: its help follows it.
    if (previous.isValid() && previous.column() != current.column() && hasFocus()) {
        emit helpText(listHelpOf(EventListModel::columnAt(current.column())));
    }
    // A move within the row changes what Enter does but not the record chosen, so rowChosen stays
    // silent.
    if (settingSelection_ || current.row() == previous.row()) return;
    emit rowChosen(current.row());
}

void EventListView::setRowsVisible(bool visible) {
    viewport()->setVisible(visible);
    // Focus already held is given up here, because the new policy only stops the list from gaining
    // it by click or Tab.
    if (!visible && hasFocus()) clearFocus();
    setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
}

void EventListView::keyPressEvent(QKeyEvent* event) {
    // isHidden() is true just for a viewport hidden by setRowsVisible(), not for one whose window
    // is not shown yet. The ignored key goes on to the parent widget.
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
            // Qt's table needs Ctrl for Home and End to change the row; without it they move along
            // the row.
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
        // settingSelection_ is off, so this emits rowChosen before columnActivated below, and the
        // receiver knows the row first.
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
    // The inactive group gets the same colours, so the chosen row looks alike when another window
    // is active.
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
    // With mouse tracking on, moves arrive without a button held, so the help follows the pointer;
    // the event still goes to Qt below.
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
            // The filter runs before the header handles the release, so the list has the focus by
            // the time headerClicked comes.
            setFocus(Qt::MouseFocusReason);  // the list under the header takes the focus
        }
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace zelvaret
