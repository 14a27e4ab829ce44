/*
 * Builds a fixed-size Qt dialog for an alarm's description, message, style and wave file, and ties
 * its controls to a presenter that holds the values. The constructor creates the widgets first,
 * because the tab order and the filling of values use their pointers. Edits reach the presenter
 * through signals, which refreshing_ mutes while showValues() fills the controls. An event filter
 * looks tracked widgets up in controls_ to report pointer and focus to the presenter, and the
 * caption it then names is marked.
 */
#include "ui/windows/AlarmPropertiesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/windows/FieldMark.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// Layout in twips (15 to the pixel at 100 %).
constexpr int kClientWidth = 5400;
// At 15 twips to the pixel the client area is 5400 / 15 = 360 pixels wide and 4500 / 15 = 300
// high.
constexpr int kClientHeight = 4500;
constexpr int kMargin = 120;
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
constexpr int kCaptionHeight = 300;
constexpr int kBoxHeight = 315;
constexpr int kListHeight = 330;
constexpr int kButtonHeight = 405;
constexpr int kSmallButtonHeight = 360;

// The tops follow from the heights with gaps of 120: the description panel ends at 120 + 690 =
// 810, the message group runs from 930 to 2430, and the style panel from 2550 to 3780. A change to
// one height means moving the tops below it.
constexpr int kDescriptionTop = 120;
constexpr int kMessageTop = 930;
constexpr int kMessageHeight = 1500;
constexpr int kStyleTop = 2550;
constexpr int kStyleHeight = 1230;
constexpr int kBottomTop = 3960;

// The dialog stands a little up and left of the screen's centre.
constexpr int kOffsetLeft = 100;
constexpr int kOffsetUp = 500;

const QColor kDescriptionText{0x00, 0x00, 0xFF};

// The frame is a sibling of the controls that lie on it, not their parent. Qt stacks later
// siblings on top, so a panel has to be made before its controls or it would cover them. The
// parent widget owns and deletes it.
QFrame* panel(QWidget* parent, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* button(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* pushButton = new QPushButton(text, parent);
    pushButton->setGeometry(geometry);
    // Enter in the message is a new line, not OK.
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace

AlarmPropertiesDialog::AlarmPropertiesDialog(AppState& state, Host& host, EditorWindows& windows,
                                             MessageBoxes& /*boxes*/, QWidget* parent)
    : QDialog(parent), presenter_(state, host, windows) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("alarmPropertiesDialog"));
    setWindowTitle(fromUtf8(AlarmPropertiesPresenter::kCaption));
    // Set before the builders run, because the message caption takes its size from the font it
    // inherits.
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    // The size also has to be fixed before buildMessage(), which centres its caption by width().
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, Qt sends move events just while a mouse button is held, and
    // mouseMoveEvent() would miss plain hovering over the background.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    buildDescription();
    buildMessage();
    buildStyle();
    buildButtons();
    setTabOrder();
    showValues();
    placeOnScreen();
}

void AlarmPropertiesDialog::buildDescription() {
    QFrame* frame = panel(this, twipsRect(kMargin, kDescriptionTop, kInnerWidth, 690));
    descriptionCaption_ =
        caption(this, QStringLiteral(" Description"),
                twipsRect(kMargin + 60, kDescriptionTop + 30, 1800, kCaptionHeight));
    descriptionBox_ = new QLineEdit(this);
    descriptionBox_->setObjectName(QStringLiteral("descriptionBox"));
    descriptionBox_->setGeometry(
        twipsRect(kMargin + 120, kDescriptionTop + 300, kInnerWidth - 240, kBoxHeight));
    QPalette palette = descriptionBox_->palette();
    palette.setColor(QPalette::Text, kDescriptionText);
    descriptionBox_->setPalette(palette);
    descriptionBox_->setAccessibleName(QStringLiteral("Description"));
    descriptionCaption_->setBuddy(descriptionBox_);
    connect(descriptionBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_) presenter_.descriptionChanged(toUtf8(text));
    });
    // The frame is registered under its caption's control, so the empty area of the panel counts
    // as the caption for the pointer.
    track(frame, AlarmControl::DescriptionCaption);
    track(descriptionCaption_, AlarmControl::DescriptionCaption);
    track(descriptionBox_, AlarmControl::Description);
}

