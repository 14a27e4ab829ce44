/*
 * Lets the user change a password through three boxes whose texts, enabled states and focus are
 * decided by the SetPasswordPresenter. Each edit goes to the presenter, and showPresenter() copies
 * its state back with signals blocked, so the copy does not count as another edit. Leaving the old
 * password box starts a check, unless a notice is showing or the dialog is closing; noticeShowing_
 * and closing_ record these two cases. OK, Cancel and the destructor set closing_ before they
 * empty the boxes.
 */
#include "ui/windows/SetPasswordDialog.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/windows/DialogNoticeBox.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

using Box = SetPasswordPresenter::Box;

// Twips again, with the rows 660 - 210 = 450 apart.
constexpr int kClientWidth = 4695;
constexpr int kClientHeight = 2310;
constexpr int kCaptionLeft = 165;
constexpr int kBoxLeft = 1845;
constexpr int kBoxWidth = 2670;
constexpr int kBoxHeight = 315;
constexpr int kRowTops[3] = {210, 660, 1110};
constexpr int kButtonTop = 1665;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

const QColor kFocusBlue{0x00, 0x00, 0xFF};
const QColor kBlack{0x00, 0x00, 0x00};

struct Row {
    const char* caption;
    const char* accessibleName;
    const char* objectName;
};
// The order is old, new, retype; boxes_, captions_ and the texts in showPresenter() use the same
// indexes.
constexpr Row kRows[3] = {
    {"Old Password :", "Old Password", "oldPasswordBox"},
    {"New Password :", "New Password", "newPasswordBox"},
    {"Retype Password :", "Retype Password", "retypePasswordBox"},
};

// The grey of a disabled caption: the style's own is too pale on the
// windows' grey background.
const QColor kDisabledGrey{0x80, 0x80, 0x80};

void setCaptionColour(QLabel* caption, const QColor& colour) {
    QPalette palette = caption->palette();
    // The disabled colour is set along with the others, so a caption turns grey through
    // setEnabled() alone, with no call to change its colour.
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledGrey);
    caption->setPalette(palette);
}

// A password box: "-" for every character, never copied out, never offered
// to input methods that learn or predict.
QLineEdit* newPasswordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(static_cast<int>(SetPasswordPresenter::kMaximumLength));
    box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                             Qt::ImhNoAutoUppercase);
    // The style sheet takes the mask character as a character code, and 45 is the code of "-".
    box->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; lineedit-password-character: 45; }"));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    return box;
}

}  // namespace

SetPasswordDialog::SetPasswordDialog(PasswordSettings& settings, HelpLine helpLine,
                                     MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), presenter_(settings), helpLine_(std::move(helpLine)), messageBoxes_(boxes) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("setPasswordDialog"));
    setWindowTitle(QStringLiteral("Set Password"));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    for (int i = 0; i < 3; ++i) {
        auto* box = newPasswordBox(this);
        box->setObjectName(QString::fromLatin1(kRows[i].objectName));
        box->setAccessibleName(QString::fromLatin1(kRows[i].accessibleName));
        box->setGeometry(twipsRect(kBoxLeft, kRowTops[i], kBoxWidth, kBoxHeight));
        // The filter sees the focus come and go, which drives the caption colours and the old
        // password check.
        box->installEventFilter(this);
        boxes_[i] = box;

        auto* caption = new QLabel(QString::fromLatin1(kRows[i].caption), this);
        caption->setObjectName(QString::fromLatin1(kRows[i].objectName) +
                               QStringLiteral("Caption"));
        // The caption starts 45 twips below the top of its box, for example at 210 + 45 = 255 in
        // the first row, to line up with the text inside.
        caption->move(twips(kCaptionLeft), twips(kRowTops[i] + 45));
        caption->adjustSize();
        caption->setBuddy(box);
        setCaptionColour(caption, kBlack);
        captions_[i] = caption;
    }
    connect(oldBox(), &QLineEdit::textChanged, this, [this](const QString& text) {
        presenter_.oldTextChanged(toUtf8(text));
        showPresenter();
    });
    connect(newBox(), &QLineEdit::textChanged, this, [this](const QString& text) {
        presenter_.newTextChanged(toUtf8(text));
        showPresenter();
    });
    connect(retypeBox(), &QLineEdit::textChanged, this, [this](const QString& text) {
        presenter_.retypeTextChanged(toUtf8(text));
        showPresenter();
    });

    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(960, kButtonTop, kButtonWidth, kButtonHeight));
    // Enter in a box presses OK. Cancel is not auto-default, so it does not take over that role
    // when Tab reaches it.
    ok_->setDefault(true);
    ok_->setAccessibleDescription(fromUtf8(SetPasswordPresenter::okHelp()));
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &SetPasswordDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(twipsRect(2520, kButtonTop, kButtonWidth, kButtonHeight));
    cancel_->setAutoDefault(false);
    cancel_->setAccessibleDescription(fromUtf8(SetPasswordPresenter::cancelHelp()));
    // A click on Cancel leaves the focus where it is, so the Old box's check
    // does not run on the way out; Tab still reaches the button.
    cancel_->setFocusPolicy(Qt::TabFocus);
    cancel_->installEventFilter(this);
    // The presenter hears of the cancel when the button goes down, before the click is complete.
    // reject() tells it again, which also covers Escape.
    connect(cancel_, &QPushButton::pressed, this, [this] { presenter_.cancelPressed(); });
    connect(cancel_, &QPushButton::clicked, this, &SetPasswordDialog::reject);

    setTabOrder(oldBox(), newBox());
    setTabOrder(newBox(), retypeBox());
    setTabOrder(retypeBox(), ok_);
    setTabOrder(ok_, cancel_);

    // The window may get wider here, so it is centred afterwards.
    fitToTexts();
    zelvaret::centreOnScreen(*this);
}

