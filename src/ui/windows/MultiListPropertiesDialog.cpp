/*
 * Edits the description, the ask-first choice, the two conditions and the event list of a
 * multi-event entry. The presenter holds the values: widget signals pass each change to it, and
 * showCondition() and showList() copy its state back without setting those signals off again. The
 * constructor builds the widgets, measures the captions, places everything, and only then connects
 * the condition rows and shows their state. One event filter, driven by the controls_ map, handles
 * help, caption marks and the operand pickers. OK calls the presenter before closing; Cancel just
 * closes.
 */
#include "ui/windows/MultiListPropertiesDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "ui/windows/AmountArrows.h"
#include "ui/windows/ElidedText.h"
#include "ui/windows/EventChooserDialog.h"
#include "ui/windows/FieldMark.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// The nominal outer size in twips; layOut() may make the window wider than this, but not higher.
constexpr int kWindowWidthTwips = 6705;
constexpr int kWindowHeightTwips = 3825;

// Places in pixels of the client area.
constexpr int kRowHeight = 21;
constexpr int kButtonHeight = 23;
constexpr int kTopRow = 8;
constexpr int kFrameTop = 36;
constexpr int kFrameHeight = 160;
constexpr int kConditionsLeft = 6;
// The right edge of the conditions frame when no caption needs more room; layOut() measures from
// here how far the list side must move.
constexpr int kConditionsRight = 246;
constexpr int kRunIfTop = 58;
constexpr int kCancelIfTop = 122;
// From a condition's switch down to its operand row: 58 + 26 = 84 for the upper condition and 122
// + 26 = 148 for the lower.
constexpr int kOperandRowOffset = 26;
constexpr int kSwitchLeft = 14;
constexpr int kListFrameLeft = 252;
constexpr int kListFrameWidth = 183;
// The frames end at 36 + 160 = 196, so the buttons start 7 pixels below them.
constexpr int kButtonsTop = 203;

// The captions the operand row shows in its wide form.
constexpr const char* kWideCaptions[] = {"Window Title", "File Name", "Phys Memory (MB)",
                                         "Virt Memory (MB)", "Disk Free (Meg)"};

// Uses the widget's font at the time of the call, so fonts must be set before anything is
// measured.
int textWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// The tick box, the gap the style puts after it, the caption and 4 spare pixels: 13 + 6 + 80 + 4
// gives 103, for example.
int checkBoxWidth(const QCheckBox* box) {
    const QStyle* style = box->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
           textWidth(box, box->text()) + 4;
}

// Typing in the operand box comes back here through showCondition(). Setting the same text again
// would throw the cursor to the end in the middle of an edit, so equal text is left alone. When
// the text does differ, the blocker keeps textChanged from reporting the presenter's own value
// back to it as user input.
void setTextIfChanged(QLineEdit* box, const std::string& text) {
    const QString shown = fromUtf8(text);
    if (box->text() == shown) return;
    const QSignalBlocker blocker(box);
    box->setText(shown);
}

}  // namespace

MultiListPropertiesDialog::MultiListPropertiesDialog(AppState& state, Host& host,
                                                     EditorWindows& windows, MessageBoxes& boxes,
                                                     QWidget* parent)
    : QDialog(parent), presenter_(state, host, windows), state_(state), boxes_(boxes) {
    setWindowFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("multiListPropertiesDialog"));
    setWindowTitle(fromUtf8(MultiListPropertiesPresenter::kCaption));
    // Set before the children are built: they inherit this font, and measureRows() measures with
    // it.
    setFont(sansFont(8.25, true));
    setBackground(*this, kWindowGrey);
    // Without tracking, move events arrive only while a button is held, and the help line would
    // not clear when the pointer rests on the background.
    setMouseTracking(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    buildTopRow();
    buildConditions();
    buildList();
    buildButtons();
    // Fills places_, which layOut() and every later placeRow() read, so it must run after the
    // widgets exist and before either of them.
    measureRows();
    layOut();
    setTabOrder();
    // Connected only after the widgets have their starting values, so filling them does not count
    // as a change by the user.
    wire(ConditionSide::RunIf);
    wire(ConditionSide::CancelIf);

    // Gives each operand row its first real position and hides the parts its condition does not
    // use.
    showCondition(ConditionSide::RunIf);
    showCondition(ConditionSide::CancelIf);
    showList();
    centreOnScreen(*this);
}

