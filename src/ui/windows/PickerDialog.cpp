/*
 * Shows a file picker whose state lives in the PickerPresenter: user actions are passed to it, and
 * the widgets are then redrawn from what it answers. Opening a directory or choosing a drive
 * refills both lists through showLists(), while choosing a file refreshes the name box through
 * showName(). Refilling widgets fires some of the signals that the user's own actions fire, so
 * refreshing_ is raised around it to keep those from being reported back. An event filter on the
 * four fields and the file list's viewport handles focus colours, help texts, the right button and
 * the directory list's keys.
 */
#include "ui/windows/PickerDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// Layout in twips, converted by twips() and twipsRect(). The right column ends at 2835 + 2595 =
// 5430, which leaves a margin of 5550 - 5430 = 120, the same as kLeftColumn on the other side.
constexpr int kClientWidth = 5550;
constexpr int kClientHeight = 4125;
constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 2835;
constexpr int kColumnWidth = 2595;
constexpr int kListTop = 360;
constexpr int kListHeight = 2415;
constexpr int kBoxCaptionTop = 2865;
constexpr int kBoxTop = 3120;
constexpr int kBoxHeight = 315;
constexpr int kButtonTop = 3630;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
// The dialog opens this far left of and above the middle of the screen.
constexpr int kOffsetLeft = 250;
constexpr int kOffsetUp = 150;

const QColor kFocusText{0x00, 0x00, 0x80};
const QColor kPlainText{0x00, 0x00, 0x00};

// Item data role that carries a row's depth from showLists() to the delegate.
constexpr int kDepthRole = Qt::UserRole + 1;

// Draws each directory row indented by its depth, as an outline of the path.
class IndentedRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // One level is two average characters wide, so the step follows the list's font: a row at
    // depth 3 starts six characters in.
    static int indent(const QStyleOptionViewItem& option) {
        return option.fontMetrics.averageCharWidth() * 2;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the rectangle gets narrower by the indent. An item without
        // the role reads as depth 0 and is not indented.
        indented.rect.setLeft(option.rect.left() + indent(option) * index.data(kDepthRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The width must grow by the same indent as in paint(), or the list would reckon deep rows
        // too narrow for their shifted text.
        size.rwidth() += indent(option) * index.data(kDepthRole).toInt();
        return size;
    }
};

// The text colour of an enabled field; a disabled one keeps the style's grey.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Lists and line edits draw with Text, while a combo box that cannot be edited commonly
        // draws with ButtonText, so both roles are set.
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(palette);
}

