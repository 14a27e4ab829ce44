/*
 * Shows a task's settings in controls at fixed places and passes edits on to the presenter, which
 * holds the values and decides which rows appear. The constructor builds the controls before it
 * loads values, because the later steps reach into them. Edits go out through change signals,
 * while focus, hover and the opening keys and clicks arrive in one event filter that looks the
 * widget up in a map filled by track(). When the function changes, showFunction() rereads the
 * presenter and shows, hides and refills the rows. A shared flag keeps the dialog's own writes
 * from going back as edits.
 */
#include "ui/windows/TaskPropertiesDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "ui/windows/FieldMark.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// Layout in twips (15 to the pixel at 100 %).
constexpr int kClientWidth = 6240;
constexpr int kClientHeight = 4620;
constexpr int kMargin = 120;
// The margin is taken off both sides: 6240 - 2 * 120 = 6000.
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
constexpr int kCaptionHeight = 300;
constexpr int kBoxHeight = 315;
constexpr int kListHeight = 330;
constexpr int kButtonWidth = 1260;
constexpr int kButtonHeight = 405;

// Rows from the top.
constexpr int kDescriptionTop = 120;
// Each framed row starts 120 below the end of the one above: the description panel ends at 120 +
// 690 = 810, the function frame at 930 + 510 = 1440. The tops are plain numbers, so a row that
// grows has to push those below it, and kClientHeight, by hand.
constexpr int kFunctionsTop = 930;
constexpr int kModeTop = 1560;
constexpr int kArgumentTop = 2160;
constexpr int kKeystrokesTop = 2760;
constexpr int kBottomTop = 4080;
constexpr int kPanelHeight = 480;

// Where the list or box of a captioned row starts.
constexpr int kRowFieldLeft = 1560;

// The delay caption is one text with a gap that the list fills: the part
// before the run of spaces goes left of the list, the rest right of it.
std::pair<QString, QString> splitAroundList(std::string_view caption) {
    const QString text = fromUtf8(caption);
    // Two spaces in a row mark the gap, so single spaces inside the words do not split the
    // caption. "wait     seconds" has its gap at 4 and gives "wait" and "seconds"; a caption
    // without a gap comes back whole with an empty second part.
    const qsizetype gap = text.indexOf(QStringLiteral("  "));
    if (gap < 0) return {text, QString()};
    return {text.left(gap), text.mid(gap).trimmed()};
}

// The frame is only a backdrop: the controls drawn on it are children of the dialog too, not of
// the frame. It has to be created before them, as later siblings are stacked on top, and hiding it
// does not hide them.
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

}  // namespace

// The order of the steps matters: setTabOrder() and showValues() use the controls without a null
// check, so the build methods come first.
TaskPropertiesDialog::TaskPropertiesDialog(AppState& state, Host& host, EditorWindows& windows,
                                           MessageBoxes& /*boxes*/, QWidget* parent)
    : QDialog(parent), presenter_(state, host, windows) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("taskPropertiesDialog"));
    setWindowTitle(fromUtf8(TaskPropertiesPresenter::kCaption));
    // Set before the controls exist, because they inherit it and buildFunctions() sizes its
    // options by the width of their text.
    setFont(sansFont(8.25, false));
    setBackground(*this, kWindowGrey);
    setFixedSize(twips(kClientWidth), twips(kClientHeight));
    // Without tracking, mouseMoveEvent() would be called only while a button is held down.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    buildDescription();
    buildFunctions();
    buildModeRow();
    buildArgumentRow();
    buildKeystrokes();
    buildButtons();
    setTabOrder();
    showValues();
    placeOnScreen();
}