void MultiListPropertiesDialog::buildTopRow() {
    descriptionLabel_ = new QLabel(QStringLiteral(" Description"), this);
    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));
    descriptionLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    descriptionLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    watch(descriptionLabel_, MultiControl::DescriptionLabel);

    description_ = new QLineEdit(fromUtf8(presenter_.description()), this);
    description_->setObjectName(QStringLiteral("descriptionEdit"));
    description_->setAccessibleName(QStringLiteral("Description"));
    descriptionLabel_->setBuddy(description_);
    watch(description_, MultiControl::Description);
    // The starting text was passed to the constructor of the edit box, so the presenter hears only
    // of later changes.
    connect(description_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_.descriptionChanged(toUtf8(text)); });

    askFirst_ = new QCheckBox(QStringLiteral(" Ask before running"), this);
    askFirst_->setObjectName(QStringLiteral("askFirstBox"));
    askFirst_->setAccessibleName(QStringLiteral("Ask before running"));
    askFirst_->setChecked(presenter_.askFirst());
    watch(askFirst_, MultiControl::AskFirst);
    connect(askFirst_, &QCheckBox::toggled, this,
            [this](bool checked) { presenter_.askFirstToggled(checked); });
}

// The frame is a label with its caption at the top. The condition widgets are its siblings, not
// its children, so their coordinates are those of the dialog.
void MultiListPropertiesDialog::buildConditions() {
    conditionsFrame_ = new QLabel(QStringLiteral("Conditions"), this);
    conditionsFrame_->setObjectName(QStringLiteral("conditionsFrame"));
    conditionsFrame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    conditionsFrame_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    conditionsFrame_->setMargin(2);
    watch(conditionsFrame_, MultiControl::ConditionsFrame);
    runIf_ = buildCondition(ConditionSide::RunIf, kRunIfTop);
    cancelIf_ = buildCondition(ConditionSide::CancelIf, kCancelIfTop);
}

// Builds the same set of widgets for either side; the side decides the names, the starting values
// and the control each widget is registered as. The widgets belong to the dialog, and the returned
// struct only points to them. Mostly just the vertical places are set here, since the horizontal
// ones depend on measured captions.
MultiListPropertiesDialog::ConditionWidgets MultiListPropertiesDialog::buildCondition(
    ConditionSide side, int top) {
    const bool runIf = side == ConditionSide::RunIf;
    const QString name = runIf ? QStringLiteral("Only run if") : QStringLiteral("Cancel if");
    const QString prefix = runIf ? QStringLiteral("runIf") : QStringLiteral("cancelIf");
    const MultiConditionEditor& condition = editor(side);
    ConditionWidgets row;

    row.switchBox = new QCheckBox(name + QLatin1Char(':'), this);
    row.switchBox->setObjectName(prefix + QStringLiteral("Box"));
    row.switchBox->setAccessibleName(name);
    row.switchBox->setChecked(condition.enabled());
    row.switchBox->move(kSwitchLeft, top);

    row.choice = new QComboBox(this);
    row.choice->setObjectName(prefix + QStringLiteral("List"));
    row.choice->setAccessibleName(name + QStringLiteral(" condition"));
    // The index of an entry is its condition code: it is selected by code() below, and wire()
    // hands the chosen index to choose(). The order of choices() must therefore match the codes.
    for (std::string_view entry : condition.choices()) row.choice->addItem(fromUtf8(entry));
    row.choice->setCurrentIndex(condition.code());
    row.choice->move(0, top);

    const int rowTop = top + kOperandRowOffset;
    row.caption = new QLabel(this);
    row.caption->setObjectName(prefix + QStringLiteral("Caption"));
    // The caption's y is also the record of where the row lies: placeRow() reads it back for all
    // the widgets of the row.
    row.caption->move(0, rowTop);

    row.operand = new QLineEdit(this);
    row.operand->setObjectName(prefix + QStringLiteral("Operand"));
    row.caption->setBuddy(row.operand);

    row.bound = new QComboBox(this);
    row.bound->setObjectName(prefix + QStringLiteral("Bound"));
    row.bound->setAccessibleName(name + QStringLiteral(" bound"));
    row.bound->setFont(sansFont(6.75, true));
    for (std::string_view entry : MultiConditionEditor::kBoundChoices)
        row.bound->addItem(fromUtf8(entry));

    row.amount = new AmountArrows(this);
    row.amount->setObjectName(prefix + QStringLiteral("Arrows"));
    row.amount->setAccessibleName(name + QStringLiteral(" amount"));

    row.textLabel = new QLabel(QStringLiteral("Text"), this);
    row.textLabel->setObjectName(prefix + QStringLiteral("TextLabel"));
    row.text = new QLineEdit(this);
    row.text->setObjectName(prefix + QStringLiteral("Text"));
    row.text->setAccessibleName(name + QStringLiteral(" text"));
    row.textLabel->setBuddy(row.text);

    watch(row.switchBox, runIf ? MultiControl::RunIfSwitch : MultiControl::CancelIfSwitch);
    watch(row.choice, runIf ? MultiControl::RunIfChoice : MultiControl::CancelIfChoice);
    // The drop-down list is a widget of its own, so it is registered too, under the same control
    // as its combo box; otherwise its opening and its keys would go unseen.
    watch(row.choice->view(), runIf ? MultiControl::RunIfChoice : MultiControl::CancelIfChoice);
    watch(row.operand, runIf ? MultiControl::RunIfOperand : MultiControl::CancelIfOperand);
    watch(row.bound, runIf ? MultiControl::RunIfBound : MultiControl::CancelIfBound);
    watch(row.amount, runIf ? MultiControl::RunIfAmount : MultiControl::CancelIfAmount);
    watch(row.text, runIf ? MultiControl::RunIfText : MultiControl::CancelIfText);
    return row;
}