// The hourglass pointer while a drive is read.
class WaitPointer {
  public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying the pair
    // to a scope keeps them matched on every way out.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // A copy would restore a second time in its destructor and pop a cursor it never set.
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The presenter and the message boxes are held by reference and must outlive the dialog. An empty
// helpLine is allowed; help() checks for it.
PickerDialog::PickerDialog(PickerPresenter& presenter, HelpLine helpLine, MessageBoxes& boxes,
                           QWidget* parent)
    : QDialog(parent), presenter_(presenter), helpLine_(std::move(helpLine)), boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("pickerDialog"));
    setWindowTitle(fromUtf8(presenter_.caption()));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, mouseMoveEvent() would run only while a button is held, and the help line
    // would not be cleared as the pointer leaves the file list.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    directoryList_ = new QListWidget(this);
    directoryList_->setObjectName(QStringLiteral("directoryList"));
    directoryList_->setAccessibleName(QStringLiteral("Directories"));
    directoryList_->setGeometry(twipsRect(kLeftColumn, kListTop, kColumnWidth, kListHeight));
    directoryList_->setItemDelegate(new IndentedRowDelegate(directoryList_));
    // The lists are refilled once the list's own handling of the click is over.
    connect(directoryList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is taken now and the item pointer is not kept, because a refill deletes
        // the items. With this as the timer's context, the call is dropped if the dialog is gone
        // by then.
        const int row = directoryList_->row(item);
        QTimer::singleShot(0, this, [this, row] { openDirectoryRow(row); });
    });

    fileList_ = new QListWidget(this);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setAccessibleName(QStringLiteral("Files"));
    fileList_->setGeometry(twipsRect(kRightColumn, kListTop, kColumnWidth, kListHeight));
    // Mouse events over the rows go to the viewport, focus and key events to the list itself, so
    // the file list needs the filter on both.
    fileList_->viewport()->installEventFilter(this);
    // Moving with the keys gives currentRowChanged alone, and clicking the row that is already
    // current gives itemClicked alone, so both are connected. A click on another row gives both,
    // and clickFile() then runs twice for the same row.
    connect(fileList_, &QListWidget::currentRowChanged, this, &PickerDialog::fileClicked);
    connect(fileList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fileClicked(fileList_->row(item)); });
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { okClicked(); });

    driveList_ = new QComboBox(this);
    driveList_->setObjectName(QStringLiteral("driveList"));
    driveList_->setAccessibleName(QStringLiteral("Drives"));
    driveList_->setGeometry(twipsRect(kLeftColumn, kBoxTop, kColumnWidth, kBoxHeight));
    // Drives are added in the presenter's order and only here, so a combo box index is also the
    // presenter's drive index.
    for (const Drive& drive : presenter_.drives()) driveList_->addItem(fromUtf8(drive.name));
    // activated comes only from the user's choice, not from setCurrentIndex(), which is why
    // showDrive() needs no refreshing_ guard.
    connect(driveList_, &QComboBox::activated, this, &PickerDialog::driveChosen);

    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("nameBox"));
    nameBox_->setAccessibleName(QStringLiteral("File name"));
    nameBox_->setGeometry(twipsRect(kRightColumn, kBoxTop, kColumnWidth, kBoxHeight));
    nameBox_->setEnabled(presenter_.nameBoxEnabled());
    // Every change counts, typed or set from outside (a screen reader).
    connect(nameBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that showName() writes came from the presenter and must not go back to it as
        // typing.
        if (!refreshing_) presenter_.nameTextChanged(toUtf8(text));
    });

    // The letter after each & becomes an Alt shortcut that moves the focus to the caption's buddy
    // field.
    captions_[0] = addCaption("&Directories:", directoryList_, kLeftColumn, 120);
    captions_[1] = addCaption("&Files:", fileList_, kRightColumn, 120);
    captions_[2] = addCaption("Dri&ves:", driveList_, kLeftColumn, kBoxCaptionTop);
    captions_[3] = addCaption("File &name:", nameBox_, kRightColumn, kBoxCaptionTop);

    // The pair ends flush with the file list: 2835 + 2595 - 2 * 1095 - 120 = 3120 for OK, then
    // 3120 + 1095 + 120 = 4335 for Cancel, which ends at 5430.
    const int buttonsLeft = kRightColumn + kColumnWidth - 2 * kButtonWidth - 120;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(buttonsLeft, kButtonTop, kButtonWidth, kButtonHeight));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field such
    // as the name box would then press one of them.
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &PickerDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(
        twipsRect(buttonsLeft + kButtonWidth + 120, kButtonTop, kButtonWidth, kButtonHeight));
    cancel_->setAutoDefault(false);
    // Escape also arrives at reject(), so both ways of cancelling tell the presenter.
    connect(cancel_, &QPushButton::clicked, this, &PickerDialog::reject);

    for (QWidget* field : {static_cast<QWidget*>(directoryList_), static_cast<QWidget*>(fileList_),
                           static_cast<QWidget*>(driveList_), static_cast<QWidget*>(nameBox_)}) {
        field->installEventFilter(this);
        setTextColour(field, kPlainText);
    }
    setTabOrder(directoryList_, fileList_);
    setTabOrder(fileList_, driveList_);
    setTabOrder(driveList_, nameBox_);
    setTabOrder(nameBox_, ok_);
    setTabOrder(ok_, cancel_);

    showLists();
    showName();
    // Fitting may widen the window, so it comes before centring; the offset is then taken from the
    // centred position.
    fitToTexts();
    zelvaret::centreOnScreen(*this);
    move(x() - twips(kOffsetLeft), y() - twips(kOffsetUp));
    directoryList_->setFocus();
}

// The label takes the size of its text, whatever the font, and fitToTexts() later reads that
// geometry to see how far it reaches.
QLabel* PickerDialog::addCaption(const char* text, QWidget* buddy, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->move(twips(left), twips(top));
    label->adjustSize();
    label->setBuddy(buddy);
    return label;
}

// Measures the real widths after the fixed layout is set. Both buttons get the widest of the
// design width and their two size hints, so they stay equal.
void PickerDialog::fitToTexts() {
    // With wider fonts the buttons grow to their texts and stay right-aligned
    // under the file list; the window grows only when they no longer fit.
    const int width =
        std::max({twips(kButtonWidth), ok_->sizeHint().width(), cancel_->sizeHint().width()});
    const int gap = twips(120);
    // QRect::right() is the last pixel inside the rectangle, one less than left + width, hence the
    // + 1 here and below.
    const int right = fileList_->geometry().right() + 1;
    // Say the list ends at 362, the buttons need 100 and the gap is 8: left is 362 - 200 - 8 =
    // 154, and Cancel ends at 362 again. The lower bound keeps very wide buttons from passing the
    // left margin; they then run out to the right instead.
    const int left = std::max(twips(kLeftColumn), right - 2 * width - gap);
    ok_->setGeometry(left, ok_->y(), width, ok_->height());
    cancel_->setGeometry(left + width + gap, cancel_->y(), width, cancel_->height());
    int contentRight = cancel_->geometry().right() + 1;
    for (QLabel* caption : captions_)
        contentRight = std::max(contentRight, caption->geometry().right() + 1);
    // The right margin asked for equals the left one. When everything fits, the difference is zero
    // or negative and the window keeps its size.
    const int extra = std::max(0, contentRight + twips(kLeftColumn) - this->width());
    if (extra > 0) setFixedSize(this->width() + extra, height());
}

