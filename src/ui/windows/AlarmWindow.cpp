#include "ui/windows/AlarmWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 4400;
constexpr int kWindowWidth = 4730;
constexpr int kButtonLeft = 1850;
constexpr int kButtonWidth = 945;

}  // namespace

AlarmWindow::AlarmWindow(const EngineContext& context, Timers& timers, QWidget* parent,
                         DesktopId desktopId)
    : QDialog(parent, Qt::Tool),
      controller_(context, *this),
      desktopId_(std::move(desktopId)),
      secondTimer_(timers, AlarmController::kSecondTimerMilliseconds,
                   [this] { controller_.onSecondTimer(); }),
      minuteTimer_(timers, AlarmController::kMinuteTimerMilliseconds,
                   [this] { controller_.onMinuteTimer(); }) {
    setWindowFrame(*this, WindowFrame::DialogWithoutControlMenu);
    setObjectName(QStringLiteral("alarmWindow"));
    setModal(false);
    setFont(sansFont(8.25, true));

    // The label's single border stays black while its text changes colour.
    labelFrame_ = new QFrame(this);
    labelFrame_->setFrameShape(QFrame::Box);
    QPalette framePalette = labelFrame_->palette();
    framePalette.setColor(QPalette::WindowText, Qt::black);
    labelFrame_->setPalette(framePalette);
    label_ = new QLabel(labelFrame_);
    label_->setObjectName(QStringLiteral("messageLabel"));
    label_->setFont(sansFont(12, true));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    startPalette_ = label_->palette();

    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setFont(sansFont(9.75, true));
    closeButton_->setDefault(true);
    closeButton_->setAutoDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, [this] { controller_.onCloseButton(); });

    // A height until the first alarm sets it.
    setHeights(200, 1450, 472);
}

AlarmWindow::~AlarmWindow() {
    if (open_) closed();
}

void AlarmWindow::showAlarm() {
    if (open_) {
        raise();
        activateWindow();
        return;
    }
    open_ = true;
    // The window is reused: each showing starts from the text's own colour,
    // not the one the last flashing alarm ended on.
    label_->setPalette(startPalette_);
    // The window is mapped first, so that the desktop can put it on top.
    show();
    QGuiApplication::sync();
    controller_.load();
    // It takes the focus, so that Enter presses its default button, Close.
    raise();
    activateWindow();
    closeButton_->setFocus(Qt::ActiveWindowFocusReason);
    secondTimer_.start();
    minuteTimer_.start();
}

QString AlarmWindow::text() const {
    return label_->text();
}

QColor AlarmWindow::textColour() const {
    return label_->palette().color(QPalette::WindowText);
}

void AlarmWindow::setCaption(std::string_view caption) {
    setWindowTitle(fromUtf8(caption));
}

void AlarmWindow::setText(std::string_view text) {
    label_->setText(fromUtf8(text));
    applyHeights();
}

void AlarmWindow::setTextColour(Rgb colour) {
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    label_->setPalette(palette);
}

void AlarmWindow::setHeights(int labelHeight, int windowHeight, int buttonTop) {
    heights_ = {labelHeight, windowHeight, buttonTop};
    applyHeights();
}

void AlarmWindow::applyHeights() {
    QRect frame = twipsRect(kLabelLeft, AlarmController::kLabelTop, kLabelWidth, heights_.label);
    // The heights come from the text's length, for a narrower font than
    // ours: where the text needs more room (a short text's one line, above
    // all), the label, the window and the button's place grow by as much.
    const int border = 2 * labelFrame_->frameWidth();
    const int needed = label_->heightForWidth(frame.width() - border) + border;
    const int growth = label_->text().isEmpty() ? 0 : std::max(0, needed - frame.height());
    frame.setHeight(frame.height() + growth);
    labelFrame_->setGeometry(frame);
    label_->setGeometry(labelFrame_->contentsRect());
    closeButton_->setGeometry(
        twipsRect(kButtonLeft, heights_.buttonTop, kButtonWidth, AlarmController::kButtonHeight)
            .translated(0, growth));
    setFixedSize(clientSizeForWindowTwips(kWindowWidth, heights_.window) + QSize(0, growth));
}

void AlarmWindow::centreOnScreen() {
    zelvaret::centreOnScreen(*this);
}

WindowId AlarmWindow::window() {
    if (desktopId_) return desktopId_();
    return static_cast<WindowId>(winId());
}

void AlarmWindow::close() {
    QDialog::close();
}

void AlarmWindow::stopTimers() {
    secondTimer_.stop();
    minuteTimer_.stop();
}

void AlarmWindow::closeEvent(QCloseEvent* event) {
    // The window never refuses to close, whatever asks it to.
    closed();
    event->accept();
}

void AlarmWindow::reject() {
    // Escape is not the window's way out: only "Close" (the default button)
    // or the minutes running out close it.
}

void AlarmWindow::closed() {
    if (!open_) return;
    open_ = false;
    controller_.closed();
    stopTimers();
    hide();
}

}  // namespace zelvaret