void TaskPropertiesDialog::buildDescription() {
    QFrame* descriptionPanel = panel(this, twipsRect(kMargin, kDescriptionTop, kInnerWidth, 690));
    descriptionCaption_ =
        caption(this, QStringLiteral(" Description"),
                twipsRect(kMargin + 60, kDescriptionTop + 30, 1800, kCaptionHeight));
    descriptionBox_ = new QLineEdit(this);
    descriptionBox_->setObjectName(QStringLiteral("descriptionBox"));
    descriptionBox_->setGeometry(
        twipsRect(kMargin + 120, kDescriptionTop + 300, kInnerWidth - 240, kBoxHeight));
    descriptionBox_->setAccessibleName(QStringLiteral("Description"));
    descriptionCaption_->setBuddy(descriptionBox_);
    // textChanged also fires when the dialog itself calls setText(), so the flag has to tell a
    // refresh from an edit.
    connect(descriptionBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_) presenter_.descriptionChanged(toUtf8(text));
    });
    // The panel and the caption share one id, so the presenter gets the same report whichever of
    // them the mouse is over.
    track(descriptionPanel, TaskControl::DescriptionCaption);
    track(descriptionCaption_, TaskControl::DescriptionCaption);
    track(descriptionBox_, TaskControl::Description);
}

void TaskPropertiesDialog::buildFunctions() {
    functionFrame_ = panel(this, twipsRect(kMargin, kFunctionsTop, kInnerWidth, 510));
    functionFrame_->setAccessibleName(QStringLiteral("Task function"));
    auto* group = new QButtonGroup(this);
    const char* names[] = {"exitRestartOption", "controlPanelOption", "sendKeystrokesOption"};
    const TaskControl controls[] = {TaskControl::ExitRestartOption, TaskControl::ControlPanelOption,
                                    TaskControl::SendKeystrokesOption};
    // The index walks names and controls in step with functionOrder(), so a function added or
    // moved there needs the same change in both arrays.
    int index = 0;
    for (TaskFunction function : TaskPropertiesPresenter::functionOrder()) {
        auto* button =
            new QRadioButton(fromUtf8(TaskPropertiesPresenter::functionCaption(function)), this);
        button->setObjectName(QLatin1String(names[index]));
        // The width follows the caption and font, which is why the places are worked out only
        // after the loop, when all widths are known.
        button->resize(button->sizeHint().width(), twips(300));
        button->setAccessibleName(
            fromUtf8(TaskPropertiesPresenter::functionCaption(function)).trimmed());
        group->addButton(button);
        // The group is exclusive, so one choice toggles two buttons: the old one off and the new
        // one on. Only the switch to on is a choice, and not when showFunction() itself checks the
        // button.
        connect(button, &QRadioButton::toggled, this, [this, function](bool checked) {
            if (!checked || refreshing_) return;
            presenter_.chooseFunction(function);
            showFunction();
        });
        functionButtons_[function] = button;
        track(button, controls[index]);
        ++index;
    }
    spreadFunctionButtons();
}

// Needs the function frame in place, a button for each function in functionOrder(), and at least
// two of them, because the free width is divided by count - 1.
void TaskPropertiesDialog::spreadFunctionButtons() {
    // The options share the frame's row with equal gaps, the first at its
    // left and the last at its right, whatever width the font gives them.
    const int padding = twips(120);
    const int top = functionFrame_->y() + twips(105);
    int widths = 0;
    for (const auto& [function, button] : functionButtons_) widths += button->width();
    const int count = static_cast<int>(TaskPropertiesPresenter::functionOrder().size());
    // The padding is also the smallest gap. With a frame of 400 pixels, padding of 8 and three
    // buttons 300 wide in all, the gap is (400 - 16 - 300) / 2 = 42.
    const int gap =
        std::max(padding, (functionFrame_->width() - 2 * padding - widths) / (count - 1));
    int left = functionFrame_->x() + padding;
    for (TaskFunction function : TaskPropertiesPresenter::functionOrder()) {
        QRadioButton* button = functionButtons_[function];
        button->move(left, top);
        left += button->width() + gap;
    }
}