void PickerDialog::showLists() {
    // clear() and setCurrentRow() emit currentRowChanged, which would reach fileClicked() and
    // count as the user choosing a file.
    refreshing_ = true;
    directoryList_->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const PickerPresenter::DirectoryRow& row : presenter_.directoryRows()) {
        auto* item = new QListWidgetItem(row.open ? openIcon : closedIcon, fromUtf8(row.name));
        item->setData(kDepthRole, row.depth);
        item->setToolTip(fromUtf8(row.path));
        directoryList_->addItem(item);
    }
    directoryList_->setCurrentRow(presenter_.currentDirectoryRow());

    fileList_->clear();
    for (const std::string& name : presenter_.files()) fileList_->addItem(fromUtf8(name));
    // A negative index means that no file is selected; the list then gets no current row, and any
    // selection is cleared as well.
    fileList_->setCurrentRow(presenter_.selectedFile());
    if (presenter_.selectedFile() < 0) fileList_->clearSelection();
    refreshing_ = false;
    // The drive box follows the presenter too: if a chosen drive was not taken, the box goes back
    // to the drive that is still current.
    showDrive();
}

void PickerDialog::showDrive() {
    driveList_->setCurrentIndex(presenter_.currentDrive());
}

void PickerDialog::showName() {
    const QString name = fromUtf8(presenter_.nameText());
    // setText() would move the cursor to the end, so a text that already matches is left alone.
    if (nameBox_->text() == name) return;
    refreshing_ = true;
    nameBox_->setText(name);
    refreshing_ = false;
}

void PickerDialog::openDirectoryRow(int row) {
    // The lists are redrawn before the notice appears, so the user reads it over the directory
    // that is now current.
    const std::optional<PickerNotice> notice = presenter_.openDirectoryRow(row);
    showLists();
    showNotice(notice);
}

void PickerDialog::driveChosen(int index) {
    // Choosing the drive that is shown changes nothing.
    if (index == presenter_.currentDrive()) return;
    // Declared outside the block so that the pointer is restored at its end, before the lists are
    // filled and a notice waits for an answer.
    std::optional<PickerNotice> notice;
    {
        WaitPointer wait;
        notice = presenter_.chooseDrive(index);
    }
    showLists();
    showNotice(notice);
}

void PickerDialog::fileClicked(int row) {
    // Row -1 is what currentRowChanged reports when the list has no current row, and is no choice
    // of a file.
    if (refreshing_ || row < 0) return;
    presenter_.clickFile(row);
    showName();
}

void PickerDialog::okClicked() {
    // The notice and the closing are independent: a notice without close keeps the dialog open,
    // and one with close is read before accept() ends exec().
    const PickerPresenter::OkOutcome outcome = presenter_.ok();
    showNotice(outcome.notice);
    if (outcome.close) accept();
}

void PickerDialog::reject() {
    // The presenter learns of the cancel before exec() returns, because the caller reads the
    // result from it afterwards.
    presenter_.cancel();
    QDialog::reject();
}

void PickerDialog::showNotice(const std::optional<PickerNotice>& notice) {
    if (notice) boxes_.notify(this, notice->title, notice->text, MessageBoxes::Icon::None);
}

// Returns true only for right-button presses in the file list and the opening keys of the
// directory list; everything else goes on to the widget after the filter has acted.
bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool fileListArea = watched == fileList_ || watched == fileList_->viewport();
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const bool focused = event->type() == QEvent::FocusIn;
            if (watched == directoryList_ || watched == fileList_ || watched == driveList_ ||
                watched == nameBox_)
                setTextColour(static_cast<QWidget*>(watched), focused ? kFocusText : kPlainText);
            if (watched == fileList_ && focused && presenter_.waveMode())
                help(PickerPresenter::kWaveFileListHelp);
            break;
        }
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (fileListArea && presenter_.waveMode()) help(PickerPresenter::kWaveFileListHelp);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The right button plays the selected wave and leaves the selection alone.
            if (watched == fileList_->viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                // A right double click arrives as a press followed by a double click. Both are
                // swallowed, but only the press plays, so the wave starts once. Outside wave mode
                // the button is swallowed without a sound.
                if (presenter_.waveMode() && event->type() == QEvent::MouseButtonPress)
                    presenter_.testPlaySelected();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (watched == directoryList_) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                    // No timer is needed here, unlike for the double click: returning true keeps
                    // the list from handling the key after its items have been replaced.
                    openDirectoryRow(directoryList_->currentRow());
                    return true;
                }
            }
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::mouseMoveEvent(QMouseEvent* event) {
    // Moves over the dialog's own surface, not over the file list, end up here, and the empty text
    // clears the file list's help.
    if (presenter_.waveMode()) help({});
    QDialog::mouseMoveEvent(event);
}

void PickerDialog::help(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
