/*
 * Builds the property editor of an event and keeps its controls in step with the presenter. Edits
 * go out through the signals connected in wireBoxes(), values come back through refresh(), and
 * refreshing_ keeps the second from setting off the first. Button actions and pickers run through
 * act(), which refreshes afterwards. Hover, focus, double clicks and a few keys arrive in one
 * event filter, which finds the widget's Part in parts_. The order in the constructor matters:
 * controls are built, then wired, then filled, and only then fitted to their texts.
 */
#include "ui/windows/EventPropertiesDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/windows/FieldMark.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

using Box = EventPropertiesPresenter::Box;

// The client area, in twips.
constexpr int kClientWidth = 8400;
constexpr int kClientHeight = 5640;
// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: 315 is 21 pixels and 345 is 23.
constexpr int kLineHeight = 315;
constexpr int kButtonHeight = 345;
constexpr int kListHeight = 330;

// The delay captions hold their list in the run of spaces between the words.
constexpr const char* kKeyDelayCaption = "Delay Time                     Seconds";
constexpr const char* kReloadDelayCaption = "Delay Time :                seconds";

// N is deduced from the array, so lists of different lengths can share this. The order of the
// entries matters: the presenter is later told only the position of the chosen one.
template <std::size_t N>
void addEntries(QComboBox* list, const std::array<std::string_view, N>& entries) {
    for (std::string_view entry : entries) list->addItem(fromUtf8(entry));
}

// setText() moves the cursor to the end and drops the undo history. refresh() runs after each
// action, so without the comparison it would disturb boxes whose text the action left alone.
void setTextIfChanged(QLineEdit* box, const std::string& text) {
    const QString shown = fromUtf8(text);
    if (box->text() != shown) box->setText(shown);
}

// The same holds for setPlainText(), which resets the cursor and the undo history of a multi-line
// box.
void setTextIfChanged(QPlainTextEdit* box, const std::string& text) {
    const QString shown = fromUtf8(text);
    if (box->toPlainText() != shown) box->setPlainText(shown);
}

// A white label with a sunken border that shows a file name.
void makeNameLabel(QLabel* label) {
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    setBackground(*label, Qt::white);
    label->setIndent(3);
}

}  // namespace

EventPropertiesDialog::EventPropertiesDialog(AppState& state, Host& host, EditorWindows& windows,
                                             MessageBoxes& /*boxes*/, QWidget* parent)
    : QDialog(parent), presenter_(state, host, windows) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("eventPropertiesDialog"));
    setWindowTitle(fromUtf8(EventPropertiesPresenter::kCaption));
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, moves would reach the dialog only while a mouse button is held, and
    // mouseMoveEvent() could not report the background on a plain hover.
    setMouseTracking(true);
    setModal(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    // Frames first, so that the controls lie above them.
    programFrame_ = addFrame(120, 570, 4500, 1950);
    keystrokesFrame_ = addFrame(120, 2610, 4500, 2280);
    // The left areas are background for the help line.
    programFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    keystrokesFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The right-hand frames are watched instead: entering one reports its own Part, not the
    // background.
    killFrame_ = addFrame(4740, 570, 3540, 2280);
    watch(killFrame_, Part::KillFrame);
    reloadFrame_ = addFrame(4740, 2940, 3540, 1950);
    watch(reloadFrame_, Part::ReloadFrame);

    buildTop();
    buildProgramArea();
    buildKeystrokesArea();
    buildKillArea();
    buildReloadArea();
    buildButtons();
    // Wiring waits until the lists are filled: the first entry added to an empty list becomes the
    // current one and would otherwise be reported to the presenter as a choice.
    wireBoxes();
    refresh();
    fitToTexts();
    setTabOrder();
    centreOnScreen(*this);
}

