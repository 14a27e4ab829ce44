/*
 * Shows a small dialog for a check interval in milliseconds and a choice from a list, and passes
 * both to a presenter as they change. The presenter starts from the settings, and they are handed
 * to it again, with the function that sets the timer, only when OK is pressed. A refused interval
 * brings up a notice and sends the focus back to its box, while Cancel just rejects the dialog. An
 * event filter looks up each watched widget in parts_ to choose the help text and to check the
 * interval when its box loses the focus.
 */
#include "ui/windows/TimerOptionsDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// In twips, like the places below, until twips() and twipsRect() turn them into pixels.
constexpr int kClientWidth = 3480;
constexpr int kClientHeight = 2070;
constexpr int kControlHeight = 315;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

}  // namespace

// The settings are used twice: the presenter is built from them here, and okClicked() hands them
// over again later. They and the message boxes are kept by reference and must outlive the dialog.
TimerOptionsDialog::TimerOptionsDialog(Settings& settings,
                                       TimerOptionsPresenter::IntervalSetter setTimerInterval,
                                       HelpLine helpLine, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      presenter_(settings),
      setTimerInterval_(std::move(setTimerInterval)),
      helpLine_(std::move(helpLine)),
      boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("timerOptionsDialog"));
    setWindowTitle(QStringLiteral("Timer Options"));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(twipsRect(90, 150, 3300, 1230));
    // Lets pointer moves over the frame reach the dialog, where mouseMoveEvent() shows the
    // background's help.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    struct LabelPlace {
        const char* text;
        const char* objectName;
        TimerOptionsPart part;
        int left, top;
    };
    // The order is relied on below, where labels_[0] is the interval caption, labels_[1] the
    // milliseconds caption and labels_[2] the yield caption.
    const LabelPlace places[] = {
        {"Check for events every ", "intervalCaption", TimerOptionsPart::IntervalCaption, 180, 360},
        {"milliseconds", "millisecondsCaption", TimerOptionsPart::MillisecondsCaption, 2460, 360},
        {"Yield time to: ", "yieldCaption", TimerOptionsPart::YieldCaption, 180, 855},
    };
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(places[i].text), this);
        label->setObjectName(QString::fromLatin1(places[i].objectName));
        label->move(twips(places[i].left), twips(places[i].top));
        label->adjustSize();
        label->installEventFilter(this);
        labels_[i] = label;
        parts_[label] = places[i].part;
    }

    // The starting text is given before the signal is connected, so it is not reported to the
    // presenter as an edit.
    intervalEdit_ = new QLineEdit(fromUtf8(presenter_.intervalText()), this);
    intervalEdit_->setObjectName(QStringLiteral("intervalEdit"));
    intervalEdit_->setGeometry(twipsRect(1950, 315, 495, kControlHeight));
    intervalEdit_->installEventFilter(this);
    intervalEdit_->setAccessibleName(QStringLiteral("Check for events every (milliseconds)"));
    // Every change counts, typed or set from outside (an assistive tool).
    connect(intervalEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.intervalTextChanged(toUtf8(text)); });
    labels_[0]->setBuddy(intervalEdit_);
    parts_[intervalEdit_] = TimerOptionsPart::IntervalBox;

    yieldList_ = new QComboBox(this);
    yieldList_->setObjectName(QStringLiteral("yieldList"));
    yieldList_->setGeometry(twipsRect(1260, 795, 2055, kControlHeight));
    for (std::string_view choice : TimerOptionsPresenter::yieldChoices()) {
        yieldList_->addItem(fromUtf8(choice));
    }
    // Set before connecting as well, so neither filling the list nor this first selection calls
    // yieldChosen().
    yieldList_->setCurrentIndex(presenter_.yieldSelection());
    yieldList_->installEventFilter(this);
    yieldList_->setAccessibleName(QStringLiteral("Yield time to"));
    connect(yieldList_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.yieldChosen(position); });
    labels_[2]->setBuddy(yieldList_);
    parts_[yieldList_] = TimerOptionsPart::YieldList;

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(1500, 1560, kButtonWidth, kButtonHeight));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &TimerOptionsDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(twipsRect(2580, 1560, kButtonWidth, kButtonHeight));
    // Keeps OK as the default button even while Cancel has the focus.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Fitting may widen the window, so it has to come before the centring.
    fitToTexts(frame);
    zelvaret::centreOnScreen(*this);
}