void MultiListPropertiesDialog::buildList() {
    listFrame_ = new QLabel(QStringLiteral("Run these events"), this);
    listFrame_->setObjectName(QStringLiteral("listFrame"));
    listFrame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    listFrame_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    listFrame_->setMargin(2);
    watch(listFrame_, MultiControl::ListFrame);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("eventList"));
    list_->setAccessibleName(QStringLiteral("Run these events"));
    watch(list_, MultiControl::EventList);
    // The selected line counts, not the current one: an item view makes its
    // first line current when it takes the focus, without selecting it.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        // -1 stands for no selection, in line with showList(), which selects a line only from 0
        // up.
        presenter_.selectLine(selected.isEmpty() ? -1 : list_->row(selected.front()));
        setElidedText(summary_, presenter_.selectedSummary());
    });

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setAccessibleName(QStringLiteral("Selected event"));

    add_ = button(QStringLiteral("Add Event"), QStringLiteral("addEventButton"),
                  MultiControl::AddEvent);
    connect(add_, &QPushButton::clicked, this, [this] {
        // The presenter gets the opening of the chooser as a callback and decides itself whether
        // and when to call it. The list is then refilled from the presenter, whatever the outcome.
        presenter_.addEvent([this] { openEventChooser(); });
        showList();
        // The click moved the focus to the button; this gives it back to the list so the keyboard
        // can go on there.
        list_->setFocus();
    });

    delete_ = button(QStringLiteral("Del Event"), QStringLiteral("deleteEventButton"),
                     MultiControl::DeleteEvent);
    connect(delete_, &QPushButton::clicked, this, [this] {
        presenter_.deleteEvent();
        showList();
        list_->setFocus();
    });
}

// Common to all push buttons of the dialog. In a QDialog they are auto-default unless told
// otherwise, and the focused one would then take Enter; switching that off leaves Enter to OK.
QPushButton* MultiListPropertiesDialog::button(const QString& caption, const QString& name,
                                               MultiControl control) {
    auto* pushButton = new QPushButton(caption, this);
    pushButton->setObjectName(name);
    pushButton->setAccessibleName(caption);
    pushButton->setAutoDefault(false);
    watch(pushButton, control);
    return pushButton;
}

void MultiListPropertiesDialog::buildButtons() {
    ok_ = button(QStringLiteral("OK"), QStringLiteral("okButton"), MultiControl::Ok);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The presenter finishes before accept() ends exec(), so the caller does not go on ahead
        // of it.
        presenter_.ok();
        accept();
    });

    cancel_ =
        button(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), MultiControl::Cancel);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Works on places_ in order, since later values build on earlier ones: caption widths first, then