EventPropertiesDialog::~EventPropertiesDialog() {
    // The controls go while the presenter they report to is still there,
    // and report nothing more on their way out.
    refreshing_ = true;
    // The flag silences only the signal handlers. Focus and hover come through the event filter,
    // and a box that loses the focus while it is deleted would still reach focusLost().
    for (QObject* watched : parts_.keys()) watched->removeEventFilter(this);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QFrame* EventPropertiesDialog::addFrame(int left, int top, int width, int height) {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    frame->setGeometry(twipsRect(left, top, width, height));
    return frame;
}

// Makes the widget report its events as the given part. parts_ leads from the object to its part
// for the event filter, widgets_ leads back for widgetOf(). emplace() keeps the first widget of a
// part, so a second one with the same part reports under it without replacing it. Entries are not
// removed, so a watched widget has to live until the destructor.
void EventPropertiesDialog::watch(QWidget* widget, Part part) {
    parts_.insert(widget, part);
    widget->installEventFilter(this);
    widgets_.emplace(part, widget);
}

// The label takes the size of its text in the font inherited from the dialog, so the dialog's font
// has to be set first. fitToTexts() later reads that size to see how far the neighbouring control
// must move.
QLabel* EventPropertiesDialog::addLabel(const char* text, int left, int top, Part part) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->move(twips(left), twips(top));
    label->adjustSize();
    watch(label, part);
    return label;
}

// The width is given, not measured, because refresh() may put a different file name into the label
// at any time.
QLabel* EventPropertiesDialog::addNameLabel(int left, int top, int width, Part part,
                                            const char* accessibleName) {
    auto* label = new QLabel(this);
    makeNameLabel(label);
    label->setGeometry(twipsRect(left, top, width, kLineHeight));
    label->setAccessibleName(QString::fromLatin1(accessibleName));
    watch(label, part);
    return label;
}

QPushButton* EventPropertiesDialog::addButton(const char* text, const char* accessibleName,
                                              int left, int top, int width, Part part) {
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setGeometry(twipsRect(left, top, width, kButtonHeight));
    // A push button in a QDialog is auto-default unless told otherwise. Enter in a line box would
    // then press a button as well as open the box's sub-window.
    button->setAutoDefault(false);
    button->setAccessibleName(QString::fromLatin1(accessibleName));
    watch(button, part);
    return button;
}

QLineEdit* EventPropertiesDialog::addLineBox(const char* name, const char* accessibleName,
                                             const QRect& place, QLabel* caption, Part part) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setAccessibleName(QString::fromLatin1(accessibleName));
    caption->setBuddy(box);
    watch(box, part);
    return box;
}

QPlainTextEdit* EventPropertiesDialog::addKeystrokesBox(const char* name,
                                                        const char* accessibleName,
                                                        const QRect& place, QLabel* caption,
                                                        Part part) {
    // A click on the caption opens the keystroke reference.
    caption->setCursor(Qt::PointingHandCursor);
    caption->setToolTip(QStringLiteral("Keystroke reference"));
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab would otherwise be typed into the text, and the keyboard could not leave the box with
    // it.
    box->setTabChangesFocus(true);
    box->setAccessibleName(QString::fromLatin1(accessibleName));
    caption->setBuddy(box);
    watch(box, part);
    // Mouse clicks arrive at the viewport.
    box->viewport()->installEventFilter(this);
    // The viewport goes into parts_ only, not through watch(): it reports under the box's part,
    // while widgetOf() goes on returning the box itself.
    parts_.insert(box->viewport(), part);
    return box;
}

QComboBox* EventPropertiesDialog::addList(const char* accessibleName, Part part) {
    auto* list = new QComboBox(this);
    list->setEditable(false);
    list->setAccessibleName(QString::fromLatin1(accessibleName));
    watch(list, part);
    return list;
}

void EventPropertiesDialog::buildTop() {
    descriptionCaption_ = addLabel(" Description", 120, 150, Part::DescriptionCaption);
    descriptionCaption_->setFrameShape(QFrame::Panel);
    descriptionCaption_->setFrameShadow(QFrame::Sunken);
    // Replaces the size addLabel() took from the text, as this caption is drawn as a bordered
    // field of the same height as its box.
    descriptionCaption_->setGeometry(twipsRect(120, 150, 1170, kLineHeight));
    descriptionCaption_->setObjectName(QStringLiteral("descriptionCaption"));

    descriptionBox_ =
        addLineBox("descriptionBox", "Description", twipsRect(1350, 150, 3960, kLineHeight),
                   descriptionCaption_, Part::DescriptionBox);

    askFirstBox_ = new QCheckBox(QStringLiteral(" Ask before running"), this);
    askFirstBox_->setObjectName(QStringLiteral("askFirstBox"));
    askFirstBox_->setGeometry(twipsRect(5520, 150, 2700, kLineHeight));
    askFirstBox_->setAccessibleName(QStringLiteral("Ask before running"));
    watch(askFirstBox_, Part::AskFirstBox);
}