void TimerOptionsDialog::fitToTexts(QWidget* frame) {
    // The twips places suit the original's narrow font; wider fonts push the
    // controls right (never left) so that no caption is cut off.
    constexpr int kGap = 4;
    // Measures from the neighbour's present place, so the calls below must go from left to right
    // within a row.
    const auto moveRightOf = [](QWidget* widget, const QWidget* before) {
        widget->move(std::max(widget->x(), before->geometry().right() + 1 + kGap), widget->y());
    };
    moveRightOf(intervalEdit_, labels_[0]);
    moveRightOf(labels_[1], intervalEdit_);
    moveRightOf(yieldList_, labels_[2]);
    // The list is also widened to its size hint, which allows for long entries; it does not become
    // narrower.
    yieldList_->resize(std::max(yieldList_->width(), yieldList_->sizeHint().width()),
                       yieldList_->height());
    const int contentRight =
        std::max(labels_[1]->geometry().right(), yieldList_->geometry().right()) + 1;
    // 165 twips stay free to the right of the content. If the content ends at pixel 240, the
    // margin comes to 11 pixels and the window is 232 wide, then extra is 19.
    const int extra = std::max(0, contentRight + twips(165) - width());
    if (extra == 0) return;
    setFixedSize(width() + extra, height());
    // Uses the new width, so it must follow setFixedSize(). The frame gets the same margin on both
    // sides: in a window 251 wide with the frame at 6, it becomes 239 wide.
    frame->resize(width() - 2 * frame->x(), frame->height());
    // The buttons move by the full extra width and so keep their distance from the right edge.
    ok_->move(ok_->x() + extra, ok_->y());
    cancel_->move(cancel_->x() + extra, cancel_->y());
}

// Only looks on: every event goes on to the base class, so the widgets behave as usual.
bool TimerOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto part = parts_.find(watched);
    if (part != parts_.end()) {
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::MouseMove:
                help(TimerOptionsPresenter::pointerHelp(part->second));
                break;
            case QEvent::FocusIn:
                help(TimerOptionsPresenter::focusHelp(part->second));
                break;
            case QEvent::FocusOut:
                // The interval box is the only part with a check on leaving.
                if (part->second == TimerOptionsPart::IntervalBox) intervalFocusLost();
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TimerOptionsDialog::mouseMoveEvent(QMouseEvent* event) {
    help(TimerOptionsPresenter::pointerHelp(TimerOptionsPart::Background));
    QDialog::mouseMoveEvent(event);
}

// No text leaves the help line unchanged, and an empty helpLine_ is not called.
void TimerOptionsDialog::help(std::optional<std::string_view> text) {
    if (text && helpLine_) helpLine_(*text);
}

void TimerOptionsDialog::intervalFocusLost() {
    // The notice box takes the focus itself; that loss is not another check.
    if (noticeShowing_ || !isVisible()) return;
    const std::optional<NoticeText> notice = presenter_.intervalFocusLost();
    if (notice) showNotice(*notice);
}

// The flag stays set until the focus is back in the box, so focus changes on the way start no
// second check. The box is filled again from the presenter, whose text may differ from what was
// typed.
void TimerOptionsDialog::showNotice(const NoticeText& notice) {
    noticeShowing_ = true;
    boxes_.notify(this, notice.title, notice.text, MessageBoxes::Icon::Exclamation);
    intervalEdit_->setText(fromUtf8(presenter_.intervalText()));
    intervalEdit_->setFocus();
    noticeShowing_ = false;
}

// A notice from the presenter means a refusal: it is shown and the dialog stays open for another
// try. Without one, the dialog closes as accepted.
void TimerOptionsDialog::okClicked() {
    const std::optional<NoticeText> notice = presenter_.ok(settings_, setTimerInterval_);
    if (notice) {
        showNotice(*notice);
        return;
    }
    accept();
}

}  // namespace zelvaret
