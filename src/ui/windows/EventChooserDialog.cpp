/*
 * Lets the user pick one of the presenter's lines. A change of selection goes through
 * lineClicked(), which passes the line on and then updates the summary and the Add button from the
 * presenter's answers. Add and a double click meet in addClicked(), where the presenter may still
 * refuse the record and the dialog stays open. Cancelling runs through reject().
 */
#include "ui/windows/EventChooserDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/windows/ElidedText.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kWindowWidthTwips = 2925;
constexpr int kWindowHeightTwips = 3030;
constexpr int kBelowEditorTopTwips = 500;
// Already in pixels, unlike the twips above.
constexpr int kButtonHeight = 23;

}  // namespace

EventChooserDialog::EventChooserDialog(AppState& state, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), presenter_(state), boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("eventChooserDialog"));
    setWindowTitle(fromUtf8(EventChooserPresenter::kCaption));
    setFont(sansFont(8.25, true));
    setBackground(*this, kWindowGrey);
    const QSize client = clientSizeForWindowTwips(kWindowWidthTwips, kWindowHeightTwips);
    const int inner = client.width() - 16;

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("eventList"));
    list_->setAccessibleName(QStringLiteral("Events"));
    list_->setGeometry(8, 8, inner, 120);
    for (const std::string& line : presenter_.lines()) list_->addItem(fromUtf8(line));
    if (const std::optional<int> chosen = presenter_.chosenLine()) {
        const QSignalBlocker blocker(list_);
        list_->setCurrentRow(*chosen);
    }
    // The selected line counts, not the current one: an item view makes its
    // first line current when it takes the focus, without selecting it.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // An empty selection is not passed on, so the presenter keeps the line it was last given.
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty()) lineClicked(list_->row(selected.front()));
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The line is handed over first, so that the add acts on the item under the double click.
        lineClicked(list_->row(item));
        addClicked();
    });

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setAccessibleName(QStringLiteral("Selected event"));
    summary_->setGeometry(8, 132, inner, 16);
    setElidedText(summary_, presenter_.summary());

    add_ = new QPushButton(QStringLiteral("Add"), this);
    add_->setObjectName(QStringLiteral("addButton"));
    add_->setDefault(true);
    add_->setAccessibleName(QStringLiteral("Add"));
    add_->setEnabled(presenter_.canAdd());
    connect(add_, &QPushButton::clicked, this, &EventChooserDialog::addClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setAutoDefault(false);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, &EventChooserDialog::reject);

    // Both buttons take the wider one's width, at least 80 pixels. The 24 is three gaps of 8:
    // left, middle and right. Two 80-pixel buttons thus ask for 184 pixels; the title or the
    // client area may ask for more, and the list is then stretched to match.
    const int buttonWidth = std::max({80, add_->sizeHint().width(), cancel_->sizeHint().width()});
    const int width =
        std::max({client.width(), 2 * buttonWidth + 24, widthForTitle(windowTitle())});
    add_->setGeometry(8, 152, buttonWidth, kButtonHeight);
    cancel_->setGeometry(width - 8 - buttonWidth, 152, buttonWidth, kButtonHeight);
    list_->resize(width - 16, list_->height());
    setFixedSize(width, client.height());
    QWidget::setTabOrder(list_, add_);
    QWidget::setTabOrder(add_, cancel_);
    list_->setFocus();
}

void EventChooserDialog::placeLeftOf(const QWidget& editor, int listLeft) {
    const QRect editorFrame = editor.frameGeometry();
    // With the editor's frame at 100, listLeft 60 and this window 200 wide, left is -40; on a
    // screen starting at 0 the clamp below makes it 0.
    int left = editorFrame.left() + listLeft - frameGeometry().width();
    int top = editorFrame.top() + twips(kBelowEditorTopTwips);
    const QScreen* screen =
        editor.screen() != nullptr ? editor.screen() : QApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // std::clamp needs its lower bound not to exceed the upper one. The inner max ensures that
        // for a window larger than the screen, which then keeps its left and top edges visible.
        left = std::clamp(left, area.left(), std::max(area.left(), area.right() - width()));
        top = std::clamp(top, area.top(), std::max(area.top(), area.bottom() - height()));
    }
    move(left, top);
}

void EventChooserDialog::lineClicked(int line) {
    presenter_.lineClicked(line);
    setElidedText(summary_, presenter_.summary());
    add_->setEnabled(presenter_.canAdd());
}

void EventChooserDialog::addClicked() {
    // A double click gets here without the Add button, so the button's disabled state alone would
    // not stop it.
    if (!presenter_.canAdd()) return;
    if (const std::optional<NoticeText> refusal = presenter_.add()) {
        boxes_.notify(this, refusal->title, refusal->text, MessageBoxes::Icon::Critical);
        return;
    }
    accept();
}

void EventChooserDialog::reject() {
    // The presenter is told before the dialog ends, so its state is settled when the caller goes
    // on.
    presenter_.cancel();
    QDialog::reject();
}

}  // namespace zelvaret
