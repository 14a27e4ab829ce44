/*
 * Shows the password restrictions, the start-up option and the timeout as controls that report
 * each change to the presenter at once, so OK has no values to collect. The constructor fills the
 * controls from the presenter, chains them in tab order and centres the window. Two buttons open
 * further modal dialogs that work on settings held in the same AppState. The event filter and
 * mouseMoveEvent() together keep the help line in step with the pointer, and the filter also marks
 * the field that has the focus.
 */
#include "ui/windows/PasswordOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/windows/FieldMark.h"
#include "ui/windows/PasswordMessageDialog.h"
#include "ui/windows/SetPasswordDialog.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// All in twips. The restrictions frame runs from 90 to 2460 and the options frame from 2580 to
// 4140, with OK below at 4290; a change to one height means moving what stands under it.
constexpr int kClientWidth = 4335;
constexpr int kClientHeight = 4785;
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4095;
// Inside the frames:
constexpr int kBoxLeft = 120;
constexpr int kBoxWidth = 3840;
constexpr int kBoxHeight = 255;
constexpr int kFirstBoxTop = 300;
constexpr int kBoxPitch = 285;
constexpr int kButtonHeight = 375;

}  // namespace

PasswordOptionsDialog::PasswordOptionsDialog(
    AppState& state, Host& host, PasswordOptionsPresenter::PasswordWriter writePasswordFile,
    HelpLine helpLine, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent),
      state_(state),
      presenter_(state, host, std::move(writePasswordFile)),
      helpLine_(std::move(helpLine)),
      boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("passwordOptionsDialog"));
    setWindowTitle(QStringLiteral("Password Options"));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, mouseMoveEvent() would be called only while a mouse button is held down.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    restrictionsFrame_ = new QGroupBox(QStringLiteral("RESTRICTIONS"), this);
    restrictionsFrame_->setObjectName(QStringLiteral("restrictionsFrame"));
    restrictionsFrame_->setGeometry(twipsRect(kFrameLeft, 90, kFrameWidth, 2370));
    restrictionsFrame_->installEventFilter(this);
    optionsFrame_ = new QGroupBox(QStringLiteral("OPTIONS"), this);
    optionsFrame_->setObjectName(QStringLiteral("optionsFrame"));
    optionsFrame_->setGeometry(twipsRect(kFrameLeft, 2580, kFrameWidth, 1560));
    optionsFrame_->installEventFilter(this);
    buildCheckBoxes();
    buildTimeoutAndButtons();

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(twipsRect(1620, 4290, 1095, kButtonHeight));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &PasswordOptionsDialog::okClicked);

    // Links each control to the one before it; the first has none. The boxes are listed by index,
    // so a change to kBoxCount needs a change here too. All the controls must already exist at
    // this point.
    QWidget* previous = nullptr;
    for (QWidget* next : std::initializer_list<QWidget*>{
             optionBoxes_[0], optionBoxes_[1], optionBoxes_[2], optionBoxes_[3], optionBoxes_[4],
             optionBoxes_[5], optionBoxes_[6], optionBoxes_[7], timeoutList_, setPassword_,
             setMessages_, ok_}) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
    optionBoxes_[0]->setFocus();
    zelvaret::centreOnScreen(*this);
}

void PasswordOptionsDialog::buildCheckBoxes() {
    // The seven restrictions one under the other, protection at start-up at
    // the top of "OPTIONS".
    for (int i = 0; i < PasswordOptionsPresenter::kBoxCount; ++i) {
        const PasswordOptionBox& rule = PasswordOptionsPresenter::boxes()[i];
        const bool restriction = i < PasswordOptionsPresenter::kRestrictionBoxCount;
        // Restrictions take the row of their index: box 3 stands at 300 + 3 * 285 = 1155. Any
        // later box gets row 0 of the other frame, which therefore has room for just one.
        const int row = restriction ? i : 0;
        auto* box =
            new QCheckBox(fromUtf8(rule.caption), restriction ? restrictionsFrame_ : optionsFrame_);
        box->setObjectName(QStringLiteral("optionBox%1").arg(i));
        box->setAccessibleName(fromUtf8(rule.caption).trimmed());
        box->setAccessibleDescription(fromUtf8(rule.help));
        // Set before toggled is connected, so showing the stored state does not count as a click.
        box->setChecked(presenter_.isChecked(i));
        box->installEventFilter(this);
        box->setGeometry(
            twipsRect(kBoxLeft, kFirstBoxTop + row * kBoxPitch, kBoxWidth, kBoxHeight));
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool checked) { presenter_.boxClicked(i, checked); });
        optionBoxes_[i] = box;
    }
}