void EventPropertiesDialog::buildProgramArea() {
    QLabel* programCaption = addLabel("Prog", 240, 735, Part::ProgramCaption);
    programName_ = addNameLabel(840, 690, 2220, Part::ProgramName, "Program file");
    programName_->setObjectName(QStringLiteral("programName"));
    programSet_ = addButton("Set", "Set program", 3120, 675, 645, Part::ProgramSet);
    programSet_->setObjectName(QStringLiteral("programSet"));
    programClear_ = addButton("Clear", "Clear program", 3825, 675, 705, Part::ProgramClear);
    programClear_->setObjectName(QStringLiteral("programClear"));
    // The name label takes no focus, so the buddy is the first button of the row.
    programCaption->setBuddy(programSet_);

    windowStyleCaption_ = addLabel("Window Style", 240, 1200, Part::WindowStyleCaption);
    windowStyleList_ = addList("Window Style", Part::WindowStyleList);
    windowStyleList_->setObjectName(QStringLiteral("windowStyleList"));
    windowStyleList_->setGeometry(twipsRect(1500, 1140, 1950, kListHeight));
    addEntries(windowStyleList_, EventPropertiesPresenter::windowStyleEntries());
    windowStyleCaption_->setBuddy(windowStyleList_);

    commandLineCaption_ = addLabel("Cmd Line", 240, 1650, Part::CommandLineCaption);
    commandLineBox_ =
        addLineBox("commandLineBox", "Cmd Line", twipsRect(1260, 1605, 3270, kLineHeight),
                   commandLineCaption_, Part::CommandLineBox);

    workDirCaption_ = addLabel("Work Dir ", 240, 2085, Part::WorkDirCaption);
    workDirBox_ = addLineBox("workDirBox", "Work Dir", twipsRect(1260, 2040, 3270, kLineHeight),
                             workDirCaption_, Part::WorkDirBox);
}

void EventPropertiesDialog::buildKeystrokesArea() {
    keystrokesCaption_ = addLabel("Keystrokes", 240, 2715, Part::KeystrokesCaption);
    keystrokesCaption_->setObjectName(QStringLiteral("keystrokesCaption"));
    keystrokesBox_ =
        addKeystrokesBox("keystrokesBox", "Keystrokes", twipsRect(240, 3000, 4290, 1290),
                         keystrokesCaption_, Part::KeystrokesBox);

    keyDelayCaption_ = addLabel(kKeyDelayCaption, 240, 4455, Part::KeyDelayCaption);
    // The list gets no place here. placeInCaptionGap() works it out from the caption's text once
    // everything is built.
    keyDelayList_ = addList("Delay Time Seconds", Part::KeyDelayList);
    keyDelayList_->setObjectName(QStringLiteral("keyDelayList"));
    addEntries(keyDelayList_, EventPropertiesPresenter::keyDelayEntries());
    keyDelayCaption_->setBuddy(keyDelayList_);
}

