/*
 * Runs the password prompt as a modal dialog whose decisions are made by a presenter. The window
 * reports its first showing, activation, submitted text, cancelling and the timeout; the presenter
 * answers through the PasswordWindowView methods, and closeWindow() ends the dialog. The verdict
 * travels in state_.passwordAccepted, which run() returns once exec() is over.
 */
#include "ui/windows/PasswordWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/WaitSeconds.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kClientWidth = 4725;
constexpr int kClientHeight = 2610;

}  // namespace

// The presenter receives this view before any widget exists; it is told to open() only from
// showEvent(), when they are all built.
PasswordWindow::PasswordWindow(AppState& state, ActivityLog& log, Timers& timers,
                               const Clock& clock, EventPump& pump, QWidget* parent)
    : QDialog(parent),
      state_(state),
      timers_(timers),
      clock_(clock),
      pump_(pump),
      presenter_(state, log, *this) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("passwordWindow"));
    setWindowTitle(QStringLiteral("Password"));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));

    messageLabel_ = new QLabel(this);
    messageLabel_->setObjectName(QStringLiteral("messageLabel"));
    messageLabel_->setGeometry(twipsRect(120, 120, 4485, 975));
    messageLabel_->setFrameShape(QFrame::Box);
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);
    messageLabel_->setFont(sansFont(9.75, true));
    setBackground(*messageLabel_, QColor(0xFF, 0xC0, 0xC0));

    auto* caption = new QLabel(QStringLiteral("PASSWORD"), this);
    caption->setObjectName(QStringLiteral("passwordCaption"));
    caption->setGeometry(twipsRect(1560, 1230, 1605, 315));
    caption->setFrameShape(QFrame::Box);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(sansFont(9.75, true, true));

    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit_->setAccessibleName(QStringLiteral("Password"));
    passwordEdit_->setGeometry(twipsRect(1080, 1620, 2565, 360));
    passwordEdit_->setFont(sansFont(9.75, true));
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordEdit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                       Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Character code 45 is "-", shown in place of each typed character.
    passwordEdit_->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; lineedit-password-character: 45; }"));
    passwordEdit_->setContextMenuPolicy(Qt::NoContextMenu);

    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(1080, 2130, 1095, 375));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this,
            [this] { presenter_.submit(toUtf8(passwordEdit_->text())); });

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(twipsRect(2550, 2130, 1095, 375));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &PasswordWindow::reject);
}

// The timer's callback holds this window's pointer, so a running timer must be cancelled first.
PasswordWindow::~PasswordWindow() {
    stopTimeout();
}

bool PasswordWindow::run() {
    exec();
    return state_.passwordAccepted;
}

QString PasswordWindow::message() const {
    return messageLabel_->text();
}

void PasswordWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (opened_) return;
    // Set before open(), because view calls such as focusPasswordBox() pump events and a second
    // show event must not open the presenter again.
    opened_ = true;
    zelvaret::centreOnScreen(*this);
    presenter_.open();
}

bool PasswordWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) presenter_.activated();
    return QDialog::event(event);
}

void PasswordWindow::showMessage(std::string_view text) {
    messageLabel_->setText(fromUtf8(text));
}

// Pending events go first, so a queued focus change cannot take the focus away afterwards. Other
// handlers may run during this call.
void PasswordWindow::focusPasswordBox() {
    pump_.processPendingEvents();
    passwordEdit_->setFocus();
}

// At most one timer runs, and id 0 means none. The callback clears the id before telling the
// presenter, so a stopTimeout() made from there does not cancel a spent timer.
void PasswordWindow::startTimeout(int milliseconds) {
    stopTimeout();
    timeout_ = timers_.startTimer(milliseconds, [this] {
        timeout_ = 0;
        presenter_.timeoutElapsed();
    });
}

void PasswordWindow::stopTimeout() {
    if (timeout_ != 0) timers_.cancelTimer(timeout_);
    timeout_ = 0;
}

void PasswordWindow::waitSeconds(double seconds) {
    // The qualifier is needed: the plain name would find this member and not the free function.
    zelvaret::waitSeconds(seconds, clock_, pump_);
}

void PasswordWindow::closeWindow() {
    // Set before done(), so a close event or reject() caused by closing is not taken for another
    // "Cancel". The presenter must have settled passwordAccepted by now, as the result code comes
    // from it.
    closing_ = true;
    passwordEdit_->clear();
    done(state_.passwordAccepted ? QDialog::Accepted : QDialog::Rejected);
}

void PasswordWindow::closeEvent(QCloseEvent* event) {
    // Closed by the window manager: the same as "Cancel".
    if (!closing_) presenter_.cancel();
    // Accepted here and not passed to QDialog, whose handler would call reject().
    event->accept();
}

// QDialog::reject() is not called, so the window stays open until the presenter closes it.
void PasswordWindow::reject() {
    // "Cancel" and Escape; closeWindow() ends the dialog through done().
    if (!closing_) presenter_.cancel();
}

}  // namespace zelvaret
