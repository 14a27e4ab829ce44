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

constexpr int kClientWidth = 3480;
constexpr int kClientHeight = 2070;
constexpr int kControlHeight = 315;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

}  // namespace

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
    setObjectName(QStringLiteral("frmTimer"));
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
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    struct LabelPlace {
        const char* text;
        int left, top;
    };
    const LabelPlace places[] = {
        {"Check for events every ", 180, 360},
        {"milliseconds", 2460, 360},
        {"Yield time to: ", 180, 855},
    };
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(places[i].text), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->move(twips(places[i].left), twips(places[i].top));
        label->adjustSize();
        label->installEventFilter(this);
        labels_[i] = label;
    }

    text1_ = new QLineEdit(fromUtf8(presenter_.intervalText()), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(twipsRect(1950, 315, 495, kControlHeight));
    text1_->installEventFilter(this);
    text1_->setAccessibleName(QStringLiteral("Check for events every (milliseconds)"));
    // Every change counts, typed or set from outside (an assistive tool).
    connect(text1_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.intervalTextChanged(toUtf8(text)); });
    labels_[0]->setBuddy(text1_);

    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setGeometry(twipsRect(1260, 795, 2055, kControlHeight));
    for (std::string_view choice : TimerOptionsPresenter::yieldChoices()) {
        combo2_->addItem(fromUtf8(choice));
    }
    combo2_->setCurrentIndex(presenter_.yieldSelection());
    combo2_->installEventFilter(this);
    combo2_->setAccessibleName(QStringLiteral("Yield time to"));
    connect(combo2_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.yieldChosen(position); });
    labels_[2]->setBuddy(combo2_);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setGeometry(twipsRect(1500, 1560, kButtonWidth, kButtonHeight));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &TimerOptionsDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setGeometry(twipsRect(2580, 1560, kButtonWidth, kButtonHeight));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    fitToTexts(frame);
    zelvaret::centreOnScreen(*this);
}

void TimerOptionsDialog::fitToTexts(QWidget* frame) {
    // The twips places suit the original's narrow font; wider fonts push the
    // controls right (never left) so that no caption is cut off.
    constexpr int kGap = 4;
    const auto moveRightOf = [](QWidget* widget, const QWidget* before) {
        widget->move(std::max(widget->x(), before->geometry().right() + 1 + kGap), widget->y());
    };
    moveRightOf(text1_, labels_[0]);
    moveRightOf(labels_[1], text1_);
    moveRightOf(combo2_, labels_[2]);
    combo2_->resize(std::max(combo2_->width(), combo2_->sizeHint().width()), combo2_->height());
    const int contentRight =
        std::max(labels_[1]->geometry().right(), combo2_->geometry().right()) + 1;
    const int extra = std::max(0, contentRight + twips(165) - width());
    if (extra == 0) return;
    setFixedSize(width() + extra, height());
    frame->resize(width() - 2 * frame->x(), frame->height());
    ok_->move(ok_->x() + extra, ok_->y());
    cancel_->move(cancel_->x() + extra, cancel_->y());
}

bool TimerOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool intervalParts = watched == text1_ || watched == labels_[0] || watched == labels_[1];
    const bool yieldParts = watched == combo2_ || watched == labels_[2];
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (watched != combo2_) {
                if (intervalParts) help(TimerOptionsPresenter::intervalHelp());
                if (yieldParts) help(TimerOptionsPresenter::yieldHelp());
            }
            break;
        case QEvent::FocusIn:
            if (watched == text1_) help(TimerOptionsPresenter::intervalHelp());
            if (watched == combo2_) help(TimerOptionsPresenter::yieldHelp());
            break;
        case QEvent::FocusOut:
            if (watched == text1_) intervalFocusLost();
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void TimerOptionsDialog::mouseMoveEvent(QMouseEvent* event) {
    help({});
    QDialog::mouseMoveEvent(event);
}

void TimerOptionsDialog::help(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

void TimerOptionsDialog::intervalFocusLost() {
    // The notice box takes the focus itself; that loss is not another check.
    if (noticeShowing_ || !isVisible()) return;
    const std::optional<NoticeText> notice = presenter_.intervalFocusLost();
    if (notice) showNotice(*notice);
}

void TimerOptionsDialog::showNotice(const NoticeText& notice) {
    noticeShowing_ = true;
    boxes_.notify(this, notice.title, notice.text, MessageBoxes::Icon::Exclamation);
    text1_->setText(fromUtf8(presenter_.intervalText()));
    text1_->setFocus();
    noticeShowing_ = false;
}

void TimerOptionsDialog::okClicked() {
    const std::optional<NoticeText> notice = presenter_.ok(settings_, setTimerInterval_);
    if (notice) {
        showNotice(*notice);
        return;
    }
    accept();
}

}  // namespace zelvaret