void EventPropertiesDialog::buildKillArea() {
    // The caption shares the frame's part, so the pointer gives the same report over either. The
    // frame was watched first and stays the widget that widgetOf() returns for it.
    QLabel* killCaption = addLabel("Kill Program", 4860, 630, Part::KillFrame);
    killCaption->setObjectName(QStringLiteral("killCaption"));

    titleCaption_ = addLabel("Title", 4860, 1005, Part::TitleCaption);
    titleBox_ = addLineBox("titleBox", "Title of the program to close first",
                           twipsRect(5460, 960, 2700, kLineHeight), titleCaption_, Part::TitleBox);

    titleSet_ = addButton("Set", "Set window to close", 5460, 1350, 645, Part::TitleSet);
    titleSet_->setObjectName(QStringLiteral("titleSet"));
    titleClear_ = addButton("Clear", "Clear window to close", 6165, 1350, 705, Part::TitleClear);
    titleClear_->setObjectName(QStringLiteral("titleClear"));

    exitKeystrokesCaption_ = addLabel("Keystrokes", 4860, 1800, Part::ExitKeystrokesCaption);
    exitKeystrokesCaption_->setObjectName(QStringLiteral("exitKeystrokesCaption"));
    exitKeystrokesBox_ =
        addKeystrokesBox("exitKeystrokesBox", "Exit keystrokes", twipsRect(4860, 2070, 3300, 660),
                         exitKeystrokesCaption_, Part::ExitKeystrokesBox);
}

void EventPropertiesDialog::buildReloadArea() {
    QLabel* reloadCaption = addLabel("Reload", 4860, 3000, Part::ReloadFrame);
    reloadCaption->setObjectName(QStringLiteral("reloadCaption"));
    widgets_[Part::ReloadFrame] = reloadCaption;  // the caption carries the focus mark

    reloadName_ = addNameLabel(4860, 3330, 3300, Part::ReloadName, "Reload program file");
    reloadName_->setObjectName(QStringLiteral("reloadName"));
    reloadCaption->setBuddy(reloadName_);
    reloadSet_ = addButton("Set", "Set reload program", 4860, 3780, 645, Part::ReloadSet);
    reloadSet_->setObjectName(QStringLiteral("reloadSet"));
    reloadClear_ = addButton("Clear", "Clear reload program", 5565, 3780, 705, Part::ReloadClear);
    reloadClear_->setObjectName(QStringLiteral("reloadClear"));

    reloadDelayCaption_ = addLabel(kReloadDelayCaption, 4860, 4455, Part::ReloadDelayCaption);
    // Placed later by placeInCaptionGap(), like the key delay list.
    reloadDelayList_ = addList("Reload delay time in seconds", Part::ReloadDelayList);
    reloadDelayList_->setObjectName(QStringLiteral("reloadDelayList"));
    addEntries(reloadDelayList_, EventPropertiesPresenter::reloadDelayEntries());
    reloadDelayCaption_->setBuddy(reloadDelayList_);
}

