/*
 * Shows the termination queue as a list that is rebuilt from the presenter on a timer while the
 * window is visible. Each refresh() hands the selected row to the presenter, which updates its
 * lines, and showLines() then writes lines, selection and button states back. Clear and End Now
 * act through the presenter and refresh at once instead of waiting for the next tick. The layout
 * also comes from the presenter, which is told the list's width in return.
 */
#include "ui/windows/QueueWindow.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kWindowWidth = 4005;
constexpr int kWindowHeight = 3570;
constexpr int kButtonWidth = 63;  // pixels
constexpr int kButtonHeight = 25;

}  // namespace

QueueWindow::QueueWindow(TerminationQueue& queue, Host& host, Timers& timers, QWidget* parent)
    : QDialog(parent),
      presenter_(queue, host,
                 [this](std::string_view text) {
                     // list_ is read when the presenter measures a line, not when this function is
                     // made. It is still null while the presenter is constructed, so nothing may
                     // be measured until the list exists.
                     return QFontMetrics(list_->font()).horizontalAdvance(fromUtf8(text));
                 }),
      refreshTimer_(timers, QueueWindowPresenter::kRefreshMilliseconds, [this] { refresh(); }) {
    setWindowFrame(*this, WindowFrame::ResizableDialog);
    setObjectName(QStringLiteral("queueWindow"));
    setWindowTitle(fromUtf8(QueueWindowPresenter::kCaption));
    setFont(sansFont(8.25, true));
    setBackground(*this, kWindowGrey);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("queueList"));
    list_->setAccessibleName(fromUtf8(QueueWindowPresenter::kCaption));
    list_->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    // A line that fits in no form can still be read to its end.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A line counts as chosen when it is selected: the list makes its first
    // line current, unselected, as soon as it gets the focus.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { presenter_.select(selectedRow()); });

    // Both arrays follow the order of kClose, kClear and kEndNow, since buttons_ is indexed by
    // these constants.
    const char* captions[] = {"Close", "Clear", "End Now"};
    const char* objectNames[] = {"closeButton", "clearButton", "endNowButton"};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(QString::fromLatin1(objectNames[i]));
        // Keeps Enter in the list from pressing one of the buttons.
        button->setAutoDefault(false);
        buttons_[i] = button;
    }
    buttons_[kClear]->setEnabled(false);
    buttons_[kEndNow]->setEnabled(false);
    connect(buttons_[kClose], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_[kClear], &QPushButton::clicked, this, [this] {
        presenter_.clearSelected();
        refresh();
    });
    connect(buttons_[kEndNow], &QPushButton::clicked, this, [this] {
        presenter_.endSelectedNow();
        refresh();
    });

    setMinimumSize(clientSizeForWindowTwips(QueueWindowPresenter::kMinWidthTwips,
                                            QueueWindowPresenter::kMinHeightTwips));
    resize(clientSizeForWindowTwips(kWindowWidth, kWindowHeight));
    // A hidden widget gets its resize event only when it is shown, so the first layout is made by
    // hand.
    applyLayout();
    zelvaret::centreOnScreen(*this);
}

QStringList QueueWindow::lines() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i) texts << list_->item(i)->text();
    return texts;
}

void QueueWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is filled before the timer starts, so the window does not open empty for a whole
    // interval.
    presenter_.activate();
    showLines();
    refreshTimer_.start();
}

void QueueWindow::hideEvent(QHideEvent* event) {
    // A hidden window does no refreshing; showEvent() starts the timer again.
    refreshTimer_.stop();
    QDialog::hideEvent(event);
}

void QueueWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyLayout();
}

void QueueWindow::applyLayout() {
    const QueueWindowPresenter::Layout layout = QueueWindowPresenter::layoutFor(width(), height());
    // The list gets its geometry first because the width passed on at the end is read from it.
    list_->setGeometry(layout.listLeft, layout.listTop, layout.listWidth, layout.listHeight);
    buttons_[kClear]->setGeometry(layout.clearLeft, layout.buttonTop, kButtonWidth, kButtonHeight);
    buttons_[kEndNow]->setGeometry(layout.endNowLeft, layout.buttonTop, kButtonWidth,
                                   kButtonHeight);
    buttons_[kClose]->setGeometry(layout.closeLeft, layout.buttonTop, kButtonWidth, kButtonHeight);
    // Lines must fit inside the list's frame.
    presenter_.setListWidth(list_->viewport()->width() > 0 ? list_->contentsRect().width()
                                                           : layout.listWidth);
}

void QueueWindow::showLines() {
    // Clearing and selecting would emit itemSelectionChanged and hand the presenter a passing -1
    // in the middle of the refill.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const QueueWindowPresenter::Line& line : presenter_.lines()) {
        auto* item = new QListWidgetItem(fromUtf8(line.text), list_);
        item->setData(Qt::UserRole, line.entry);
    }
    // With no selection in the presenter, the refilled list is left without a current row.
    if (presenter_.selectedIndex() >= 0) list_->setCurrentRow(presenter_.selectedIndex());
    buttons_[kClear]->setEnabled(presenter_.clearEnabled());
    buttons_[kEndNow]->setEnabled(presenter_.endNowEnabled());
}

int QueueWindow::selectedRow() const {
    // The selection is asked, not currentRow(), because a line can be current without being
    // selected; -1 stands for none.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void QueueWindow::refresh() {
    // The row is read before showLines() clears the list, which would lose it.
    presenter_.refresh(selectedRow());
    showLines();
}

}  // namespace zelvaret
