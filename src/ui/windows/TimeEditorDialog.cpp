/*
 * Shows a dialog for editing a schedule and keeps its widgets in step with a presenter that holds
 * the values and decides the rules. Widget signals hand each new value to the presenter, and
 * refresh() copies the presenter's state back with the signals blocked, so the two directions do
 * not feed each other. An event filter maps widgets to Control values and from there drives the
 * help line, the caption marks, the "now" shortcuts and the checks made when a box loses the
 * focus. The constructor's order matters: build, refresh, connect, then measure the captions, then
 * place the window.
 */
#include "ui/windows/TimeEditorDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "ui/windows/FieldMark.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

using Mode = TimeEditorPresenter::Mode;
using TimeBox = TimeEditorPresenter::TimeBox;
using Control = TimeEditorPresenter::Control;

// Places and sizes here are in twips unless a comment says pixels; twips() and twipsRect() convert
// them. This width goes through clientSizeForWindowTwips(), while the height below is converted
// directly.
constexpr int kWindowWidth = 3390;
// The buttons sit at 3480 twips; the client area is made tall enough for them.
constexpr int kClientHeight = 3960;
constexpr int kControlHeight = 315;
constexpr int kButtonWidth = 1005;
constexpr int kButtonHeight = 375;
constexpr int kMargin = 90;
constexpr int kGap = 4;  // pixels between a caption and the control after it

// Indexed like timeBoxes_ and like the numbers of TimeBox: 0 hour, 1 minute, 2 second. The three
// must stay in the same order.
constexpr Control kTimeBoxControls[3] = {Control::HourBox, Control::MinuteBox, Control::SecondBox};

// Makes a label that lines up with the control beside it. The width of 100 is only a start:
// adjustSize() replaces it with the text's own width, and the resize after that puts back the
// control height, so the vertical centring matches the control. For example, the "Schd Mode"
// caption is given top 210 and lands at 180, the top of its list.
QLabel* caption(const char* text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // The captions' places are their text's top; controls sit 30 twips higher.
    label->setGeometry(twipsRect(left, top - 30, 100, kControlHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->adjustSize();
    label->resize(label->width(), twips(kControlHeight));
    return label;
}

QComboBox* dropDownList(int left, int top, int width, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setGeometry(twipsRect(left, top, width, kControlHeight));
    return list;
}

// Appends the entries and does not clear the list first, so a caller that refills a list has to
// empty it, as refreshUnits() does.
void fill(QComboBox* list, const auto& entries) {
    for (const auto& entry : entries) list->addItem(fromUtf8(entry));
}

// QLineEdit::setText() moves the cursor to the end even when the text is the same, so an unchanged
// box is left alone. A text that does differ still puts the cursor at the end.
void setTextKeepingCursor(QLineEdit* box, const std::string& text) {
    const QString shown = fromUtf8(text);
    if (box->text() != shown) box->setText(shown);
}

}  // namespace

// The order of the calls below counts. Filling an empty list selects its first entry and signals
// that, so the signals are connected only after the lists are filled and the first refresh() has
// run. Fitting may widen the window, so it comes before the placing, which uses the final size.
// The message boxes are held by reference and must outlive the dialog.
TimeEditorDialog::TimeEditorDialog(AppState& state, const std::string& caption, const Clock& clock,
                                   const DateTimeText& formats, HelpLine helpLine,
                                   MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent),
      presenter_(state, caption, clock, formats),
      helpLine_(std::move(helpLine)),
      boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("timeEditorDialog"));
    setWindowTitle(fromUtf8(caption));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    // Only the width of the converted size is used, which is why its height argument is 0.
    // fitToTexts() may widen this fixed size later.
    setFixedSize(clientSizeForWindowTwips(kWindowWidth, 0).width(), twips(kClientHeight));
    // Without tracking, mouseMoveEvent() would come only while a button is held, and the
    // background's help text would not appear on a plain move.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    buildControls();
    refresh();
    connectControls();
    setTabOrder();
    fitToTexts();
    placeOverParent(parent);
}