void EventPropertiesDialog::buildButtons() {
    ok_ = addButton("OK", "OK", 5640, 5070, 1215, Part::OkButton);
    ok_->setObjectName(QStringLiteral("okButton"));
    cancel_ = addButton("Cancel", "Cancel", 6960, 5070, 1215, Part::CancelButton);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // Neither is a default button: Enter in a box does not close the dialog.
    ok_->setDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The presenter finishes its work before accept() ends the dialog and the caller goes on.
        // Cancel goes straight to reject() and does not call ok().
        presenter_.ok();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Connects each control to its presenter call. The small helpers capture their parameters by value
// in the inner handlers, because those parameters are gone by the time a signal arrives.
void EventPropertiesDialog::wireBoxes() {
    const auto lineBox = [this](QLineEdit* box, Box which) {
        // textChanged fires for typing and for setText() alike. That lets through edits made by
        // other means than the keyboard, and it is why refreshing_ must be checked.
        connect(box, &QLineEdit::textChanged, this, [this, which](const QString& text) {
            if (!refreshing_) presenter_.boxChanged(which, toUtf8(text));
        });
    };
    lineBox(descriptionBox_, Box::Description);
    lineBox(commandLineBox_, Box::CommandLine);
    lineBox(titleBox_, Box::WindowToClose);
    lineBox(workDirBox_, Box::WorkingDir);
    const auto textBox = [this](QPlainTextEdit* box, Box which) {
        // This signal carries no text, so the handler keeps the box and reads it.
        connect(box, &QPlainTextEdit::textChanged, this, [this, box, which] {
            if (!refreshing_) presenter_.boxChanged(which, toUtf8(box->toPlainText()));
        });
    };
    textBox(keystrokesBox_, Box::Keystrokes);
    textBox(exitKeystrokesBox_, Box::ExitKeystrokes);

    // Enter opens the box's sub-window.
    connect(titleBox_, &QLineEdit::returnPressed, this,
            [this] { act(&EventPropertiesPresenter::chooseWindowToClose); });
    connect(workDirBox_, &QLineEdit::returnPressed, this,
            [this] { act(&EventPropertiesPresenter::pickWorkingDirectory); });
    connect(commandLineBox_, &QLineEdit::returnPressed, this,
            [this] { act(&EventPropertiesPresenter::pickCommandLine); });

    // toggled fires for setChecked() too, so the call in refresh() needs the same guard.
    connect(askFirstBox_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!refreshing_) presenter_.askFirstClicked(checked);
    });
    const auto list = [this](QComboBox* box, void (EventPropertiesPresenter::*chosen)(int)) {
        // Fires only when the index changes: choosing the entry already shown reports nothing. The
        // position is the entry's place in the order addEntries() was given.
        connect(box, &QComboBox::currentIndexChanged, this, [this, chosen](int position) {
            if (!refreshing_) (presenter_.*chosen)(position);
        });
    };
    list(windowStyleList_, &EventPropertiesPresenter::windowStyleChosen);
    list(keyDelayList_, &EventPropertiesPresenter::keyDelayChosen);
    list(reloadDelayList_, &EventPropertiesPresenter::reloadDelayChosen);

    // No refreshing_ check is needed here, as refresh() does not click buttons.
    const auto button = [this](QPushButton* b, void (EventPropertiesPresenter::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] { act(action); });
    };
    button(programSet_, &EventPropertiesPresenter::setProgram);
    button(programClear_, &EventPropertiesPresenter::clearProgram);
    button(titleSet_, &EventPropertiesPresenter::chooseWindowToClose);
    button(titleClear_, &EventPropertiesPresenter::clearWindowToClose);
    button(reloadSet_, &EventPropertiesPresenter::setReloadProgram);
    button(reloadClear_, &EventPropertiesPresenter::clearReloadProgram);
}

void EventPropertiesDialog::setTabOrder() {
    // Down the left column, then down the right one, then the buttons. A new control that takes
    // the focus has to be entered here at its place.
    const QWidget* order[] = {descriptionBox_,
                              askFirstBox_,
                              programSet_,
                              programClear_,
                              windowStyleList_,
                              commandLineBox_,
                              workDirBox_,
                              keystrokesBox_,
                              keyDelayList_,
                              titleBox_,
                              titleSet_,
                              titleClear_,
                              exitKeystrokesBox_,
                              reloadSet_,
                              reloadClear_,
                              reloadDelayList_,
                              ok_,
                              cancel_};
    // Each call puts the second widget straight after the first, so the pairs must be linked from
    // front to back. The name is qualified because this class's own setTabOrder() hides the static
    // one of QWidget.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    descriptionBox_->setFocus();
}

void EventPropertiesDialog::placeInCaptionGap(QComboBox* list, QLabel* caption) {
    // The list sits in the run of spaces of its caption, one space clear of
    // either word.
    const QString text = caption->text();
    // Searching for two spaces skips the single ones between words. In "Ab    cd", with four
    // spaces, the first pair is at 2 and the last at 4, so the gap runs from 2 to 6, where "cd"
    // begins. The caption needs at least three spaces in a row, or no width is left for the list.
    const int gapStart = static_cast<int>(text.indexOf(QStringLiteral("  ")));
    const int gapEnd = static_cast<int>(text.lastIndexOf(QStringLiteral("  "))) + 2;
    const QFontMetrics metrics(caption->font());
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    // The text is taken to start at the left of the label's contents, so the width of the text
    // before the gap gives the gap's place in pixels.
    const int left = caption->x() + caption->contentsRect().left() +
                     metrics.horizontalAdvance(text.left(gapStart)) + space;
    const int right = caption->x() + caption->contentsRect().left() +
                      metrics.horizontalAdvance(text.left(gapEnd)) - space;
    const int height = twips(kListHeight);
    // Centred on the caption's height; a list taller than its caption stands out equally above and
    // below.
    list->setGeometry(left, caption->y() + (caption->height() - height) / 2, right - left, height);
}