SetPasswordDialog::~SetPasswordDialog() {
    // Focus lost while the window is taken down must not start the old password check.
    closing_ = true;
    clearBoxes();
}

void SetPasswordDialog::fitToTexts() {
    // Wider fonts than the original's push the boxes right and widen the
    // window, so that no caption is cut off.
    constexpr int kGap = 6;
    int captionsRight = 0;
    for (const QLabel* caption : captions_)
        captionsRight = std::max(captionsRight, caption->geometry().right());
    // Say the widest caption ends at pixel 130 and the boxes start at 123: the shift is 130 + 1 +
    // 6 - 123 = 14. The window widens by 14 as well, so the right margin stays the same.
    const int shift = std::max(0, captionsRight + 1 + kGap - boxes_[0]->x());
    if (shift == 0) return;
    for (QLineEdit* box : boxes_) box->move(box->x() + shift, box->y());
    setFixedSize(width() + shift, height());
    // Half the added width keeps the pair of buttons placed about the middle as before: 7 pixels
    // for a shift of 14.
    ok_->move(ok_->x() + shift / 2, ok_->y());
    cancel_->move(cancel_->x() + shift / 2, cancel_->y());
}

bool SetPasswordDialog::event(QEvent* event) {
    // Only the first activation counts. The window is activated again after each notice or a
    // switch between programs, and that must not run the presenter's opening step a second time.
    if (event->type() == QEvent::WindowActivate && !activatedOnce_) {
        activatedOnce_ = true;
        presenter_.activated();
        showPresenter();
    }
    return QDialog::event(event);
}

void SetPasswordDialog::showPresenter() {
    const std::string* texts[3] = {&presenter_.oldText(), &presenter_.newText(),
                                   &presenter_.retypeText()};
    for (int i = 0; i < 3; ++i) {
        const QString text = fromUtf8(*texts[i]);
        // Rewriting an equal text would move the cursor to the end after every keystroke.
        if (boxes_[i]->text() != text) {
            const QSignalBlocker quiet(boxes_[i]);
            boxes_[i]->setText(text);
        }
    }
    captions_[0]->setEnabled(presenter_.oldEnabled());
    oldBox()->setEnabled(presenter_.oldEnabled());
    for (int i = 1; i < 3; ++i) {
        captions_[i]->setEnabled(presenter_.newEnabled());
        boxes_[i]->setEnabled(presenter_.newEnabled());
    }
    ok_->setEnabled(presenter_.okEnabled());
    // Focus comes last because a disabled box cannot take it. When the old box had the focus,
    // eventFilter() sees the loss within this call.
    if (const std::optional<Box> focus = presenter_.focus()) box(*focus)->setFocus();
}

bool SetPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    // The position of the box found is also the index of its caption.
    const auto boxIt = std::find(boxes_.begin(), boxes_.end(), watched);
    if (boxIt != boxes_.end()) {
        QLabel* caption = captions_[static_cast<std::size_t>(boxIt - boxes_.begin())];
        if (event->type() == QEvent::FocusIn) setCaptionColour(caption, kFocusBlue);
        if (event->type() == QEvent::FocusOut) {
            setCaptionColour(caption, kBlack);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program or opening a menu is not leaving the box.
            if (watched == oldBox() && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason)
                oldBoxLeft();
        }
    } else if (watched == ok_ || watched == cancel_) {
        // The same help appears for the keyboard and for the pointer. The event itself is passed
        // on.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter)
            help(watched == ok_ ? SetPasswordPresenter::okHelp()
                                : SetPasswordPresenter::cancelHelp());
    }
    return QDialog::eventFilter(watched, event);
}

void SetPasswordDialog::oldBoxLeft() {
    // The notice box takes the focus itself; that loss is not another check.
    if (noticeShowing_ || closing_ || !isVisible()) return;
    // Without a notice there is nothing to redraw. With one, the presenter's texts and focus are
    // shown after the user has closed it.
    const std::optional<DialogNotice> notice = presenter_.oldBoxLeft();
    if (!notice) return;
    showNotice(*notice);
    showPresenter();
}

void SetPasswordDialog::okClicked() {
    SetPasswordPresenter::OkOutcome outcome = presenter_.ok();
    // A notice can come with either outcome, so it is shown before the result is acted on.
    if (outcome.notice) showNotice(*outcome.notice);
    if (outcome.accepted) {
        // Closing takes the focus from the boxes, so the flag must be up before accept().
        closing_ = true;
        clearBoxes();
        accept();
        return;
    }
    showPresenter();
}

void SetPasswordDialog::showNotice(const DialogNotice& notice) {
    // The flag is up for the whole call, since the focus moves to the notice box while the call is
    // running.
    noticeShowing_ = true;
    showDialogNotice(messageBoxes_, this, notice);
    noticeShowing_ = false;
}

void SetPasswordDialog::reject() {
    // The presenter is told first, then the boxes are emptied, and only then does exec() end.
    presenter_.cancelPressed();
    closing_ = true;
    clearBoxes();
    QDialog::reject();
}

void SetPasswordDialog::clearBoxes() {
    for (QLineEdit* box : boxes_) {
        // Unblocked, each clear would report an empty text to the presenter, and showPresenter()
        // could write the other texts back into the boxes.
        const QSignalBlocker quiet(box);
        box->clear();
    }
}

void SetPasswordDialog::help(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