// Creates the widgets at their nominal places; fitToTexts() corrects them later. The frames come
// first because later siblings are stacked above earlier ones, so the controls lie on top of them.
// The watch() calls stand at the end, when the time boxes are already editable and have the inner
// line edits that watch() looks for.
void TimeEditorDialog::buildControls() {
    const QRect frameRects[3] = {twipsRect(kMargin, 90, 3120, 870),
                                 twipsRect(kMargin, 1050, 3120, 1020),
                                 twipsRect(kMargin, 2190, 3120, 1050)};
    for (int i = 0; i < 3; ++i) {
        frames_[i] = new QFrame(this);
        frames_[i]->setFrameShape(QFrame::Box);
        frames_[i]->setFrameShadow(QFrame::Sunken);
        frames_[i]->setGeometry(frameRects[i]);
        // The pointer passes through the frames to the dialog, so moving over an empty part of a
        // frame counts as moving over the background.
        frames_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    modeLabel_ = caption("Schd Mode", 165, 210, this);
    modeList_ = dropDownList(1260, 180, 1890, this);
    fill(modeList_, TimeEditorPresenter::modeChoices());
    modeLabel_->setBuddy(modeList_);
    modeList_->setAccessibleName(QStringLiteral("Schd Mode"));

    // Wide enough for either caption.
    dayLabel_ = caption("Event Date", 165, 600, this);
    // The day list and the date box share one place. refresh() sets the visibility of each from
    // the presenter.
    dayList_ = dropDownList(1260, 570, 1890, this);
    fill(dayList_, TimeEditorPresenter::dayChoices());
    dayList_->setMaxVisibleItems(10);
    dayList_->setAccessibleName(QStringLiteral("Event Day"));
    dateBox_ = new QLineEdit(this);
    dateBox_->setGeometry(dayList_->geometry());
    dateBox_->setAccessibleName(QStringLiteral("Event Date"));

    runTimeLabel_ = caption("Run Time", 165, 1200, this);
    const char* timeNames[3] = {"Run Time hour", "Run Time minute", "Run Time second"};
    for (int i = 0; i < 3; ++i) {
        // The boxes stand edge to edge at 1110, 1785 and 2460; the last ends at 3135, inside the
        // frame's right edge at 3210.
        QComboBox* box = dropDownList(1110 + 675 * i, 1170, 675, this);
        box->setEditable(true);
        // Pressing Enter on a typed value must not add it to the list of choices.
        box->setInsertPolicy(QComboBox::NoInsert);
        // Making a list editable gives it a completer, so it is removed after setEditable();
        // otherwise typed digits could be completed to a list entry.
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(12);
        // The second box shares the minute entries.
        const auto& entries =
            i == 0 ? TimeEditorPresenter::hourChoices() : TimeEditorPresenter::minuteChoices();
        fill(box, entries);
        box->setAccessibleName(QString::fromLatin1(timeNames[i]));
        timeBoxes_[i] = box;
    }
    runTimeLabel_->setBuddy(timeBoxes_[0]);

    // The caption "Max Length ... Minutes" runs on both sides of the list.
    maxLengthLabel_ = caption("Max Length", 165, 1680, this);
    maxLengthList_ = dropDownList(1425, 1635, 900, this);
    fill(maxLengthList_, TimeEditorPresenter::maxLengthChoices());
    maxLengthList_->setMaxVisibleItems(12);
    maxLengthList_->setAccessibleName(QStringLiteral("Max Length in minutes"));
    maxLengthLabel_->setBuddy(maxLengthList_);
    minutesLabel_ = caption("Minutes", 2400, 1680, this);
    // A disabled caption in the classic grey, readable on the grey window.
    for (QLabel* label : {maxLengthLabel_, minutesLabel_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText, kFrameShadow);
        label->setPalette(palette);
    }

    repeatBox_ = new QCheckBox(fromUtf8(presenter_.repeatCaption()), this);
    repeatBox_->adjustSize();
    // The width is the one adjustSize() found for the caption; only the place and the height are
    // set here.
    repeatBox_->setGeometry(twips(225), twips(2370), repeatBox_->width(), twips(kControlHeight));
    // Blanks around the caption are dropped from the name that assistive tools read.
    repeatBox_->setAccessibleName(fromUtf8(presenter_.repeatCaption()).trimmed());
    countBox_ = new QLineEdit(this);
    countBox_->setGeometry(twipsRect(2160, 2370, 420, kControlHeight));
    countBox_->setAccessibleName(QStringLiteral("Repetitions (times)"));
    timesLabel_ = caption("times", 2625, 2400, this);
    timesLabel_->setBuddy(countBox_);

    intervalLabel_ = caption("Run once every", 165, 2790, this);
    intervalBox_ = new QLineEdit(this);
    intervalBox_->setGeometry(twipsRect(1590, 2760, 420, kControlHeight));
    intervalBox_->setAccessibleName(QStringLiteral("Run once every"));
    intervalLabel_->setBuddy(intervalBox_);
    // Left empty here, because its entries depend on the mode; the first refresh() fills it
    // through refreshUnits().
    unitList_ = dropDownList(2070, 2760, 1095, this);
    unitList_->setAccessibleName(QStringLiteral("Interval unit"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(twipsRect(465, 3480, kButtonWidth, kButtonHeight));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(twipsRect(1920, 3480, kButtonWidth, kButtonHeight));
    // An auto-default button becomes the default when it gets the focus. With that off for Cancel,
    // OK keeps the role.
    cancel_->setAutoDefault(false);

    watch(modeLabel_, Control::ModeCaption);
    watch(modeList_, Control::ModeList);
    watch(dayLabel_, Control::DayCaption);
    watch(dayList_, Control::DayList);
    watch(dateBox_, Control::DateBox);
    watch(runTimeLabel_, Control::RunTimeCaption);
    for (int i = 0; i < 3; ++i) watch(timeBoxes_[i], kTimeBoxControls[i]);
    watch(maxLengthLabel_, Control::MaxLengthCaption);
    // Both halves of the caption report the same control, so they share one help text. widget()
    // answers with the first half only.
    watch(minutesLabel_, Control::MaxLengthCaption);
    watch(maxLengthList_, Control::MaxLengthList);
    watch(repeatBox_, Control::RepeatBox);
    watch(countBox_, Control::CountBox);
    watch(intervalLabel_, Control::IntervalCaption);
    watch(intervalBox_, Control::IntervalBox);
    watch(unitList_, Control::UnitList);
    watch(ok_, Control::OkButton);
    watch(cancel_, Control::CancelButton);
    // The small texts are part of the background for the help line.
    timesLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Registers the widget for eventFilter(). An editable list's inner line edit gets the filter too
// but no entry of its own in the map; eventFilter() finds the control through the line edit's
// parent. A list made editable after this call would miss that second filter.
void TimeEditorDialog::watch(QWidget* widget, Control control) {
    controls_[widget] = control;
    widget->installEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

// The way back from a control to its widget, used to mark captions and to set the focus. It must
// agree with the watch() calls in buildControls(); a new control needs an entry in both.
QWidget* TimeEditorDialog::widget(Control control) const {
    switch (control) {
        case Control::ModeCaption:
            return modeLabel_;
        case Control::ModeList:
            return modeList_;
        case Control::DayCaption:
            return dayLabel_;
        case Control::DayList:
            return dayList_;
        case Control::DateBox:
            return dateBox_;
        case Control::RunTimeCaption:
            return runTimeLabel_;
        case Control::HourBox:
            return timeBoxes_[0];
        case Control::MinuteBox:
            return timeBoxes_[1];
        case Control::SecondBox:
            return timeBoxes_[2];
        case Control::MaxLengthCaption:
            return maxLengthLabel_;
        case Control::MaxLengthList:
            return maxLengthList_;
        case Control::RepeatBox:
            return repeatBox_;
        case Control::CountBox:
            return countBox_;
        case Control::IntervalCaption:
            return intervalLabel_;
        case Control::IntervalBox:
            return intervalBox_;
        case Control::UnitList:
            return unitList_;
        case Control::OkButton:
            return ok_;
        case Control::CancelButton:
            return cancel_;
        case Control::Background:
            return nullptr;
    }
    // Reached only by a value that is none of the cases above.
    return nullptr;
}

// The mode, a time picked from a list and the repeat box call refresh(), because other widgets or
// texts can follow from them. The text handlers only store what was typed and leave the widgets
// alone, so nothing is rewritten under the user's hands; those boxes are refreshed when the focus
// leaves them.
void TimeEditorDialog::connectControls() {
    // Every value change counts, however it is made (keys, mouse, the
    // accessibility interface); refresh() sets the widgets with their
    // signals blocked.
    connect(modeList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        presenter_.modeChosen(position);
        refresh();
    });
    connect(dayList_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.dayChosen(position); });
    for (int i = 0; i < 3; ++i) {
        // The loop index serves both as the place in timeBoxes_ and as the TimeBox value.
        const auto box = static_cast<TimeBox>(i);
        const auto chosen = [this, box](int position) {
            presenter_.timeChosen(box, position);
            refresh();
        };
        // Both signals are needed. If the user types over a value and then picks the entry that is
        // still current, the index does not change and only activated comes. A pick that does
        // change the index runs the handler twice with the same position, so timeChosen() has to
        // bear being repeated.
        connect(timeBoxes_[i], &QComboBox::currentIndexChanged, this, chosen);
        connect(timeBoxes_[i], &QComboBox::activated, this, chosen);
        connect(timeBoxes_[i], &QComboBox::editTextChanged, this, [this, box](const QString& text) {
            presenter_.timeTextChanged(box, toUtf8(text));
        });
    }
    connect(maxLengthList_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.maxLengthChosen(position); });
    // The refresh applies the enabled state of the count, interval and unit fields again.
    connect(repeatBox_, &QCheckBox::toggled, this, [this](bool checked) {
        presenter_.repeatToggled(checked);
        refresh();
    });
    connect(countBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.countTextChanged(toUtf8(text)); });
    connect(intervalBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.intervalTextChanged(toUtf8(text)); });
    connect(unitList_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.unitChosen(position); });
    connect(dateBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.dateTextChanged(toUtf8(text)); });
    connect(ok_, &QPushButton::clicked, this, &TimeEditorDialog::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Chains the widgets pair by pair, so 13 widgets take 12 links. The day list and the date box are
// both in the chain; Tab skips the hidden one.
void TimeEditorDialog::setTabOrder() {
    QWidget* order[] = {modeList_,     dayList_,      dateBox_,       timeBoxes_[0],
                        timeBoxes_[1], timeBoxes_[2], maxLengthList_, repeatBox_,
                        countBox_,     intervalBox_,  unitList_,      ok_,
                        cancel_};
    // The qualified name is needed, because this class's own setTabOrder() hides the static one of
    // QWidget.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Works along each row from left to right, since every move measures from the place its left
// neighbour has already taken. Changing the order within a row would leave overlaps.
void TimeEditorDialog::fitToTexts() {
    // The twips places suit the original's narrow font; wider fonts push the
    // controls right (never left) so that no caption is cut off or covered.
    const auto moveRightOf = [](QWidget* widget, const QWidget* before, int gap = kGap) {
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the first
        // free one. A caption at x 11 that is 60 wide has right() 70, and with a gap of 4 its
        // control goes to 75, or stays where it is if that is further right.
        widget->move(std::max(widget->x(), before->geometry().right() + 1 + gap), widget->y());
    };
    moveRightOf(modeList_, modeLabel_);
    moveRightOf(dayList_, dayLabel_);
    // The date box has to follow the day list, whose place it shares.
    dateBox_->move(dayList_->pos());
    moveRightOf(timeBoxes_[0], runTimeLabel_);
    // A gap of 0 keeps the time boxes touching each other.
    moveRightOf(timeBoxes_[1], timeBoxes_[0], 0);
    moveRightOf(timeBoxes_[2], timeBoxes_[1], 0);
    moveRightOf(maxLengthList_, maxLengthLabel_);
    moveRightOf(minutesLabel_, maxLengthList_);
    moveRightOf(countBox_, repeatBox_);
    moveRightOf(timesLabel_, countBox_);
    moveRightOf(intervalBox_, intervalLabel_);
    moveRightOf(unitList_, intervalBox_);

    // Finds the right edge of everything but the frames. Hidden children count too, so the width
    // holds whichever of the day list and the date box is shown.
    int contentRight = 0;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        bool isFrame = false;
        // Compared by pointer, because QLabel is itself a QFrame and a test by type would leave
        // out the captions as well.
        for (const QFrame* frame : frames_) isFrame = isFrame || child == frame;
        if (!isFrame) contentRight = std::max(contentRight, child->geometry().right() + 1);
    }
    // The window needs the content plus 165 twips: the margin of 90 outside the frame and 75
    // inside it. If the content ends at pixel 230, the margin comes to 11 pixels and the window is
    // 226 wide, then extra is 15.
    const int extra = std::max(0, contentRight + twips(kMargin + 75) - width());
    if (extra > 0) {
        setFixedSize(width() + extra, height());
        for (QFrame* frame : frames_) frame->resize(frame->width() + extra, frame->height());
    }
    // Runs last because it compares the title with the width reached above.
    fitToCaption();
}

void TimeEditorDialog::fitToCaption() {
    // The caption names the record's type; the window manager cuts a caption
    // wider than its title bar ("When to...s Event"). A wider window keeps its
    // controls in the middle.
    const int extra = widthForTitle(windowTitle()) - width();
    if (extra <= 0) return;
    // Every child, frames included, moves by half the extra width. The frames are then moved back
    // by the same half and widened by all of it. With extra 40, a frame at x 6 and 208 wide goes
    // to 26, then back to 6 with a width of 248. Both steps round the half alike, so an odd extra
    // does not shift the frames.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->move(child->x() + extra / 2, child->y());
    for (QFrame* frame : frames_)
        frame->setGeometry(frame->x() - extra / 2, frame->y(), frame->width() + extra,
                           frame->height());
    setFixedSize(width() + extra, height());
}

// Centres the dialog on the parent's outer frame, or on the screen when there is no visible
// parent. With the parent at 100 and 600 wide, a dialog 226 wide goes to 100 + 300 - 113 = 287.
void TimeEditorDialog::placeOverParent(QWidget* parent) {
    if (parent == nullptr || !parent->isVisible()) {
        centreOnScreen(*this);
        return;
    }
    const QRect main = parent->frameGeometry();
    move(main.left() + main.width() / 2 - width() / 2,
         main.top() + main.height() / 2 - height() / 2);
}

// Refills the unit list only when the mode has changed. unitsFilled_ is needed because
// unitsShownFor_ starts as a real mode, which would make the empty list look up to date. Clearing
// and filling disturb the selection and send signals, so the caller must have blocked them and
// must set the selection afterwards.
void TimeEditorDialog::refreshUnits() {
    if (unitsFilled_ && unitsShownFor_ == presenter_.mode()) return;
    unitList_->clear();
    fill(unitList_, TimeEditorPresenter::unitChoices(presenter_.mode()));
    unitsShownFor_ = presenter_.mode();
    unitsFilled_ = true;
}

void TimeEditorDialog::refresh() {
    // The blockers last until the function returns. Without them, setting a widget would run its
    // handler, which would write to the presenter in the middle of the copy and in some cases call
    // refresh() again.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(modeList_),      QSignalBlocker(dayList_),
        QSignalBlocker(dateBox_),       QSignalBlocker(timeBoxes_[0]),
        QSignalBlocker(timeBoxes_[1]),  QSignalBlocker(timeBoxes_[2]),
        QSignalBlocker(maxLengthList_), QSignalBlocker(repeatBox_),
        QSignalBlocker(countBox_),      QSignalBlocker(intervalBox_),
        QSignalBlocker(unitList_)};
    // The mode's number is used as the list position, so modeChoices() must keep the order of the
    // Mode values.
    modeList_->setCurrentIndex(static_cast<int>(presenter_.mode()));
    dayLabel_->setText(fromUtf8(presenter_.dayCaption()));
    dayList_->setVisible(presenter_.showsDayList());
    dateBox_->setVisible(presenter_.showsDateBox());
    // The cast gives both branches one pointer type.
    dayLabel_->setBuddy(presenter_.showsDateBox() ? static_cast<QWidget*>(dateBox_) : dayList_);
    dayList_->setCurrentIndex(presenter_.daySelection());
    setTextKeepingCursor(dateBox_, presenter_.dateText());
    for (int i = 0; i < 3; ++i) {
        const QString text = fromUtf8(presenter_.timeText(static_cast<TimeBox>(i)));
        // A time that is not among the entries gives -1; the index then stays as it is and only
        // the text is set. The index goes first, because setting it overwrites the text. The
        // second test also restores the text when the index was already right but the box had been
        // typed over.
        const int position = timeBoxes_[i]->findText(text);
        if (position >= 0 && timeBoxes_[i]->currentIndex() != position)
            timeBoxes_[i]->setCurrentIndex(position);
        if (timeBoxes_[i]->currentText() != text) timeBoxes_[i]->setEditText(text);
    }
    maxLengthList_->setCurrentIndex(presenter_.maxLengthSelection());
    maxLengthList_->setEnabled(presenter_.maxLengthEnabled());
    maxLengthLabel_->setEnabled(presenter_.maxLengthEnabled());
    minutesLabel_->setEnabled(presenter_.maxLengthEnabled());
    repeatBox_->setChecked(presenter_.repeatChecked());
    setTextKeepingCursor(countBox_, presenter_.countText());
    setTextKeepingCursor(intervalBox_, presenter_.intervalText());
    // Must come before the selection is set, since a refill loses it.
    refreshUnits();
    unitList_->setCurrentIndex(presenter_.unitSelection());
    const bool repeats = presenter_.repetitionFieldsEnabled();
    countBox_->setEnabled(repeats);
    intervalBox_->setEnabled(repeats);
    unitList_->setEnabled(repeats);
}