void TaskPropertiesDialog::buildModeRow() {
    modePanel_ = panel(this, twipsRect(kMargin, kModeTop, kInnerWidth, kPanelHeight));
    // The caption starts at 240 and is 1560 - 120 - 180 = 1260 wide, so it ends at 1500, 60 short
    // of the field. The mode and window captions both use this place, and their fields overlap as
    // well; showFunction() decides which pair is visible.
    const QRect captionPlace =
        twipsRect(kMargin + 120, kModeTop + 90, kRowFieldLeft - kMargin - 180, kCaptionHeight);
    modeCaption_ = caption(this, QString(), captionPlace);
    modeList_ = new QComboBox(this);
    modeList_->setObjectName(QStringLiteral("modeList"));
    modeList_->setGeometry(twipsRect(kRowFieldLeft, kModeTop + 75,
                                     kClientWidth - kMargin - 120 - kRowFieldLeft, kListHeight));
    modeCaption_->setBuddy(modeList_);
    connect(modeList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (!refreshing_) presenter_.modeChosen(position);
    });

    windowCaption_ = caption(this, QStringLiteral("Window "), captionPlace);
    windowBox_ = new QLineEdit(this);
    windowBox_->setObjectName(QStringLiteral("windowBox"));
    // The box is lower than the list, so it starts at 82 instead of 75: 75 + 330 / 2 and 82 + 315
    // / 2 both lie at about 240, the middle of the 480 high panel.
    windowBox_->setGeometry(twipsRect(kRowFieldLeft, kModeTop + 82,
                                      kClientWidth - kMargin - 120 - kRowFieldLeft, kBoxHeight));
    windowBox_->setAccessibleName(QStringLiteral("Window"));
    windowBox_->setCursor(Qt::IBeamCursor);
    windowCaption_->setBuddy(windowBox_);
    connect(windowBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!refreshing_) presenter_.targetWindowChanged(toUtf8(text));
    });

    track(modePanel_, TaskControl::ModeCaption);
    track(modeCaption_, TaskControl::ModeCaption);
    track(modeList_, TaskControl::ModeList);
    track(windowCaption_, TaskControl::WindowCaption);
    track(windowBox_, TaskControl::WindowBox);
}

void TaskPropertiesDialog::buildArgumentRow() {
    argumentPanel_ = panel(this, twipsRect(kMargin, kArgumentTop, kInnerWidth, kPanelHeight));
    argumentCaption_ = caption(
        this, QString(),
        twipsRect(kMargin + 120, kArgumentTop + 90, kRowFieldLeft - kMargin - 180, kCaptionHeight));
    argumentList_ = new QComboBox(this);
    argumentList_->setObjectName(QStringLiteral("argumentList"));
    argumentList_->setGeometry(twipsRect(kRowFieldLeft, kArgumentTop + 75, 1260, kListHeight));
    argumentCaption_->setBuddy(argumentList_);
    // Holds the part of the argument caption that follows the list. Both parts are empty until
    // showFunction() splits the presenter's text.
    secondsCaption_ = caption(
        this, QString(), twipsRect(kRowFieldLeft + 1380, kArgumentTop + 90, 1500, kCaptionHeight));
    connect(argumentList_, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (!refreshing_) presenter_.argumentChosen(position);
    });
    track(argumentPanel_, TaskControl::ArgumentCaption);
    track(argumentCaption_, TaskControl::ArgumentCaption);
    // The two labels are halves of one caption, so they are tracked as the same control and get
    // marked together.
    track(secondsCaption_, TaskControl::ArgumentCaption);
    track(argumentList_, TaskControl::ArgumentList);
}

