/*
 * Builds the Window List dialog and passes what the user does on to its WindowListPresenter. The
 * constructor lays out the list and buttons in twips, fills the list from the presenter and only
 * then connects the signals. After that each selection goes to the presenter by row number, and OK
 * lets it act before the dialog closes. An event filter on the controls supplies the help line and
 * takes the right button away from the list.
 */
#include "ui/windows/WindowListDialog.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// All in twips: the client area of 5400 by 3600 is 360 by 240 pixels.
constexpr int kClientWidth = 5400;
constexpr int kClientHeight = 3600;
constexpr int kMargin = 90;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 180;

}  // namespace

WindowListDialog::WindowListDialog(AppState& state, Platform& platform, WindowListTarget target,
                                   HelpLine helpLine, QWidget* parent)
    : QDialog(parent), presenter_(state, platform, target), helpLine_(std::move(helpLine)) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("windowListDialog"));
    setWindowTitle(fromUtf8(WindowListPresenter::kCaption));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, mouseMoveEvent would come only while a button is held, and the help line
    // would not clear as the pointer leaves a control.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    // Laid out from the bottom up: the buttons start at 3600 - 90 - 375 = 3135 twips, pixel 209,
    // and the list takes the height above them less a margin on both sides.
    const int buttonTop = kClientHeight - kMargin - kButtonHeight;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("windowTitlesList"));
    list_->setGeometry(
        twipsRect(kMargin, kMargin, kClientWidth - 2 * kMargin, buttonTop - 2 * kMargin));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(QStringLiteral("Window titles"));
    list_->setAccessibleDescription(fromUtf8(WindowListPresenter::listHelp()));
    list_->installEventFilter(this);
    // Mouse events on the entries go to the viewport, while focus and the context-menu key go to
    // the list itself, so both need the filter.
    list_->viewport()->installEventFilter(this);

    // Centres the pair: (5400 - 2190 - 180) / 2 = 1515 twips stay free on either side.
    const int buttonsLeft = (kClientWidth - 2 * kButtonWidth - kButtonGap) / 2;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(buttonsLeft, buttonTop, kButtonWidth, kButtonHeight));
    ok_->setDefault(true);
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setAccessibleDescription(fromUtf8(WindowListPresenter::okHelp()));
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &WindowListDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(
        twipsRect(buttonsLeft + kButtonWidth + kButtonGap, buttonTop, kButtonWidth, kButtonHeight));
    // Keeps OK the default button even while Cancel has the focus.
    cancel_->setAutoDefault(false);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    cancel_->setAccessibleDescription(fromUtf8(WindowListPresenter::cancelHelp()));
    cancel_->installEventFilter(this);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Filled before the connections are made, so that setting the preselected row is not reported
    // back to the presenter as a choice of the user's.
    fillList();
    connect(list_, &QListWidget::itemSelectionChanged, this, &WindowListDialog::selectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, &WindowListDialog::okClicked);
    setTabOrder(list_, ok_);
    setTabOrder(ok_, cancel_);
    list_->setFocus();
    centreOnScreen(*this);
}

// Adds the entries in the presenter's order. The row number serves as the entry's index in both
// directions, so the list must not be sorted or filtered on its own.
void WindowListDialog::fillList() {
    for (const WindowListEntry& entry : presenter_.entries()) {
        list_->addItem(fromUtf8(entry.title));
    }
    if (const auto selected = presenter_.selection()) {
        list_->setCurrentRow(static_cast<int>(*selected));
    }
}

void WindowListDialog::selectionChanged() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With nothing selected the presenter keeps its last choice.
    if (selected.isEmpty()) return;
    presenter_.select(static_cast<std::size_t>(list_->row(selected.front())));
}

void WindowListDialog::okClicked() {
    // Comes before accept(), so the presenter has done its work by the time the dialog reports its
    // result.
    presenter_.ok();
    accept();
}

void WindowListDialog::showProgramPath() {
    // Shown as the caption; a screen reader hears it as the dialog's new name.
    setWindowTitle(fromUtf8(presenter_.programPathText()));
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// Returns true for events the list must not see. A right press would otherwise select the entry
// under the pointer; the release and the double-click are swallowed with it, and only the press
// shows the path. Other buttons pass through.
bool WindowListDialog::filterListMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // The right button shows the path and leaves the selection alone.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton) return false;
            if (event->type() == QEvent::MouseButtonPress) showProgramPath();
            return true;
        }
        case QEvent::ContextMenu:
            // The press has shown it already.
            return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
        default:
            return false;
    }
}

bool WindowListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && filterListMouse(event)) return true;
    // This is the context-menu key, sent to the list as it has the focus. The mouse's own request
    // was stopped at the viewport above.
    if (watched == list_ && event->type() == QEvent::ContextMenu) {
        showProgramPath();
        return true;
    }
    switch (event->type()) {
        case QEvent::Enter:
        // Enter serves the mouse and FocusIn the keyboard, so both get the same help.
        case QEvent::FocusIn:
            if (watched == list_) help(WindowListPresenter::listHelp());
            if (watched == ok_) help(WindowListPresenter::okHelp());
            if (watched == cancel_) help(WindowListPresenter::cancelHelp());
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void WindowListDialog::mouseMoveEvent(QMouseEvent* event) {
    // The pointer is on the dialog's bare surface, so the help of the last control is cleared.
    help({});
    QDialog::mouseMoveEvent(event);
}

void WindowListDialog::help(std::string_view text) {
    // Calling an empty std::function would throw, so a dialog may be made without a help line.
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