// Watches the registered widgets on behalf of the dialog. Returning true ends the event there,
// which happens only for the "now" shortcuts; everything else goes on to the widget as usual.
bool TimeEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    // An editable list's line edit stands for its list.
    const QObject* owner = watched;
    // The dialog's own line edits are its direct children and stand for themselves. One with
    // another parent belongs to an editable list.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->parent() != this)
        owner = edit->parent();
    const auto found = controls_.find(owner);
    if (found == controls_.end()) return QDialog::eventFilter(watched, event);
    const Control control = found->second;
    switch (event->type()) {
        case QEvent::Enter:
            help(presenter_.hoverHelp(control));
            break;
        case QEvent::MouseButtonDblClick:
            if (control == Control::DayCaption) {
                dayNow();
                return true;
            }
            // Unlike the day shortcut, this one moves no focus.
            if (control == Control::RunTimeCaption) {
                presenter_.timeNow();
                refresh();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // Caught before the widget sees it, because a text box or list may use the key itself
            // and then keyPressEvent() would not get it.
            if (isNowKey(*static_cast<QKeyEvent*>(event))) {
                now();
                return true;
            }
            break;
        case QEvent::FocusIn:
            // Only the registered widget's own focus events count, so a list and its inner line
            // edit do not handle one change twice.
            if (watched != owner) break;
            help(presenter_.focusHelp(control));
            if (const std::optional<Control> marked = TimeEditorPresenter::markedCaption(control))
                setFieldMarked(widget(*marked), true);
            break;
        case QEvent::FocusOut: {
            if (watched != owner) break;
            // The mark goes whatever the reason for the loss, even when the check below is
            // skipped; the next FocusIn sets it again.
            if (const std::optional<Control> marked = TimeEditorPresenter::markedCaption(control))
                setFieldMarked(widget(*marked), false);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A list's own popup and a switch to another window are no leaving.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                focusLost(control);
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the keys that no watched child has taken. The rest must reach QDialog, which handles Esc
// and Enter.
void TimeEditorDialog::keyPressEvent(QKeyEvent* event) {
    if (isNowKey(*event)) {
        now();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TimeEditorDialog::mouseMoveEvent(QMouseEvent* event) {
    help(presenter_.hoverHelp(Control::Background));
    QDialog::mouseMoveEvent(event);
}

void TimeEditorDialog::showEvent(QShowEvent* event) {
    // The Time command shows the hourglass while the editor is open; over the
    // editor itself the user gets the normal pointer.
    if (!arrowPushed_ && QApplication::overrideCursor() != nullptr) {
        // Override cursors form a stack, so the arrow lies over the present cursor without
        // replacing it. arrowPushed_ keeps it to one push, which hideEvent() takes off again.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        arrowPushed_ = true;
    }
    QDialog::showEvent(event);
}

void TimeEditorDialog::hideEvent(QHideEvent* event) {
    if (arrowPushed_) {
        QApplication::restoreOverrideCursor();
        arrowPushed_ = false;
    }
    QDialog::hideEvent(event);
}

// True for Ctrl+N and for Ctrl with the keypad's decimal key. Further modifiers do not matter, so
// Ctrl+Shift+N counts too.
bool TimeEditorDialog::isNowKey(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::ControlModifier)) return false;
    if (event.key() == Qt::Key_N) return true;
    // The keypad's decimal key, whichever sign the layout gives it.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // The keypad flag sets these apart from the same keys on the main keyboard, so Ctrl with the
    // ordinary full stop does not count. Delete is what the decimal key sends with Num Lock off.
    return keypad && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma ||
                      event.key() == Qt::Key_Delete);
}

// No text leaves the help line as it is, whereas an empty text is passed on. An empty helpLine_ is
// skipped, because calling it would throw.
void TimeEditorDialog::help(const std::optional<std::string>& text) {
    if (text && helpLine_) helpLine_(*text);
}

// The timer is tied to this dialog, so the check is dropped if the dialog is destroyed first.
void TimeEditorDialog::focusLost(Control control) {
    // The check runs once the focus has settled, so that a press on OK is
    // checked by OK itself and a refusal can take the focus back.
    QTimer::singleShot(0, this, [this, control] { checkBox(control); });
}

void TimeEditorDialog::checkBox(Control control) {
    // A delayed check may find the dialog already closed or a refusal on the screen; in both cases
    // it is dropped, so that messages do not pile up.
    if (refusalShowing_ || !isVisible()) return;
    std::optional<TimeEditorPresenter::Refusal> refusal;
    switch (control) {
        case Control::HourBox:
            refusal = presenter_.timeFocusLost(TimeBox::Hour);
            break;
        case Control::MinuteBox:
            refusal = presenter_.timeFocusLost(TimeBox::Minute);
            break;
        case Control::SecondBox:
            refusal = presenter_.timeFocusLost(TimeBox::Second);
            break;
        case Control::CountBox:
            refusal = presenter_.countFocusLost();
            break;
        case Control::IntervalBox:
            refusal = presenter_.intervalFocusLost();
            break;
        case Control::DateBox:
            refusal = presenter_.dateFocusLost();
            break;
        default:
            return;
    }
    // Refreshes whether or not the value was refused, so the boxes show what the check left in the
    // presenter.
    refresh();
    if (refusal) showRefusal(*refusal);
}

// The flag covers only the message, so that checks falling due meanwhile are dropped by
// checkBox(). The focus is set last, after refresh() has settled which widgets are visible and
// enabled.
void TimeEditorDialog::showRefusal(const TimeEditorPresenter::Refusal& refusal) {
    refusalShowing_ = true;
    boxes_.notify(this, refusal.notice.title, refusal.notice.text, MessageBoxes::Icon::None);
    refusalShowing_ = false;
    refresh();
    if (QWidget* box = widget(refusal.box)) box->setFocus(Qt::OtherFocusReason);
}

void TimeEditorDialog::dayNow() {
    const bool focusDateBox = presenter_.dayNow();
    // Comes before the focus change, because the date box may still be hidden until refresh()
    // shows it. The same holds in now().
    refresh();
    if (focusDateBox) dateBox_->setFocus(Qt::OtherFocusReason);
}

void TimeEditorDialog::now() {
    const bool focusDateBox = presenter_.now();
    refresh();
    if (focusDateBox) dateBox_->setFocus(Qt::OtherFocusReason);
}

// The presenter's ok() returns nothing on success, and only then does the dialog close. On a
// refusal the widgets are brought up to date before the message appears, and the dialog stays
// open.
void TimeEditorDialog::okClicked() {
    if (std::optional<TimeEditorPresenter::Refusal> refusal = presenter_.ok()) {
        refresh();
        showRefusal(*refusal);
        return;
    }
    accept();
}

}  // namespace zelvaret