void TaskPropertiesDialog::buildKeystrokes() {
    keystrokesCaption_ =
        caption(this, QStringLiteral("Keystrokes"), twipsRect(kMargin, kKeystrokesTop, 1500, 270));
    keystrokesCaption_->setCursor(Qt::PointingHandCursor);
    keystrokesBox_ = new QPlainTextEdit(this);
    keystrokesBox_->setObjectName(QStringLiteral("keystrokesBox"));
    keystrokesBox_->setGeometry(twipsRect(kMargin, kKeystrokesTop + 285, kInnerWidth, 900));
    keystrokesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would type a tab character into the text and the keyboard could not leave the
    // box with it.
    keystrokesBox_->setTabChangesFocus(true);
    keystrokesBox_->setAccessibleName(QStringLiteral("Keystrokes"));
    keystrokesBox_->setAccessibleDescription(
        QStringLiteral("Enter or double-click opens the keystroke editor, F1 the keystroke "
                       "reference"));
    keystrokesCaption_->setBuddy(keystrokesBox_);
    connect(keystrokesBox_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_) presenter_.keystrokesChanged(toUtf8(keystrokesBox_->toPlainText()));
    });
    track(keystrokesCaption_, TaskControl::KeystrokesCaption);
    track(keystrokesBox_, TaskControl::Keystrokes);
    // A text edit gets its mouse events through its viewport, a separate widget, so the filter on
    // the box alone would miss double clicks. The viewport is not entered in controls_;
    // eventFilter() tests for it by itself.
    keystrokesBox_->viewport()->installEventFilter(this);
}

void TaskPropertiesDialog::buildButtons() {
    askFirstBox_ = new QCheckBox(QStringLiteral(" Ask before running"), this);
    askFirstBox_->setObjectName(QStringLiteral("askFirstBox"));
    askFirstBox_->setGeometry(twipsRect(kMargin, kBottomTop + 52, 2700, 300));
    askFirstBox_->setAccessibleName(QStringLiteral("Ask before running"));
    connect(askFirstBox_, &QCheckBox::toggled, this, [this](bool checked) {
        if (!refreshing_) presenter_.askFirstChanged(checked);
    });
    track(askFirstBox_, TaskControl::AskFirst);

    // Placed from the right edge: Cancel starts at 6240 - 120 - 1260 = 4860, and OK at 4860 - 120
    // - 1260 = 3480, which leaves 120 between them.
    const int cancelLeft = kClientWidth - kMargin - kButtonWidth;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(
        twipsRect(cancelLeft - 120 - kButtonWidth, kBottomTop, kButtonWidth, kButtonHeight));
    // Enter belongs to the window and keystroke boxes, which open their lists.
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &TaskPropertiesDialog::okClicked);
    track(ok_, TaskControl::Ok);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setGeometry(twipsRect(cancelLeft, kBottomTop, kButtonWidth, kButtonHeight));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    track(cancel_, TaskControl::Cancel);
}