// the fields beside them, then the right edge of the whole row.
void MultiListPropertiesDialog::measureRows() {
    // The original's places suit its narrow font; wider fonts get just the
    // room their captions need, and the controls after them move right.
    RowPlaces& p = places_;
    int widest = 0;
    for (const char* caption : kWideCaptions)
        widest = std::max(widest, textWidth(this, QString::fromLatin1(caption)));
    // With a widest caption of 100 pixels the width becomes at least 102; if captionLeft is 12,
    // the field then starts at 12 + 102 + 4 = 118 or further right.
    p.captionWidth = std::max(p.captionWidth, widest + 2);
    p.fieldLeft = std::max(p.fieldLeft, p.captionLeft + p.captionWidth + 4);
    p.shortCaptionWidth =
        std::max(p.shortCaptionWidth, textWidth(this, QStringLiteral("File")) + 2);
    p.fileLeft = std::max(p.fileLeft, p.captionLeft + p.shortCaptionWidth + 6);
    p.textLabelLeft = p.fileLeft + p.fileWidth + 4;
    p.textLabelWidth = std::max(p.textLabelWidth, textWidth(this, QStringLiteral("Text")) + 2);
    p.textLeft = p.textLabelLeft + p.textLabelWidth + 2;
    // The text box runs to the right edge of the wide field but is never narrower than 60. With
    // that edge at 240, a box starting at 150 gets 90 pixels; one starting at 200 would get 40, so
    // it gets 60 and ends at 260.
    p.textWidth = std::max(60, p.fieldLeft + p.fieldWidth - p.textLeft);
    // Both bound lists have the same entries and font, so measuring one serves for both.
    p.boundWidth = std::max(p.boundWidth, runIf_.bound->sizeHint().width());
    p.amountLeft = std::max(p.amountLeft, p.fieldLeft + p.boundWidth + 4);
    // The furthest right edge among the three visible row forms, as each of them can be the
    // widest.
    p.right = std::max({p.fieldLeft + p.fieldWidth, p.textLeft + p.textWidth,
                        p.amountLeft + p.amountWidth + p.arrowsWidth});
}

