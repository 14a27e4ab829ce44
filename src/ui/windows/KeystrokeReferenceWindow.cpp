/*
 * Builds a fixed-size dialog that shows the reference picture above an Examples and an OK button.
 * Positions start from twips constants, then the buttons grow if their captions need more room and
 * the window height follows them. OK accepts the dialog, while Examples opens a second dialog on
 * top and returns here when it closes.
 */
#include "ui/windows/KeystrokeReferenceWindow.h"

#include <QPushButton>
#include <algorithm>

#include "ui/windows/KeycodeExamplesWindow.h"
#include "ui/windows/KeystrokeReferencePicture.h"
#include "ui/windows/TaskBarEntry.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kPictureLeft = 120;
constexpr int kPictureTop = 120;
constexpr int kPictureWidth = 6255;
constexpr int kPictureHeight = 5010;
// Derived from the picture, so moving or resizing it carries the buttons and window along: 120 +
// 5010 + 135 = 5265.
constexpr int kButtonTop = kPictureTop + kPictureHeight + 135;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kClientWidth = kPictureLeft + kPictureWidth + 120;
constexpr int kClientHeight = kButtonTop + kButtonHeight + 120;

}  // namespace

KeystrokeReferenceWindow::KeystrokeReferenceWindow(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("keystrokeReferenceWindow"));
    setWindowTitle(QStringLiteral("Keystroke Formatting Reference"));
    setAccessibleName(windowTitle());
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);

    picture_ = new KeystrokeReferencePicture(this);
    picture_->setGeometry(twipsRect(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight));

    examples_ = new QPushButton(QStringLiteral("Examples"), this);
    examples_->setObjectName(QStringLiteral("examplesButton"));
    examples_->setAccessibleName(QStringLiteral("Examples"));
    // Keeps Examples from becoming the default button when it has the focus; OK holds that role.
    examples_->setAutoDefault(false);
    connect(examples_, &QPushButton::clicked, this, &KeystrokeReferenceWindow::openExamples);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The buttons at the right under the picture, wide enough for their
    // captions in the font in use.
    const int buttonWidth =
        std::max({twips(kButtonWidth), examples_->sizeHint().width(), ok_->sizeHint().width()});
    const int buttonHeight = std::max({twips(kButtonHeight), examples_->sizeHint().height()});
    const int right = picture_->geometry().right() + 1;
    ok_->setGeometry(right - buttonWidth, twips(kButtonTop), buttonWidth, buttonHeight);
    // Placed leftwards from OK: with OK at 344, a gap of 8 and a width of 81, it starts at 255.
    examples_->setGeometry(ok_->x() - twips(120) - buttonWidth, twips(kButtonTop), buttonWidth,
                           buttonHeight);
    // The height comes from the button's real bottom edge when that lies lower than planned. It
    // must be fixed before the window is centred.
    setFixedSize(twips(kClientWidth),
                 std::max(twips(kClientHeight), ok_->geometry().bottom() + 1 + twips(120)));
    setTabOrder(examples_, ok_);
    centreOnScreen(*this);
}

void KeystrokeReferenceWindow::openExamples() {
    KeycodeExamplesWindow examples(this);
    // exec() blocks until the examples are closed, so the local object lives long enough.
    examples.exec();
}

void KeystrokeReferenceWindow::showEvent(QShowEvent* event) {
    // Runs at each showing, before the base class handles the event.
    keepOffTaskBar(*this);
    QDialog::showEvent(event);
}

}  // namespace zelvaret