void TaskPropertiesDialog::setTabOrder() {
    QWidget* order[] = {descriptionBox_,
                        functionButtons_[TaskFunction::ExitRestart],
                        functionButtons_[TaskFunction::ControlPanel],
                        functionButtons_[TaskFunction::SendKeystrokes],
                        modeList_,
                        windowBox_,
                        argumentList_,
                        keystrokesBox_,
                        askFirstBox_,
                        ok_,
                        cancel_};
    // The class name is needed here, since this method hides the static one of QWidget. Each call
    // links one pair, so the chain has to be made from front to back.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Makes eventFilter() see the widget's events and know which control they belong to. Several
// widgets may carry the same id, but a widget holds just one: tracking it again replaces the id.
void TaskPropertiesDialog::track(QWidget* widget, TaskControl control) {
    controls_[widget] = control;
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

QRadioButton* TaskPropertiesDialog::functionButton(TaskFunction function) const {
    // at() throws for a function without a button, where operator[] would add a null entry to the
    // map.
    return functionButtons_.at(function);
}

void TaskPropertiesDialog::showValues() {
    // The flag is a plain bool, not a count. showFunction() raises and clears it itself, so it is
    // called after this block; called inside, it would clear the flag too early.
    refreshing_ = true;
    descriptionBox_->setText(fromUtf8(presenter_.description()));
    keystrokesBox_->setPlainText(fromUtf8(presenter_.keystrokes()));
    askFirstBox_->setChecked(presenter_.askFirst());
    windowBox_->setText(fromUtf8(presenter_.targetWindow()));
    refreshing_ = false;
    showFunction();
}

// Callers have to hold refreshing_ up: clearing, adding the first entry and selecting can each
// emit currentIndexChanged, which would otherwise reach the presenter as choices. A selection of
// -1 leaves the list with nothing chosen.
void TaskPropertiesDialog::fillList(QComboBox* list, const std::vector<std::string_view>& entries,
                                    int selection) {
    list->clear();
    for (std::string_view entry : entries) list->addItem(fromUtf8(entry));
    list->setCurrentIndex(selection);
}

// Rereads everything that depends on the function, so it serves both the first display and a
// change. It must run after chooseFunction(), or it would show the old function's rows.
void TaskPropertiesDialog::showFunction() {
    refreshing_ = true;
    functionButtons_[presenter_.function()]->setChecked(true);
    // Tab enters the options at the chosen one; the arrow keys move between them.
    for (const auto& [function, button] : functionButtons_)
        button->setFocusPolicy(function == presenter_.function() ? Qt::StrongFocus
                                                                 : Qt::ClickFocus);

    // The panel backs both the mode list and the window box, so it stays as long as either is
    // shown.
    modePanel_->setVisible(presenter_.showsModeList() || presenter_.showsWindowBox());
    modeCaption_->setVisible(presenter_.showsModeList());
    modeList_->setVisible(presenter_.showsModeList());
    modeCaption_->setText(fromUtf8(presenter_.modeCaption()));
    modeList_->setAccessibleName(modeCaption_->text());
    fillList(modeList_, presenter_.modeEntries(), presenter_.modeSelection());
    windowCaption_->setVisible(presenter_.showsWindowBox());
    windowBox_->setVisible(presenter_.showsWindowBox());

    const auto [before, after] = splitAroundList(presenter_.argumentCaption());
    argumentPanel_->setVisible(presenter_.showsArgumentList());
    argumentCaption_->setVisible(presenter_.showsArgumentList());
    argumentList_->setVisible(presenter_.showsArgumentList());
    // A caption without a gap has no second part, and then the label stays hidden.
    secondsCaption_->setVisible(presenter_.showsArgumentList() && !after.isEmpty());
    argumentCaption_->setText(before);
    secondsCaption_->setText(after);
    // A screen reader gets the halves joined again: "wait" and "seconds" are read as "wait
    // seconds" for the list between them.
    argumentList_->setAccessibleName(after.isEmpty() ? before : before + QLatin1Char(' ') + after);
    fillList(argumentList_, presenter_.argumentEntries(), presenter_.argumentSelection());

    keystrokesCaption_->setVisible(presenter_.showsKeystrokes());
    keystrokesBox_->setVisible(presenter_.showsKeystrokes());
    refreshing_ = false;
    update();
}

// Goes through all tracked widgets each time, so the old mark is removed in the same pass that
// sets the new one. When the presenter names no caption, the comparison fails for each of them and
// no mark remains.
void TaskPropertiesDialog::showMarks() {
    const std::optional<TaskControl> marked = presenter_.markedCaption();
    for (const auto& [object, control] : controls_) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Panels, text boxes, lists and push buttons are tracked as well but carry no mark; a
        // plain QFrame does not pass the cast to QLabel.
        const bool isCaption = qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                               qobject_cast<QRadioButton*>(widget);
        if (isCaption) setFieldMarked(widget, marked == control);
    }
}

// Mostly watches: events go on to their widget unless a branch returns true. The null test is
// needed because the first widgets are tracked before the keystroke box is built, and their events
// may already come through here.
bool TaskPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (keystrokesBox_ != nullptr && watched == keystrokesBox_->viewport() &&
        event->type() == QEvent::MouseButtonDblClick) {
        openKeystrokeEditor();
        return true;
    }
    const auto found = controls_.find(watched);
    // Covers the viewport's other events, which have no entry in the map.
    if (found == controls_.end()) return QDialog::eventFilter(watched, event);
    const TaskControl control = found->second;
    switch (event->type()) {
        // Enter reports the control once as the mouse comes in, and the moves repeat it, so the
        // presenter has to accept the same control many times over.
        case QEvent::Enter:
        case QEvent::MouseMove:
            presenter_.mouseOver(control);
            break;
        case QEvent::FocusIn:
            // The presenter is told first, because showMarks() reads the marked caption back from
            // it.
            presenter_.focusGained(control);
            showMarks();
            break;
        case QEvent::FocusOut:
            // The boxes write their text once more as they are left.
            if (watched == descriptionBox_)
                presenter_.descriptionChanged(toUtf8(descriptionBox_->text()));
            if (watched == windowBox_) presenter_.targetWindowChanged(toUtf8(windowBox_->text()));
            if (watched == keystrokesBox_)
                presenter_.keystrokesChanged(toUtf8(keystrokesBox_->toPlainText()));
            // Comes after the text has been written, so the presenter already holds the final
            // value when it learns that the control was left.
            presenter_.focusLost(control);
            showMarks();
            break;
        case QEvent::MouseButtonRelease:
            // A label has no clicked signal, so the release of the mouse button is taken as the
            // click.
            if (watched == keystrokesCaption_) presenter_.openKeystrokeReference();
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == windowBox_) {
                openWindowList();
                // Swallowed, or the line edit would go on to select the word under the mouse.
                return true;
            }
            break;
        case QEvent::KeyPress:
            // A key that opened something stops here; passed on, Enter would also put a line break
            // into the keystroke box.
            if (handleOpenKeys(watched, event)) return true;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// The cast holds only for key events, so this may be called for KeyPress alone. Return and the
// keypad's Enter count as the same key, and modifiers are not looked at.
bool TaskPropertiesDialog::handleOpenKeys(QObject* watched, QEvent* event) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == windowBox_ && enter) {
        openWindowList();
        return true;
    }
    if (watched == keystrokesBox_ && enter) {
        openKeystrokeEditor();
        return true;
    }
    if (watched == keystrokesBox_ && key == Qt::Key_F1) {
        // The keyboard's way to the reference that a click on the caption opens.
        presenter_.openKeystrokeReference();
        return true;
    }
    return false;
}