// Works from the conditions outwards: their frame grows to hold the measured rows, and the amount
// it grows by moves the list side and widens the description box and the window.
void MultiListPropertiesDialog::layOut() {
    const RowPlaces& p = places_;
    // The condition switches and lists.
    int choiceLeft = p.fieldLeft;
    int choiceWidth = p.fieldWidth;
    // The larger need of the two rows is used for both, so that the two choice lists line up. A
    // switch 110 wide, for example, puts them at 14 + 110 + 4 = 128 or further right.
    for (const ConditionWidgets* row : {&runIf_, &cancelIf_}) {
        const int switchWidth = std::max(90, checkBoxWidth(row->switchBox));
        row->switchBox->resize(switchWidth, kRowHeight);
        choiceLeft = std::max(choiceLeft, kSwitchLeft + switchWidth + 4);
        choiceWidth = std::max(choiceWidth, row->choice->sizeHint().width());
    }
    for (const ConditionWidgets* row : {&runIf_, &cancelIf_})
        row->choice->setGeometry(choiceLeft, row->switchBox->y(), choiceWidth, kRowHeight);
    const int conditionsRight =
        std::max(kConditionsRight, std::max(p.right, choiceLeft + choiceWidth) + 12);
    // If the rows reach to 250, the frame ends at 250 + 12 = 262 and the shift is 16, so the list
    // frame moves from 252 to 268. It is never negative, because the right edge cannot fall below
    // kConditionsRight.
    const int shift = conditionsRight - kConditionsRight;
    conditionsFrame_->setGeometry(kConditionsLeft, kFrameTop, conditionsRight - kConditionsLeft,
                                  kFrameHeight);

    // The top row.
    const int descriptionWidth =
        std::max(80, textWidth(descriptionLabel_, descriptionLabel_->text()) + 10);
    descriptionLabel_->setGeometry(kConditionsLeft, kTopRow, descriptionWidth, kRowHeight);
    // QRect::right() is the last pixel inside the rectangle, so adding 5 leaves a gap of 4.
    const int descriptionLeft = descriptionLabel_->geometry().right() + 5;
    description_->setGeometry(descriptionLeft, kTopRow, 190 + shift, kRowHeight);
    askFirst_->setGeometry(description_->geometry().right() + 11, kTopRow,
                           std::max(146, checkBoxWidth(askFirst_)), kRowHeight);

    // The list and the buttons, right of the conditions.
    const QSize client = clientSizeForWindowTwips(kWindowWidthTwips, kWindowHeightTwips);
    // A wide ask-first caption can need more room than the shifted window gives, so the larger of
    // the two widths counts.
    const int width = std::max(client.width() + shift, askFirst_->geometry().right() + 6);
    const int listLeft = kListFrameLeft + shift;
    // Stretches the frame to 6 pixels from the window's right edge, which uses up the room a wide
    // top row adds.
    const int listFrameWidth = std::max(kListFrameWidth, width - 6 - listLeft);
    listFrame_->setGeometry(listLeft, kFrameTop, listFrameWidth, kFrameHeight);
    // The contents keep 8 pixels from either side. Counted from the top of the frame, the list
    // takes 20 to 104, the summary 108 to 124 and the buttons 130 to 153, all within its height of
    // 160.
    const int inner = listFrameWidth - 16;
    list_->setGeometry(listLeft + 8, kFrameTop + 20, inner, 84);
    summary_->setGeometry(listLeft + 8, kFrameTop + 108, inner, 16);
    const int listButtonWidth =
        std::max({80, add_->sizeHint().width(), delete_->sizeHint().width()});
    add_->setGeometry(listLeft + 8, kFrameTop + 130, listButtonWidth, kButtonHeight);
    delete_->setGeometry(listLeft + listFrameWidth - 8 - listButtonWidth, kFrameTop + 130,
                         listButtonWidth, kButtonHeight);
    const int buttonWidth = std::max({80, ok_->sizeHint().width(), cancel_->sizeHint().width()});
    // Cancel is placed first, from the right edge, because OK takes its place from it.
    cancel_->setGeometry(width - 6 - buttonWidth, kButtonsTop, buttonWidth, kButtonHeight);
    ok_->setGeometry(cancel_->x() - 9 - buttonWidth, kButtonsTop, buttonWidth, kButtonHeight);
    setFixedSize(width, client.height());

    // The frames lie under their controls.
    conditionsFrame_->lower();
    listFrame_->lower();
}

// Shows the widgets a layout uses, hides the others and sets their places. The operand box serves
// in each visible form: as a short file box before the text box, as a number between the bound and
// the arrows, or as one wide field.
void MultiListPropertiesDialog::placeRow(const ConditionWidgets& row, ConditionLayout layout) {
    const RowPlaces& p = places_;
    const int top = row.caption->y();
    const bool hidden = layout == ConditionLayout::Hidden;
    const bool amount = layout == ConditionLayout::Amount;
    const bool withText = layout == ConditionLayout::FileAndText;
    row.caption->setVisible(!hidden);
    row.operand->setVisible(!hidden);
    row.bound->setVisible(amount);
    row.amount->setVisible(amount);
    row.textLabel->setVisible(withText);
    row.text->setVisible(withText);
    // This form has a short caption and its own columns, so it returns before the wide caption
    // width is applied.
    if (withText) {
        row.caption->setGeometry(p.captionLeft, top, p.shortCaptionWidth, kRowHeight);
        row.operand->setGeometry(p.fileLeft, top, p.fileWidth, kRowHeight);
        row.textLabel->setGeometry(p.textLabelLeft, top, p.textLabelWidth, kRowHeight);
        row.text->setGeometry(p.textLeft, top, p.textWidth, kRowHeight);
        return;
    }
    row.caption->setGeometry(p.captionLeft, top, p.captionWidth, kRowHeight);
    if (amount) {
        row.bound->setGeometry(p.fieldLeft, top, p.boundWidth, kRowHeight);
        row.operand->setGeometry(p.amountLeft, top, p.amountWidth, kRowHeight);
        // The arrows start exactly where the number box ends, so the two look like one control.
        row.amount->setGeometry(p.amountLeft + p.amountWidth, top, p.arrowsWidth, kRowHeight);
    } else {
        row.operand->setGeometry(p.fieldLeft, top, p.fieldWidth, kRowHeight);
    }
}

