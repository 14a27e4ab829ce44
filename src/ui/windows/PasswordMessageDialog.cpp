/*
 * Builds a fixed-size dialog for two messages and hands what is typed to a presenter. The rows of
 * kFrames, the frames and the text boxes share one index, the numeric value of Message, so the
 * three must stay in step. Typing goes through plainText() to the presenter; OK asks it for an
 * outcome and either shows the notice and stays open, or accepts. The event filter supplies the
 * help text and colours the caption of the box that has the focus.
 */
#include "ui/windows/PasswordMessageDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "ui/windows/DialogNoticeBox.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// Positions and sizes are in twips, 1440 to the inch, until twips() and twipsRect() convert them.
// The first frame ends at 90 + 1485 = 1575, which leaves 105 before the second at 1680; that one
// ends at 3165, above the buttons at 3300.
constexpr int kClientWidth = 5505;
constexpr int kClientHeight = 3825;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 5265;
constexpr int kFrameHeight = 1485;
constexpr int kFrameTops[2] = {90, 1680};
constexpr int kEditInset = 120;
constexpr int kEditTopInset = 300;
constexpr int kButtonTop = 3300;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;

const QColor kFocusBlue{0x00, 0x00, 0xFF};
const QColor kBlack{0x00, 0x00, 0x00};

struct Frame {
    const char* caption;
    const char* accessibleName;
    const char* objectName;
};
constexpr Frame kFrames[2] = {
    {"Message to display as a password warning", "Password warning message", "warningMessage"},
    {"Message to show if bad password is entered", "Bad password message", "badPasswordMessage"},
};

// Sets both palette roles, so the caption takes the colour whichever of the two the style paints
// it with.
void setTitleColour(QGroupBox* frame, const QColor& colour) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    frame->setPalette(palette);
}

}  // namespace

PasswordMessageDialog::PasswordMessageDialog(Settings& settings, HelpLine helpLine,
                                             MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      presenter_(settings),
      helpLine_(std::move(helpLine)),
      messageBoxes_(boxes) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("passwordMessageDialog"));
    setWindowTitle(QStringLiteral("Set Password Message"));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    for (int i = 0; i < 2; ++i) {
        const auto message = static_cast<Message>(i);
        auto* frame = new QGroupBox(QString::fromLatin1(kFrames[i].caption), this);
        frame->setObjectName(QString::fromLatin1(kFrames[i].objectName) + QStringLiteral("Frame"));
        frame->setGeometry(twipsRect(kFrameLeft, kFrameTops[i], kFrameWidth, kFrameHeight));
        setTitleColour(frame, kBlack);
        frames_[i] = frame;

        // The box is the frame's neighbour, not its child, so that the
        // caption's colour never reaches the message's text.
        auto* edit = new QTextEdit(this);
        edit->setObjectName(QString::fromLatin1(kFrames[i].objectName));
        edit->setAccessibleName(QString::fromLatin1(kFrames[i].accessibleName));
        edit->setAccessibleDescription(fromUtf8(PasswordMessagePresenter::boxHelp()));
        // The coordinates are the dialog's, since the frame is not the parent. The first box
        // starts at 240, 390 and is 5025 wide and 1065 high, which leaves 120 below it inside the
        // frame.
        edit->setGeometry(twipsRect(kFrameLeft + kEditInset, kFrameTops[i] + kEditTopInset,
                                    kFrameWidth - 2 * kEditInset,
                                    kFrameHeight - kEditTopInset - kEditInset));
        edit->setAcceptRichText(false);
        edit->setTabChangesFocus(true);
        edit->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        // The stored text goes in before textChanged is connected, so filling the box is not
        // reported to the presenter as typing.
        edit->setPlainText(fromUtf8(presenter_.text(message)));
        edit->installEventFilter(this);
        edits_[i] = edit;
        connect(edit, &QTextEdit::textChanged, this, [this, message, edit] {
            presenter_.textChanged(message, toUtf8(plainText(*edit)));
        });
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(1560, kButtonTop, kButtonWidth, kButtonHeight));
    ok_->setDefault(true);
    ok_->setAccessibleDescription(fromUtf8(PasswordMessagePresenter::okHelp()));
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &PasswordMessageDialog::okClicked);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(twipsRect(2850, kButtonTop, kButtonWidth, kButtonHeight));
    // Without auto-default, Cancel does not become the default button when it gets the focus, so
    // Enter stays with OK.
    cancel_->setAutoDefault(false);
    cancel_->setAccessibleDescription(fromUtf8(PasswordMessagePresenter::cancelHelp()));
    cancel_->installEventFilter(this);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edits_[0], edits_[1]);
    setTabOrder(edits_[1], ok_);
    setTabOrder(ok_, cancel_);
    edits_[0]->setFocus();
    zelvaret::centreOnScreen(*this);
}

QString PasswordMessageDialog::plainText(const QTextEdit& edit) {
    // The raw text keeps every character as typed (toPlainText would turn
    // no-break spaces into spaces); paragraphs are separated by U+2029.
    QString text = edit.document()->toRawText();
    // One separator becomes one LF, so an empty paragraph between "a" and "b" survives as
    // "a\n\nb".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Only watches: every event goes on to QDialog. Help follows both pointer and focus, while the
// caption's colour follows the focus alone, so hovering over one box does not unmark the other.
bool PasswordMessageDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    for (int i = 0; i < 2; ++i) {
        if (watched != edits_[i]) continue;
        if (type == QEvent::FocusIn || type == QEvent::Enter)
            help(PasswordMessagePresenter::boxHelp());
        if (type == QEvent::FocusIn) setTitleColour(frames_[i], kFocusBlue);
        if (type == QEvent::FocusOut) setTitleColour(frames_[i], kBlack);
    }
    if ((watched == ok_ || watched == cancel_) &&
        (type == QEvent::FocusIn || type == QEvent::Enter)) {
        help(watched == ok_ ? PasswordMessagePresenter::okHelp()
                            : PasswordMessagePresenter::cancelHelp());
    }
    return QDialog::eventFilter(watched, event);
}

// A notice means the messages were refused: it is shown first, then the focus goes to the box it
// concerns, and the dialog stays open with the text as typed.
void PasswordMessageDialog::okClicked() {
    const PasswordMessagePresenter::OkOutcome outcome = presenter_.ok(settings_);
    if (outcome.notice) {
        showDialogNotice(messageBoxes_, this, *outcome.notice);
        messageBox(outcome.refused)->setFocus();
        return;
    }
    accept();
}

// The help line may be an empty function, and calling one would throw std::bad_function_call.
void PasswordMessageDialog::help(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