// The box is reloaded as soon as the call returns, so the presenter has to hold the outcome by
// then. If nothing was changed, the same text is simply set again.
void TaskPropertiesDialog::openWindowList() {
    presenter_.openWindowList();
    refreshing_ = true;
    windowBox_->setText(fromUtf8(presenter_.targetWindow()));
    refreshing_ = false;
}

void TaskPropertiesDialog::openKeystrokeEditor() {
    presenter_.openKeystrokeEditor();
    refreshing_ = true;
    // setPlainText() also drops the box's undo history and puts the cursor back at the start.
    keystrokesBox_->setPlainText(fromUtf8(presenter_.keystrokes()));
    refreshing_ = false;
}

// childAt() passes over hidden widgets, so the place of a row that the chosen function does not
// show counts as background.
void TaskPropertiesDialog::mouseMoveEvent(QMouseEvent* event) {
    // Moves that a control let pass on to the dialog are not over its background.
    if (childAt(event->position().toPoint()) == nullptr)
        presenter_.mouseOver(TaskControl::Background);
    QDialog::mouseMoveEvent(event);
}

// There is nothing to collect from the controls, since each edit was passed on as it was made. The
// dialog closes whatever ok() does, as no result is checked, while Cancel closes it without
// calling ok().
void TaskPropertiesDialog::okClicked() {
    presenter_.ok();
    accept();
}

void TaskPropertiesDialog::placeOnScreen() {
    // Has to come first, because the shift below starts from the centred place. At 100 % the
    // height is 4620 / 15 = 308 pixels, so the dialog ends up 308 / 15 = 20 pixels above the
    // centre.
    centreOnScreen(*this);
    move(x(), y() - height() / 15);
}

}  // namespace zelvaret