// The rows are listed with all their widgets, shown or not. Qt passes over hidden widgets when Tab
// is pressed, so the order need not be set again when a condition changes its layout.
void MultiListPropertiesDialog::setTabOrder() {
    QList<QWidget*> order{description_, askFirst_};
    for (const ConditionWidgets* row : {&runIf_, &cancelIf_})
        order << row->switchBox << row->choice << row->bound << row->operand << row->amount
              << row->text;
    order << list_ << add_ << delete_ << ok_ << cancel_;
    // Links each widget to the one before it. The class name is needed because this method hides
    // the static one of QWidget.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The handlers capture the side, not the widgets, and look up the editor on each call. Changes
// that can affect other widgets of the row are followed by showCondition(); the switch, the bound
// and the search text only inform the editor.
void MultiListPropertiesDialog::wire(ConditionSide side) {
    const ConditionWidgets& row = widgets(side);
    connect(row.switchBox, &QCheckBox::toggled, this,
            [this, side](bool checked) { editor(side).setEnabled(checked); });
    connect(row.choice, &QComboBox::currentIndexChanged, this, [this, side](int code) {
        editor(side).choose(code);
        showCondition(side);
    });
    // Typing a number here moves the arrows, and moving the arrows rewrites this box; the blocked
    // signals in showCondition() keep the two from calling each other in a loop.
    connect(row.operand, &QLineEdit::textChanged, this, [this, side](const QString& text) {
        editor(side).operandChanged(toUtf8(text));
        showCondition(side);
    });
    connect(row.bound, &QComboBox::currentIndexChanged, this,
            [this, side](int index) { editor(side).boundChosen(index); });
    connect(row.amount, &QScrollBar::valueChanged, this, [this, side](int value) {
        editor(side).amountMoved(value);
        showCondition(side);
    });
    connect(row.text, &QLineEdit::textChanged, this,
            [this, side](const QString& text) { editor(side).searchTextChanged(toUtf8(text)); });
}

// Registers a widget for the event filter. Several widgets may stand for the same control, but
// each widget has just one entry.
void MultiListPropertiesDialog::watch(QWidget* widget, MultiControl control) {
    controls_.insert(widget, control);
    widget->installEventFilter(this);
}

MultiConditionEditor& MultiListPropertiesDialog::editor(ConditionSide side) {
    return side == ConditionSide::RunIf ? presenter_.runIf() : presenter_.cancelIf();
}

MultiListPropertiesDialog::ConditionWidgets& MultiListPropertiesDialog::widgets(
    ConditionSide side) {
    return side == ConditionSide::RunIf ? runIf_ : cancelIf_;
}

// Copies the state of one condition into its row. It runs at the start and after each change that
// can alter the row, so it must not set off the signals wire() listens to.
void MultiListPropertiesDialog::showCondition(ConditionSide side) {
    const MultiConditionEditor& condition = editor(side);
    const ConditionWidgets& row = widgets(side);
    row.caption->setText(fromUtf8(condition.caption()));
    const bool runIf = side == ConditionSide::RunIf;
    // Some conditions have no caption; the box then gets a name made from its side, so that it is
    // not nameless to a screen reader.
    row.operand->setAccessibleName(
        condition.caption().empty()
            ? (runIf ? QStringLiteral("Only run if operand") : QStringLiteral("Cancel if operand"))
            : fromUtf8(condition.caption()));
    placeRow(row, condition.layout());
    setTextIfChanged(row.operand, condition.operandText());
    setTextIfChanged(row.text, condition.searchText());
    // In the other layouts the bound and the arrows are hidden and keep their old values.
    if (condition.layout() != ConditionLayout::Amount) return;
    const QSignalBlocker boundBlocker(row.bound);
    row.bound->setCurrentIndex(condition.boundIndex());
    // Setting a range can move the value: an old 500 in a new range of 0 to 100 becomes 100.
    // Unblocked, that would reach amountMoved() as if the user had moved the arrows.
    const QSignalBlocker amountBlocker(row.amount);
    const AmountRange range = condition.amountRange();
    // The range goes before the value, because setValue() clamps to the range in force at that
    // moment.
    row.amount->setRange(range.minimum, range.maximum);
    row.amount->setSingleStep(range.smallStep);
    row.amount->setPageStep(range.largeStep);
    row.amount->setValue(condition.amountValue());
}

// Rebuilds the list from the presenter. Signals are blocked so that refilling is not taken for a
// choice by the user; the selection handler therefore does not run, and the summary is set here
// instead.
void MultiListPropertiesDialog::showList() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const MultiListLine& line : presenter_.lines()) list_->addItem(fromUtf8(line.text));
    if (presenter_.selectedLine() >= 0) list_->setCurrentRow(presenter_.selectedLine());
    setElidedText(summary_, presenter_.selectedSummary());
}