// Needs the captions in their final font and the lists with their entries, as it works from
// measured sizes. Controls only move right or grow when a text asks for it; otherwise they keep
// the places they were built with.
void EventPropertiesDialog::fitToTexts() {
    // The places suit the original's narrow font; a wider font widens the
    // bordered caption and the lists just enough for their texts.
    descriptionCaption_->resize(
        std::max(descriptionCaption_->width(), descriptionCaption_->sizeHint().width()),
        descriptionCaption_->height());
    // right() is the last pixel inside the caption. For one that starts at 8 and is 78 wide it is
    // 85, so the box starts at 90 with four pixels free between them.
    const int boxLeft = std::max(descriptionBox_->x(), descriptionCaption_->geometry().right() + 5);
    // The box gives up width on the left and still ends 8 pixels before the check box.
    descriptionBox_->setGeometry(boxLeft, descriptionBox_->y(), askFirstBox_->x() - 8 - boxLeft,
                                 descriptionBox_->height());
    placeInCaptionGap(keyDelayList_, keyDelayCaption_);
    placeInCaptionGap(reloadDelayList_, reloadDelayCaption_);
    const int styleLeft =
        std::max(windowStyleList_->x(), windowStyleCaption_->geometry().right() + 6);
    // Unlike the line boxes below, the list keeps at least its width when it moves, so its right
    // edge moves too.
    windowStyleList_->setGeometry(
        styleLeft, windowStyleList_->y(),
        std::max(windowStyleList_->width(), windowStyleList_->sizeHint().width()),
        windowStyleList_->height());
    for (QLineEdit* box : {commandLineBox_, workDirBox_}) {
        const QLabel* caption = box == commandLineBox_ ? commandLineCaption_ : workDirCaption_;
        const int left = std::max(box->x(), caption->geometry().right() + 6);
        // The right edge stays where it was. A box at 84 and 218 wide has right() 301; moved to 90
        // it becomes 301 + 1 - 90 = 212 wide and still ends at 301.
        box->setGeometry(left, box->y(), box->geometry().right() + 1 - left, box->height());
    }
    const int titleLeft = std::max(titleBox_->x(), titleCaption_->geometry().right() + 6);
    titleBox_->setGeometry(titleLeft, titleBox_->y(), titleBox_->geometry().right() + 1 - titleLeft,
                           titleBox_->height());
}

// Copies the presenter's values into the controls. Setting them fires the same signals as a user's
// edit, so the flag stays up until the last one is set; a value set outside it would be sent back
// to the presenter as an edit.
void EventPropertiesDialog::refresh() {
    refreshing_ = true;
    setTextIfChanged(descriptionBox_, presenter_.boxText(Box::Description));
    setTextIfChanged(commandLineBox_, presenter_.boxText(Box::CommandLine));
    setTextIfChanged(keystrokesBox_, presenter_.boxText(Box::Keystrokes));
    setTextIfChanged(titleBox_, presenter_.boxText(Box::WindowToClose));
    setTextIfChanged(exitKeystrokesBox_, presenter_.boxText(Box::ExitKeystrokes));
    setTextIfChanged(workDirBox_, presenter_.boxText(Box::WorkingDir));
    // The name labels are display only: nothing is connected to them, and their texts come from
    // the presenter alone.
    programName_->setText(fromUtf8(presenter_.programName()));
    reloadName_->setText(fromUtf8(presenter_.reloadName()));
    askFirstBox_->setChecked(presenter_.askFirst());
    keyDelayList_->setCurrentIndex(presenter_.keyDelaySelection());
    windowStyleList_->setCurrentIndex(presenter_.windowStyleSelection());
    reloadDelayList_->setCurrentIndex(presenter_.reloadDelaySelection());
    refreshing_ = false;
}

// Runs a presenter action and then shows its result. The whole dialog is refreshed because the
// action does not say which fields it changed.
void EventPropertiesDialog::act(void (EventPropertiesPresenter::*action)()) {
    (presenter_.*action)();
    refresh();
}

// Gives null for a part that was not registered through watch().
QWidget* EventPropertiesDialog::widgetOf(Part part) const {
    const auto found = widgets_.find(part);
    return found == widgets_.end() ? nullptr : found->second;
}

