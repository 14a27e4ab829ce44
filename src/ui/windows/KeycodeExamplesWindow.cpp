/*
 * Builds a fixed-size dialog with a wrapped, scrolling text box above a centred OK button, all in
 * the constructor. Measures are kept in twips and converted where geometry is set. The button may
 * outgrow its planned size, and the window then grows in height with it.
 */
#include "ui/windows/KeycodeExamplesWindow.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/presenters/KeycodeExamples.h"
#include "ui/windows/TaskBarEntry.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kBoxLeft = 120;
constexpr int kBoxTop = 120;
constexpr int kBoxWidth = 6360;
constexpr int kBoxHeight = 4560;
constexpr int kButtonTop = kBoxTop + kBoxHeight + 135;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kClientWidth = kBoxLeft + kBoxWidth + 120;
// Worked through: the button starts at 120 + 4560 + 135 = 4815, so the height is 4815 + 375 + 120
// = 5310 and the width 120 + 6360 + 120 = 6600.
constexpr int kClientHeight = kButtonTop + kButtonHeight + 120;

const QColor kExamplesBackground{0xFF, 0xFF, 0xC0};

}  // namespace

KeycodeExamplesWindow::KeycodeExamplesWindow(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("keycodeExamplesWindow"));
    setWindowTitle(QStringLiteral("Keycode Examples"));
    setAccessibleName(windowTitle());
    // Set before the button is made, so that its sizeHint() below is measured in this font.
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);

    examplesBox_ = new QPlainTextEdit(this);
    examplesBox_->setObjectName(QStringLiteral("examplesBox"));
    examplesBox_->setAccessibleName(QStringLiteral("Keycode Examples"));
    examplesBox_->setGeometry(twipsRect(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight));
    examplesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    examplesBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    examplesBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The box is editable, so without this Tab would insert a tab character instead of moving on
    // to OK.
    examplesBox_->setTabChangesFocus(true);
    QPalette colours = examplesBox_->palette();
    colours.setColor(QPalette::Base, kExamplesBackground);
    // Fixed along with the background, since a dark theme's light text would be hard to read on
    // it.
    colours.setColor(QPalette::Text, Qt::black);
    examplesBox_->setPalette(colours);
    // The text's CR LF line ends are the box's line breaks.
    examplesBox_->setPlainText(
        fromUtf8(keycodeExamplesText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    const int buttonWidth = std::max(twips(kButtonWidth), ok_->sizeHint().width());
    const int buttonHeight = std::max(twips(kButtonHeight), ok_->sizeHint().height());
    // The centre is 120 + 6360 / 2 = 3300 twips, half the client width, so a widened button stays
    // centred.
    ok_->setGeometry(twips(kBoxLeft + kBoxWidth / 2) - buttonWidth / 2, twips(kButtonTop),
                     buttonWidth, buttonHeight);

    // QRect::bottom() is top + height - 1, hence the + 1 before the margin.
    setFixedSize(twips(kClientWidth),
                 std::max(twips(kClientHeight), ok_->geometry().bottom() + 1 + twips(120)));
    setTabOrder(examplesBox_, ok_);
    // Comes last because centring depends on the final size.
    centreOnScreen(*this);
}

void KeycodeExamplesWindow::showEvent(QShowEvent* event) {
    keepOffTaskBar(*this);
    QDialog::showEvent(event);
}

}  // namespace zelvaret