void AlarmPropertiesDialog::buildMessage() {
    // The frame starts 135 twips, 9 pixels at 100 %, below the group's top. The caption is 20 - 2
    // = 18 pixels high, so its middle falls on the frame's top line.
    panel(this, twipsRect(kMargin, kMessageTop + 135, kInnerWidth, kMessageHeight - 135));
    // The frame's caption stands centred on its top line.
    messageCaption_ = new QLabel(QStringLiteral("Alarm Text"), this);
    // The filled background hides the piece of the frame's line that runs behind the caption's
    // text.
    messageCaption_->setAutoFillBackground(true);
    messageCaption_->setAlignment(Qt::AlignCenter);
    messageCaption_->setContentsMargins(4, 0, 4, 0);
    // The width must be settled here, after the text and margins are set, since the centring below
    // reads it.
    messageCaption_->adjustSize();
    messageCaption_->setFixedHeight(twips(kCaptionHeight) - 2);
    messageCaption_->move((width() - messageCaption_->width()) / 2, twips(kMessageTop));
    messageBox_ = new QPlainTextEdit(this);
    messageBox_->setObjectName(QStringLiteral("messageBox"));
    messageBox_->setGeometry(
        twipsRect(kMargin + 120, kMessageTop + 330, kInnerWidth - 240, kMessageHeight - 450));
    // Tab moves on to the next control instead of entering a tab character, so the keyboard can
    // leave the box.
    messageBox_->setTabChangesFocus(true);
    messageBox_->setAccessibleName(QStringLiteral("Alarm Text"));
    messageCaption_->setBuddy(messageBox_);
    connect(messageBox_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_) presenter_.messageChanged(toUtf8(messageBox_->toPlainText()));
    });
    track(messageCaption_, AlarmControl::MessageCaption);
    track(messageBox_, AlarmControl::Message);
}

void AlarmPropertiesDialog::buildStyle() {
    QFrame* frame = panel(this, twipsRect(kMargin, kStyleTop, kInnerWidth, kStyleHeight));
    styleCaption_ = caption(this, QStringLiteral(" Style"),
                            twipsRect(kMargin + 60, kStyleTop + 30, 1200, kCaptionHeight));
    styleList_ = new QComboBox(this);
    styleList_->setObjectName(QStringLiteral("styleList"));
    styleList_->setGeometry(twipsRect(kMargin + 120, kStyleTop + 345, 2400, kListHeight));
    // The list is filled before its signal is connected: adding the first item moves the current
    // index from -1 to 0, which would otherwise reach the presenter as a choice. Positions follow
    // the order of styleEntries().
    for (const AlarmStyleEntry& entry : AlarmPropertiesPresenter::styleEntries())
        styleList_->addItem(fromUtf8(entry.name));
    styleList_->setAccessibleName(QStringLiteral("Style"));
    styleCaption_->setBuddy(styleList_);
    connect(styleList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (!refreshing_) presenter_.styleChosen(position);
    });

    playWaveBox_ = new QCheckBox(QStringLiteral("Play wave"), this);
    playWaveBox_->setObjectName(QStringLiteral("playWaveBox"));
    playWaveBox_->setGeometry(twipsRect(kMargin + 2760, kStyleTop + 360, 1800, 300));
    playWaveBox_->setAccessibleName(QStringLiteral("Play wave"));
    connect(playWaveBox_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!refreshing_) presenter_.playWaveChanged(checked);
    });

    const int rowTop = kStyleTop + 780;
    waveFileLabel_ = new QLabel(this);
    waveFileLabel_->setObjectName(QStringLiteral("waveFileLabel"));
    waveFileLabel_->setGeometry(twipsRect(kMargin + 120, rowTop, 3000, kListHeight));
    waveFileLabel_->setFrameShape(QFrame::Box);
    // A label does not paint its background by default, so the white set in the palette needs this
    // to show.
    waveFileLabel_->setAutoFillBackground(true);
    QPalette palette = waveFileLabel_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    waveFileLabel_->setPalette(palette);
    waveFileLabel_->setIndent(3);
    waveFileLabel_->setAccessibleName(QStringLiteral("Wave file"));

    // The button starts 15 twips above the row and is 360 high against the label's 330, so it
    // stands out by 15 at both top and bottom and the two share a centre line.
    setWave_ = button(this, QStringLiteral("Set"),
                      twipsRect(kMargin + 3240, rowTop - 15, 840, kSmallButtonHeight));
    setWave_->setObjectName(QStringLiteral("setWaveButton"));
    setWave_->setAccessibleName(QStringLiteral("Set wave file"));
    connect(setWave_, &QPushButton::clicked, this, &AlarmPropertiesDialog::setWaveFile);
    clearWave_ = button(this, QStringLiteral("Clear"),
                        twipsRect(kMargin + 4200, rowTop - 15, 840, kSmallButtonHeight));
    clearWave_->setObjectName(QStringLiteral("clearWaveButton"));
    clearWave_->setAccessibleName(QStringLiteral("Clear wave file"));
    connect(clearWave_, &QPushButton::clicked, this, &AlarmPropertiesDialog::clearWaveFile);
    waveFileLabel_->setBuddy(setWave_);

    track(frame, AlarmControl::StyleCaption);
    track(styleCaption_, AlarmControl::StyleCaption);
    track(styleList_, AlarmControl::StyleList);
    track(playWaveBox_, AlarmControl::PlayWave);
    track(waveFileLabel_, AlarmControl::WaveFileLabel);
    track(setWave_, AlarmControl::SetWaveFile);
    track(clearWave_, AlarmControl::ClearWaveFile);
}