// Sees the events of the watched widgets before the widgets do. Returning true keeps an event from
// its widget; hover and focus are only noted and go on, so the controls still draw and behave as
// usual.
bool EventPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto part = parts_.constFind(watched);
    if (part == parts_.constEnd()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Enter:
            presenter_.hovered(*part);
            break;
        case QEvent::FocusIn:
            focusChanged(watched, true);
            break;
        case QEvent::FocusOut:
            focusChanged(watched, false);
            break;
        case QEvent::MouseButtonDblClick:
            // A handled double click is kept from the box, which would otherwise also select the
            // word under the pointer.
            if (doubleClicked(watched)) return true;
            break;
        case QEvent::MouseButtonRelease:
            // The captions are plain labels without a click signal, so the release of the mouse
            // button stands in for one.
            if (watched == keystrokesCaption_ || watched == exitKeystrokesCaption_) {
                presenter_.openKeystrokeReference();
                return true;
            }
            break;
        case QEvent::KeyPress:
            // The cast is valid because an event of type KeyPress is a QKeyEvent.
            if (keyPressed(watched, static_cast<const QKeyEvent&>(*event))) return true;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

bool EventPropertiesDialog::keyPressed(QObject* watched, const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Enter opens the editor for the main keystrokes only. In the exit keystrokes box it is not
    // taken and starts a new line as usual. Key events arrive at the box itself, not at its
    // viewport, hence the comparison with the box.
    if (watched == keystrokesBox_ && enter) {
        act(&EventPropertiesPresenter::editKeystrokes);
        return true;
    }
    // The keystroke reference from the keyboard: F1 in either keystroke box.
    if ((watched == keystrokesBox_ || watched == exitKeystrokesBox_) && key.key() == Qt::Key_F1) {
        // Called directly and not through act(), so no refresh follows.
        presenter_.openKeystrokeReference();
        return true;
    }
    return false;
}

// Line boxes get their double clicks themselves, a multi-line box gets them at its viewport. The
// exit keystrokes box has no entry here, so a double click there selects a word as usual. The
// result tells the filter whether to keep the event.
bool EventPropertiesDialog::doubleClicked(QObject* watched) {
    if (watched == commandLineBox_) {
        act(&EventPropertiesPresenter::pickCommandLine);
    } else if (watched == workDirBox_) {
        act(&EventPropertiesPresenter::pickWorkingDirectory);
    } else if (watched == titleBox_) {
        act(&EventPropertiesPresenter::chooseWindowToClose);
    } else if (watched == keystrokesBox_->viewport()) {
        act(&EventPropertiesPresenter::editKeystrokes);
    } else {
        return false;
    }
    return true;
}

void EventPropertiesDialog::focusChanged(QObject* watched, bool gained) {
    // The viewports share their box's part. Focus belongs to the box, and passing on a viewport's
    // event as well would report the same change twice.
    if (watched == keystrokesBox_->viewport() || watched == exitKeystrokesBox_->viewport()) return;
    const Part part = parts_.value(watched);
    // Some parts have no caption to mark, in which case only the presenter hears of the change.
    // The mark is set on gaining the focus and taken off on losing it.
    if (const std::optional<Part> caption = EventPropertiesPresenter::markedCaption(part))
        setFieldMarked(widgetOf(*caption), gained);
    if (gained) {
        presenter_.focusGained(part);
        return;
    }
    // Stays empty for controls that hold no text, such as buttons and lists. Focus is also lost
    // when another window becomes active, so focusLost() may come several times for a box while
    // the dialog is open.
    QString text;
    if (const auto* line = qobject_cast<const QLineEdit*>(watched)) text = line->text();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(watched)) text = box->toPlainText();
    presenter_.focusLost(part, toUtf8(text));
}

// Reached over the bare parts of the dialog and over the two left frames, which let the mouse
// through.
void EventPropertiesDialog::mouseMoveEvent(QMouseEvent* event) {
    presenter_.hovered(Part::Background);
    QDialog::mouseMoveEvent(event);
}

}  // namespace zelvaret