void PasswordOptionsDialog::buildTimeoutAndButtons() {
    // "Pwd timeout in :              seconds", the list standing in its gap.
    timeoutCaption_ = new QLabel(QStringLiteral("Pwd timeout in :"), optionsFrame_);
    timeoutCaption_->setObjectName(QStringLiteral("timeoutCaption"));
    secondsCaption_ = new QLabel(QStringLiteral("seconds"), optionsFrame_);
    secondsCaption_->setObjectName(QStringLiteral("secondsCaption"));
    timeoutList_ = new QComboBox(optionsFrame_);
    timeoutList_->setObjectName(QStringLiteral("timeoutList"));
    timeoutList_->setAccessibleName(QStringLiteral("Pwd timeout in seconds"));
    // Adding the first entry to an empty combo box selects it by itself. The signal is connected
    // only after the stored choice is set, so neither step reaches the presenter as a user's
    // choice.
    for (std::string_view choice : PasswordOptionsPresenter::timeoutChoices())
        timeoutList_->addItem(fromUtf8(choice));
    timeoutList_->setCurrentIndex(presenter_.timeoutSelection());
    timeoutList_->installEventFilter(this);
    timeoutCaption_->setBuddy(timeoutList_);
    connect(timeoutList_, &QComboBox::currentIndexChanged, this,
            [this](int position) { presenter_.timeoutChosen(position); });
    // Comes after the entries are added, because the list's size hint depends on them.
    placeTimeoutLine();

    setPassword_ = new QPushButton(QStringLiteral("Set Password"), optionsFrame_);
    setPassword_->setObjectName(QStringLiteral("setPasswordButton"));
    setPassword_->setGeometry(twipsRect(kBoxLeft, 1050, 1860, kButtonHeight));
    setPassword_->setAutoDefault(false);
    connect(setPassword_, &QPushButton::clicked, this, &PasswordOptionsDialog::openSetPassword);

    setMessages_ = new QPushButton(QStringLiteral("Set Messages"), optionsFrame_);
    setMessages_->setObjectName(QStringLiteral("setMessagesButton"));
    setMessages_->setGeometry(twipsRect(2100, 1050, 1860, kButtonHeight));
    setMessages_->setAutoDefault(false);
    connect(setMessages_, &QPushButton::clicked, this, &PasswordOptionsDialog::openSetMessages);
}

void PasswordOptionsDialog::placeTimeoutLine() {
    // The two captions keep their text whole in any font: the list follows
    // the first caption and "seconds" follows the list.
    constexpr int kGap = 6;
    const int lineTop = twips(690);
    timeoutCaption_->move(twips(kBoxLeft), lineTop);
    timeoutCaption_->adjustSize();
    // The twips values are minimums; a larger font or a wider entry makes the list grow beyond
    // them.
    const int listWidth = std::max(twips(735), timeoutList_->sizeHint().width());
    const int listHeight = std::max(twips(315), timeoutList_->sizeHint().height());
    // right() is the last pixel inside the widget, hence the + 1. A caption 110 pixels wide
    // starting at 8 has its right edge at 117, so the list starts at 124 or further right.
    const int listLeft = std::max(twips(1500), timeoutCaption_->geometry().right() + 1 + kGap);
    // Centres the list on the caption's height: with a caption of 14 pixels and a list of 22, the
    // list starts 7 - 11 = -4, that is 4 pixels above the line.
    timeoutList_->setGeometry(listLeft, lineTop + timeoutCaption_->height() / 2 - listHeight / 2,
                              listWidth, listHeight);
    secondsCaption_->move(timeoutList_->geometry().right() + 1 + kGap, lineTop);
    secondsCaption_->adjustSize();
}

// A check box is marked itself, but for the timeout list the caption beside it is marked. Nothing
// is swallowed: the controls still get their events.
bool PasswordOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const auto boxIt = std::find(optionBoxes_.begin(), optionBoxes_.end(), watched);
    if (boxIt != optionBoxes_.end()) {
        const auto i = static_cast<std::size_t>(boxIt - optionBoxes_.begin());
        if (type == QEvent::Enter || type == QEvent::FocusIn)
            help(PasswordOptionsPresenter::boxes()[i].help);
        if (type == QEvent::FocusIn) setFieldMarked(*boxIt, true);
        if (type == QEvent::FocusOut) setFieldMarked(*boxIt, false);
    } else if (watched == timeoutList_) {
        if (type == QEvent::FocusIn) setFieldMarked(timeoutCaption_, true);
        if (type == QEvent::FocusOut) setFieldMarked(timeoutCaption_, false);
    } else if (watched == restrictionsFrame_ || watched == optionsFrame_) {
        // The frames and their captions count as the dialog's background.
        if (type == QEvent::Enter || type == QEvent::MouseMove) help({});
    }
    return QDialog::eventFilter(watched, event);
}

// Reached when the pointer moves over the dialog's own surface; the empty text replaces the help
// of the control it has left.
void PasswordOptionsDialog::mouseMoveEvent(QMouseEvent* event) {
    help({});
    QDialog::mouseMoveEvent(event);
}

// The dialog lives on the stack and exec() blocks until it closes. Its result is not needed, as it
// was given the settings object itself.
void PasswordOptionsDialog::openSetPassword() {
    SetPasswordDialog dialog(state_.passwordSettings, helpLine_, boxes_, this);
    dialog.exec();
}

// The messages belong to the general settings, not to passwordSettings. The help line is passed by
// value, so this dialog keeps its own copy.
void PasswordOptionsDialog::openSetMessages() {
    PasswordMessageDialog dialog(state_.settings, helpLine_, boxes_, this);
    dialog.exec();
}

// The outer ok() reads the status returned by the presenter's ok(). On failure the dialog stays
// open and the user can try again.
void PasswordOptionsDialog::okClicked() {
    if (presenter_.ok().ok()) accept();
}

void PasswordOptionsDialog::help(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