void AlarmPropertiesDialog::buildButtons() {
    constexpr int kButtonWidth = 1260;
    // Placed from the right edge: Cancel starts at 5400 - 120 - 1260 = 4020, and OK at 4020 - 120
    // - 1260 = 2640.
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    ok_ =
        button(this, QStringLiteral("OK"),
               twipsRect(cancelLeft - 120 - kButtonWidth, kBottomTop, kButtonWidth, kButtonHeight));
    ok_->setObjectName(QStringLiteral("okButton"));
    connect(ok_, &QPushButton::clicked, this, &AlarmPropertiesDialog::okClicked);
    cancel_ = button(this, QStringLiteral("Cancel"),
                     twipsRect(cancelLeft, kBottomTop, kButtonWidth, kButtonHeight));
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // Cancel closes the dialog directly, so the presenter's ok() is not run.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    track(ok_, AlarmControl::Ok);
    track(cancel_, AlarmControl::Cancel);
}

void AlarmPropertiesDialog::setTabOrder() {
    QWidget* order[] = {descriptionBox_, messageBox_, styleList_, playWaveBox_,
                        setWave_,        clearWave_,  ok_,        cancel_};
    // Qt builds a longer chain from pairs linked in order, first to last. The QWidget
    // qualification is needed because this member function hides the static one of the same name.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// A widget left out of controls_ gives the presenter no pointer or focus reports. Tracking is
// switched on per widget, since a child does not take it over from the dialog.
void AlarmPropertiesDialog::track(QWidget* widget, AlarmControl control) {
    controls_[widget] = control;
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void AlarmPropertiesDialog::showValues() {
    // Setting a control's value emits the same signal as a user's edit. With the flag up, the
    // handlers skip the presenter, so loading a value is not taken for a change.
    refreshing_ = true;
    descriptionBox_->setText(fromUtf8(presenter_.description()));
    messageBox_->setPlainText(fromUtf8(presenter_.message()));
    waveFileLabel_->setText(fromUtf8(presenter_.waveFileName()));
    playWaveBox_->setChecked(presenter_.playWave());
    styleList_->setCurrentIndex(presenter_.styleSelection());
    refreshing_ = false;
}

void AlarmPropertiesDialog::showMarks() {
    // The single optional is compared with one control per line, so at most one mark is on, and
    // nullopt clears them all.
    const std::optional<AlarmControl> marked = presenter_.markedCaption();
    setFieldMarked(descriptionCaption_, marked == AlarmControl::DescriptionCaption);
    setFieldMarked(messageCaption_, marked == AlarmControl::MessageCaption);
    setFieldMarked(styleCaption_, marked == AlarmControl::StyleCaption);
    setFieldMarked(playWaveBox_, marked == AlarmControl::PlayWave);
    setFieldMarked(waveFileLabel_, marked == AlarmControl::WaveFileLabel);
}

bool AlarmPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto found = controls_.find(watched);
    if (found == controls_.end()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        // Enter reports a control as soon as the pointer arrives, even if it then rests without
        // moving.
        case QEvent::Enter:
        case QEvent::MouseMove:
            presenter_.mouseOver(found->second);
            break;
        case QEvent::FocusIn:
            presenter_.focusGained(found->second);
            showMarks();
            break;
        // When focus passes between two controls, Qt sends FocusOut to the old one before FocusIn
        // to the new one, so the marks end up showing the new one.
        case QEvent::FocusOut:
            presenter_.focusLost(found->second);
            showMarks();
            break;
        default:
            break;
    }
    // The filter just observes. Returning true here would swallow the event, and the boxes would
    // no longer get their focus and mouse handling.
    return QDialog::eventFilter(watched, event);
}

void AlarmPropertiesDialog::mouseMoveEvent(QMouseEvent* event) {
    // Moves that a control let pass on to the dialog are not over its background.
    if (childAt(event->position().toPoint()) == nullptr)
        presenter_.mouseOver(AlarmControl::Background);
    QDialog::mouseMoveEvent(event);
}

void AlarmPropertiesDialog::setWaveFile() {
    presenter_.setWaveFile();
    // Refreshes the label alone. Running showValues() would reset the text boxes too and lose the
    // cursor position in the message.
    waveFileLabel_->setText(fromUtf8(presenter_.waveFileName()));
}

void AlarmPropertiesDialog::clearWaveFile() {
    presenter_.clearWaveFile();
    waveFileLabel_->setText(fromUtf8(presenter_.waveFileName()));
}

void AlarmPropertiesDialog::okClicked() {
    // The presenter finishes its work before accept() closes the dialog, so it is done by the time
    // the opener sees the accepted result.
    presenter_.ok();
    accept();
}

void AlarmPropertiesDialog::placeOnScreen() {
    centreOnScreen(*this);
    // The shift is taken from the centred position, so centring has to come first. 500 twips are
    // about 33 pixels at 100 %: a centred y of 20 would become -13 and is held at 0, which keeps
    // the top of the window from going above coordinate 0.
    move(std::max(0, x() - twips(kOffsetLeft)), std::max(0, y() - twips(kOffsetUp)));
}

}  // namespace zelvaret