void MultiListPropertiesDialog::openEventChooser() {
    EventChooserDialog chooser(state_, boxes_, this);
    chooser.placeLeftOf(*this, list_->x());
    // exec() blocks, so the presenter's callback returns only once the chooser has closed.
    chooser.exec();
}

// Watches the registered widgets without taking their events, except for the double click or F4
// that opens a picker. Help follows pointer and focus, and the caption mark follows focus alone.
bool MultiListPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto found = controls_.constFind(watched);
    if (found == controls_.constEnd()) return QDialog::eventFilter(watched, event);
    const MultiControl control = found.value();
    const bool choice =
        control == MultiControl::RunIfChoice || control == MultiControl::CancelIfChoice;
    switch (event->type()) {
        case QEvent::Enter:
            // Merely pointing at a condition list does not change the help; its help comes with
            // focus, a released key or the opening of its drop-down.
            if (!choice) help(control);
            break;
        case QEvent::FocusIn:
            help(control);
            mark(control, true);
            break;
        case QEvent::FocusOut:
            mark(control, false);
            break;
        case QEvent::KeyRelease:
            // Asked for again on release, when the key press may already have moved the choice.
            if (choice) help(control);
            break;
        case QEvent::Show:  // the drop-down list of a condition opens
            if (choice && qobject_cast<QAbstractItemView*>(watched) != nullptr) help(control);
            break;
        case QEvent::MouseButtonDblClick:
            // Returning true keeps the double click from also selecting a word in the box.
            if (openOperandPicker(watched)) return true;
            break;
        case QEvent::KeyPress:
            // F4 does what a double click does, for the keyboard.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 && openOperandPicker(watched))
                return true;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// False means the widget is not an operand box, and the event goes on its normal way. For an
// operand box the result is true whatever the editor did, and the row is shown again in case the
// operand changed.
bool MultiListPropertiesDialog::openOperandPicker(QObject* watched) {
    if (watched != runIf_.operand && watched != cancelIf_.operand) return false;
    const ConditionSide side =
        watched == runIf_.operand ? ConditionSide::RunIf : ConditionSide::CancelIf;
    editor(side).operandDoubleClicked();
    showCondition(side);
    return true;
}

void MultiListPropertiesDialog::mouseMoveEvent(QMouseEvent* event) {
    // Only the bare background clears the help line; a move over a control
    // that does not take it comes here too.
    if (childAt(event->position().toPoint()) == nullptr) help(MultiControl::Background);
    QDialog::mouseMoveEvent(event);
}

void MultiListPropertiesDialog::help(MultiControl control) {
    presenter_.showHelp(control);
}

void MultiListPropertiesDialog::mark(MultiControl control, bool marked) {
    // Controls without a caption to mark give no value and are passed over.
    if (const std::optional<MultiCaption> caption =
            MultiListPropertiesPresenter::markedCaption(control))
        setFieldMarked(captionWidget(*caption), marked);
}

// Check boxes carry their own caption, so for them the control itself is marked; the description
// and the list are marked on a separate label.
QWidget* MultiListPropertiesDialog::captionWidget(MultiCaption caption) const {
    switch (caption) {
        case MultiCaption::Description:
            return descriptionLabel_;
        case MultiCaption::AskFirst:
            return askFirst_;
        case MultiCaption::RunIfSwitch:
            return runIf_.switchBox;
        case MultiCaption::CancelIfSwitch:
            return cancelIf_.switchBox;
        case MultiCaption::ListFrame:
            return listFrame_;
    }
    return nullptr;
}

}  // namespace zelvaret
