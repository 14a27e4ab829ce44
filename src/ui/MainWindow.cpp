/*
 * Builds the main window and joins its widgets to one presenter. User commands go to the
 * presenter; its changes come back through two listeners and through the window's view methods,
 * while the status line's pop-up calls the wiring's callbacks directly. The constructor makes the
 * presenter, the widgets, the list connections and the menus in that order, since the later steps
 * use what the earlier ones made; load() then shows the state. One rule, commandEnabled, decides
 * what is enabled for menus, buttons and toolbar images alike. One event filter serves the help
 * texts, the name box, the error line and the status line.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "ui/EventListModel.h"
#include "ui/EventListView.h"
#include "ui/InputRefusal.h"
#include "ui/MainMenuActions.h"
#include "ui/MainWindowLayout.h"
#include "ui/ToolbarButton.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace layout = mainLayout;

// The window's client area below the menu bar: the grey surface that holds
// the controls, draws the etched separator lines and the toolbar images'
// frames, and empties the help line when the pointer moves over it.
class MainWindowSurface : public QWidget {
  public:
    MainWindowSurface(QWidget* parent, std::function<void()> pointerOverBackground)
        : QWidget(parent), pointerOverBackground_(std::move(pointerOverBackground)) {
        setObjectName(QStringLiteral("surface"));
        // Without tracking, Qt reports moves only while a button is held, and the help line would
        // not empty on a plain move.
        setMouseTracking(true);
        setBackground(*this, kWindowGrey);
    }

    // The pointers are null until this is called, which is why paintEvent tests each one.
    void setToolbar(const std::array<ToolbarButton*, 6>& toolbar) { toolbar_ = toolbar; }
    void setExtraHeight(int pixels) {
        extraHeight_ = pixels;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (std::size_t i = 0; i < layout::kSeparatorTops.size(); ++i) {
            int y = twips(layout::kSeparatorTops[i]);
            // Only the last separator moves down with the extra height; the ones above it stay
            // where they are.
            if (i + 1 == layout::kSeparatorTops.size()) y += extraHeight_;
            painter.setPen(kFrameShadow);
            painter.drawLine(0, y, width(), y);
            painter.setPen(kFrameHighlight);
            // A light line one pixel below the dark one gives the etched look, so both must move
            // together.
            painter.drawLine(0, y + 1, width(), y + 1);
        }
        for (ToolbarButton* button : toolbar_) {
            // The frame is drawn here from the button's geometry and not by the button, so a
            // change of frame style needs a repaint of this surface.
            if (button) paintFrame(painter, button->geometry(), 1, button->frameStyle(), 2);
        }
    }
    // A child lying under the pointer keeps its help text: the callback runs just for moves over
    // bare background.
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves over a child that ignores them arrive here too.
        if (childAt(event->position().toPoint()) == nullptr) pointerOverBackground_();
    }

  private:
    std::function<void()> pointerOverBackground_;
    std::array<ToolbarButton*, 6> toolbar_{};
    int extraHeight_ = 0;
};

namespace {

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    return label;
}

QLabel* makeBox(QWidget* parent, const char* objectName, QRect geometry) {
    QLabel* box = makeLabel(parent, objectName, QString(), geometry);
    box->setFont(sansFont(8.25, false));
    box->setAutoFillBackground(true);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    setBackground(*box, Qt::white);
    return box;
}

constexpr double kHelpPointSize = 8.25;
constexpr double kSmallestHelpPointSize = 5.0;

// Sets a word-wrapped label's font to the largest size up to the help line's
// own that lays its text out within the height.
void shrinkToFit(QLabel& label, int width, int height) {
    QFont font = sansFont(kHelpPointSize, false);
    label.setFont(font);
    // The size falls from 8.25 in steps of 0.25 and stops at 5.0 even if the text is still too
    // tall, so the caller can't take a fit for granted. The label's contents margins count in
    // heightForWidth and have to be set before this is called.
    while (label.heightForWidth(width) > height && font.pointSizeF() > kSmallestHelpPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label.setFont(font);
    }
}

// Counts spaces alone, not tabs; a text made up of spaces gives its full length, and an empty one
// gives 0.
qsizetype leadingSpaces(const QString& text) {
    qsizetype spaces = 0;
    while (spaces < text.size() && text[spaces] == QLatin1Char(' ')) ++spaces;
    return spaces;
}

// The names of the toolbar images for assistive tools, by image.
constexpr std::array<const char*, 6> kToolbarNames = {"Open",  "Save As", "Copy",
                                                      "Paste", "Clear",   "Help"};
// Their object names, and the command buttons', by position.
constexpr std::array<const char*, 6> kToolbarObjectNames = {
    "openToolbarButton",  "saveAsToolbarButton", "copyToolbarButton",
    "pasteToolbarButton", "clearToolbarButton",  "helpToolbarButton"};
constexpr std::array<const char*, 3> kCommandButtonObjectNames = {"editButton", "runButton",
                                                                  "exitButton"};

// Sets a label's font to the largest size from the help line's own down to
// kSmallestOneLinePointSize that shows its text, indented by as many spaces,
// on one line; false (and the help line's size) when none does.
constexpr double kSmallestOneLinePointSize = 7.0;
bool fitOnOneLine(QLabel& label, int width, qsizetype indentSpaces) {
    QFont font = sansFont(kHelpPointSize, false);
    // The sizes tried are 8.25, 8, 7.75, 7.5, 7.25 and 7. An empty text fits at the first of them,
    // so an empty line goes back to the normal size.
    for (; font.pointSizeF() >= kSmallestOneLinePointSize;
         font.setPointSizeF(font.pointSizeF() - 0.25)) {
        const QFontMetrics metrics(font);
        const int indent =
            metrics.horizontalAdvance(QLatin1Char(' ')) * static_cast<int>(indentSpaces);
        // The indent is measured in the font being tried, because a space narrows along with the
        // text. With a 3 pixel space, one leading space and 200 pixels of text, the line needs 203
        // pixels plus the margins.
        if (metrics.horizontalAdvance(label.text()) + indent + 2 * label.margin() <= width) {
            label.setFont(font);
            return true;
        }
    }
    label.setFont(sansFont(kHelpPointSize, false));
    return false;
}

// Said on the help line when the window manager's Close is pressed.
constexpr std::string_view kCloseRefused =
    "Zelvaret is not closed from its title bar: use the EXIT button or Exit in the File menu.";

}  // namespace

MainWindow::MainWindow(MainWindowWiring wiring, QWidget* parent)
    : QMainWindow(parent), wiring_(std::move(wiring)) {
    presenter_ = std::make_unique<MainWindowPresenter>(
        wiring_.state, wiring_.host, wiring_.pump, wiring_.scheduleText,
        MainWindowPresenter::Views{wiring_.runners, *this, *this}, wiring_.exitWriters,
        wiring_.dialogs);
    // The presenter is told before any menu is built, so the first refreshControls already asks it
    // with the right answer.
    presenter_->setRecordEditorsBuilt(editorsWired());
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zelvaret"));
    setFont(sansFont(8.25, true));
    // Minimise only: window managers that follow the hints show no maximise
    // and no Close; where one still shows a Close, closeEvent refuses it.
    setWindowFrame(*this, WindowFrame::MainWindow);
    setFixedSize(clientSizeForWindowTwips(layout::kWindowWidth, layout::kWindowHeight));
    // Made before anything can call setMainWindowEnabled or refusingInput, both of which use it
    // unchecked.
    inputRefusal_ = new InputRefusal(*this);
    buildWidgets();
    wireList();
    // Comes last, because it ends in refreshControls, which touches the menus, the command buttons
    // and the toolbar images.
    wireMenus();
}

MainWindow::~MainWindow() {
    // The presenter's listeners point into the widgets: drop them first.
    presenter_->list().setChangeListener({});
    presenter_->names().setBeginListener({});
}

void MainWindow::buildWidgets() {
    surface_ = new MainWindowSurface(this, [this] { showHelp({}); });
    setCentralWidget(surface_);

    for (int i = 0; i < 6; ++i) {
        auto* button = new ToolbarButton(i, surface_);
        button->setObjectName(
            QString::fromLatin1(kToolbarObjectNames[static_cast<std::size_t>(i)]));
        button->setGeometry(twipsRect(layout::kToolbarLefts[static_cast<std::size_t>(i)],
                                      layout::kToolbarTop, layout::kToolbarWidth,
                                      layout::kToolbarHeight));
        // The surface paints the images' frames, so it has to be repainted when a button changes
        // its own.
        connect(button, &ToolbarButton::frameChanged, surface_, qOverload<>(&QWidget::update));
        // Toolbar clicks go to the presenter by image number and not through perform, so the file
        // name and the enabled states are brought up to date here.
        connect(button, &ToolbarButton::clicked, this, [this](int image) {
            presenter_->toolbarClicked(image);
            setFileName(wiring_.state.dataFileName);  // Open and Save As change it
            refreshControls();
        });
        const HelpTarget helpTarget = toolbarImages()[static_cast<std::size_t>(i)].help;
        const std::string_view help = helpTextFor(helpTarget);
        // Gives the image its help text under the pointer; the same text becomes the accessible
        // description below.
        registerHelp(button, helpTarget);
        // The images carry no text: their names and help texts say what they do.
        button->setAccessibleName(QString::fromLatin1(kToolbarNames[static_cast<std::size_t>(i)]));
        button->setAccessibleDescription(fromUtf8(help));
        toolbar_[static_cast<std::size_t>(i)] = button;
    }
    surface_->setToolbar(toolbar_);

    const auto& buttons = commandButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(fromUtf8(buttons[i].caption), surface_);
        button->setObjectName(QString::fromLatin1(kCommandButtonObjectNames[i]));
        button->setGeometry(twipsRect(layout::kButtonLefts[i], layout::kButtonTop,
                                      layout::kButtonWidths[i], layout::kButtonHeight));
        const MenuCommand command = buttons[i].command;
        // The command is captured by value, since the loop variable no longer exists when the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, command] { perform(command); });
        registerHelp(button, buttons[i].help);
        buttons_[i] = button;
    }

    QLabel* fileCaption =
        makeLabel(surface_, "fileNameCaption", QStringLiteral(" File Name"),
                  twipsRect(layout::kFileCaptionLeft, layout::kCaptionTop,
                            layout::kFileBoxLeft - layout::kFileCaptionLeft, layout::kBoxHeight));
    registerHelp(fileCaption, HelpTarget::FileNameCaption);
    fileCaption->setAccessibleName(QStringLiteral("File Name"));
    fileNameBox_ = makeBox(surface_, "fileNameBox",
                           twipsRect(layout::kFileBoxLeft, layout::kCaptionTop,
                                     layout::kFileBoxWidth, layout::kBoxHeight));
    fileNameBox_->setAccessibleName(QStringLiteral("File Name"));
    QLabel* clockCaption =
        makeLabel(surface_, "clockCaption", QStringLiteral(" Date/Time"),
                  twipsRect(layout::kClockCaptionLeft, layout::kCaptionTop,
                            layout::kClockBoxLeft - layout::kClockCaptionLeft, layout::kBoxHeight));
    registerHelp(clockCaption, HelpTarget::DateTimeCaption);
    clockCaption->setAccessibleName(QStringLiteral("Date/Time"));
    clockBox_ = makeBox(surface_, "clockBox",
                        twipsRect(layout::kClockBoxLeft, layout::kCaptionTop,
                                  layout::kClockBoxWidth, layout::kBoxHeight));

    clockBox_->setAccessibleName(QStringLiteral("Date/Time"));
    // The model reads the presenter's list directly, so the presenter has to exist first and
    // listChanged must tell the model of changes.
    model_ = new EventListModel(presenter_->list(), this);
    list_ = new EventListView(model_, surface_);
    list_->viewport()->setVisible(false);  // until the restrictions are first applied

    // Made with an empty rectangle: layoutForHelp gives the line its place at the end of this
    // method.
    statusLine_ = makeLabel(surface_, "statusLine", QString(), QRect());
    statusLine_->setAlignment(Qt::AlignCenter);
    statusLine_->setAccessibleName(QStringLiteral("Status"));
    statusLine_->setFont(sansFont(8.25, false));
    registerHelp(statusLine_, HelpTarget::StatusLine);

    helpLine_ = makeLabel(
        surface_, "helpLine", QString(),
        twipsRect(layout::kHelpLeft, layout::kHelpTop, layout::kHelpWidth, layout::kHelpHeight));
    helpLine_->setWordWrap(true);
    helpLine_->setAccessibleName(QStringLiteral("Help"));
    helpLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    helpLine_->setFont(sansFont(8.25, false));
    helpLine_->setFrameStyle(QFrame::Box | QFrame::Plain);
    helpLine_->setAutoFillBackground(true);
    helpLine_->setMargin(0);
    helpLine_->setIndent(2);
    // Colour value FFFFC0, stored blue, green, red: a pale cyan.
    setBackground(*helpLine_, QColor(0xC0, 0xFF, 0xFF));
    registerHelp(helpLine_, HelpTarget::HelpBox);

    errorLine_ = makeLabel(surface_, "errorLine", QString(),
                           twipsRect(layout::kErrorLeft, layout::kErrorTop, layout::kErrorWidth,
                                     layout::kErrorHeight));
    errorLine_->setWordWrap(true);
    errorLine_->setAccessibleName(QStringLiteral("Error"));
    // Bottom alignment is relied on by layoutHelpLines, which takes the text to fill the lowest
    // part of the label.
    errorLine_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    errorLine_->setFont(sansFont(8.25, false));
    QPalette red = errorLine_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    errorLine_->setPalette(red);
    // The error line answers with the same help text as the help box it lies over.
    registerHelp(errorLine_, HelpTarget::HelpBox);

    // A child of the list, so that the cell rectangle beginNameEdit asks the list for can be used
    // as its geometry without conversion.
    nameEdit_ = new QLineEdit(list_);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    nameEdit_->setFont(sansFont(8.25, false));
    QPalette blue = nameEdit_->palette();
    blue.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    nameEdit_->setPalette(blue);
    nameEdit_->hide();
    // The filter is installed without registerHelp, so this box has no help text of its own;
    // eventFilter handles its keys, double-clicks and loss of focus.
    nameEdit_->installEventFilter(this);
    nameEdit_->setAccessibleName(QStringLiteral("Description"));
    // Passes on text as it is typed. The first text set by beginNameEdit is kept out by a signal
    // blocker.
    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { presenter_->names().textChanged(toUtf8(text)); });
    // The presenter takes the text first; endNameEdit then hides the box and reads the selection
    // the commit left behind.
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] {
        presenter_->names().commit();
        endNameEdit();
    });

    statusPopup_ = new QMenu(this);
    statusPopup_->setObjectName(QStringLiteral("queuePopup"));
    viewQueueAction_ = statusPopup_->addAction(QStringLiteral("View Event Que"));
    viewQueueAction_->setObjectName(QStringLiteral("viewQueueAction"));
    clearQueueAction_ = statusPopup_->addAction(QStringLiteral("Clear Event Que"));
    clearQueueAction_->setObjectName(QStringLiteral("clearQueueAction"));
    // The callback is tested when the item is chosen, as the wiring may leave it empty.
    connect(viewQueueAction_, &QAction::triggered, this, [this] {
        if (wiring_.viewEventQueue) wiring_.viewEventQueue();
    });
    connect(clearQueueAction_, &QAction::triggered, this, [this] {
        if (wiring_.clearEventQueue) wiring_.clearEventQueue();
    });

    // Needs the surface, the list and the status line, so it stays at the end.
    layoutForHelp();
}

// Places the parts that depend on whether the help box is shown. The list grows by extraHeight_,
// and the status line and the last separator move down by the same amount, so the gaps between
// them stay as they were.
void MainWindow::layoutForHelp() {
    const QRect listFrame =
        twipsRect(layout::kListLeft, layout::kListTop, layout::kListWidth, layout::kListHeight);
    list_->setGeometry(listFrame.adjusted(0, 0, 0, extraHeight_));
    statusLine_->setGeometry(twipsRect(layout::kStatusLeft, layout::kStatusTop,
                                       layout::kStatusWidth, layout::kStatusHeight)
                                 .translated(0, extraHeight_));
    surface_->setExtraHeight(extraHeight_);
}

void MainWindow::registerHelp(QWidget* widget, HelpTarget target) {
    // The map is keyed by the widget that eventFilter receives as the watched object. Registering
    // a widget again replaces its target.
    helpTargets_[widget] = target;
    // Tracking lets plain moves reach the filter, so the text comes back after something else has
    // used the help line.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void MainWindow::wireList() {
    // This listener uses menus_, which wireMenus creates afterwards, so the list must not report a
    // change between the two calls.
    presenter_->list().setChangeListener([this](const ListChange& change) { listChanged(change); });
    presenter_->names().setBeginListener(
        [this](int position, const std::string& text) { beginNameEdit(position, text); });
    // A chosen row goes to the presenter and not straight to the view; the selection shown is set
    // when the presenter reports the change to listChanged.
    connect(list_, &EventListView::rowChosen, this,
            [this](int position) { presenter_->list().select(position); });
    connect(list_, &EventListView::headerClicked, this,
            [this](ListColumn column) { presenter_->list().headerClicked(column); });
    connect(list_, &EventListView::columnActivated, this, &MainWindow::columnActivated);
    connect(list_, &EventListView::spacePressed, this,
            [this] { presenter_->names().spacePressed(); });
    // The column is dropped: the record pop-up is the same wherever in the row it was asked for.
    connect(list_, &EventListView::popupRequested, this,
            [this](ListColumn, QPoint at) { showRecordPopup(at); });
    connect(list_, &EventListView::helpText, this,
            [this](const QString& text) { setHelpText(text); });
}

void MainWindow::wireMenus() {
    // The window itself is the scope for the shortcuts, so they work when the focus is in the list
    // or on a button.
    menus_ = new MainMenuActions(menuBar(), this);
    connect(menus_, &MainMenuActions::chosen, this, &MainWindow::perform);
    connect(menus_, &MainMenuActions::popupChosen, this, &MainWindow::popupChosen);
    connect(menus_, &MainMenuActions::menuOpened, this,
            [this](HelpTarget help) { showHelp(helpTextFor(help)); });
    refreshControls();
}

void MainWindow::load() {
    // Runs first, so that the settings, file name and error read below are those the presenter has
    // left in the state.
    presenter_->loaded();
    centreOnScreen(*this);
    menus_->setChecks(wiring_.state.settings);
    setFileName(wiring_.state.dataFileName);
    showErrorLine(wiring_.state.persistentError);
    refreshControls();
}

// --- Lines and boxes ----------------------------------------------------

void MainWindow::setFileName(std::string_view name) {
    // The space keeps the text off the box's edge. fileNameText returns it too, so a comparison
    // has to allow for it.
    fileNameBox_->setText(QStringLiteral(" ") + fromUtf8(name));
}

void MainWindow::setStatusLine(std::string_view text) {
    statusLine_->setText(fromUtf8(text));
}

void MainWindow::setClockText(std::string_view text) {
    clockBox_->setText(fromUtf8(text));
}

// Converts a raw error with errorLineTextFor first; setErrorLineText takes text that is already in
// its final form.
void MainWindow::showErrorLine(std::string_view text) {
    setErrorLineText(errorLineTextFor(text));
}

void MainWindow::setErrorLineText(std::string_view lineText) {
    errorText_ = fromUtf8(lineText);
    // The label gets the text without its leading spaces, while errorText_ keeps them for the
    // indent and for errorLineText. With " No file" the label holds "No file" and is indented by
    // one space.
    errorLine_->setText(errorText_.mid(leadingSpaces(errorText_)));
    layoutHelpLines();
}

void MainWindow::showHelp(std::string_view text) {
    setHelpText(fromUtf8(text));
}

void MainWindow::setHelpText(const QString& text) {
    // Kept as given, with its CR LF pairs, so helpText returns the original and not what the label
    // shows.
    helpText_ = text;
    // The help texts break their lines with CR LF; a label would draw an
    // empty line for each CR.
    helpLine_->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A new text may need another size, so the fitting is done again for each one.
    layoutHelpLines();
}

void MainWindow::layoutHelpLines() {
    // The error text is set smaller until it fits its line (or else the line
    // grows upwards from its bottom edge); the help text ends above the error
    // text, in a smaller size when it does not fit there at the window's own.
    // The error line reaches down to the help box's inner edge.
    const QRect box = helpLine_->geometry();
    // Computed afresh from the layout constants, not read from the label, because an earlier long
    // error may have made the label taller.
    QRect errorPlace =
        twipsRect(layout::kErrorLeft, layout::kErrorTop, layout::kErrorWidth, layout::kErrorHeight);
    // Bottom edges are inclusive in QRect. With a box bottom of 100 and a frame of 1, the error
    // line ends at 99, just inside the frame.
    errorPlace.setBottom(box.bottom() - helpLine_->frameWidth());
    // One line leaves the help text the most room: a slightly smaller size
    // is taken for it before the error wraps.
    if (!fitOnOneLine(*errorLine_, errorPlace.width(), leadingSpaces(errorText_))) {
        // Reached when one line is too narrow even at 7 points. The text may then wrap, and can go
        // down to 5 points to keep within the normal height.
        shrinkToFit(*errorLine_, errorPlace.width(), errorPlace.height());
    }
    // The error texts begin with a space: the line is indented by it instead,
    // so that a wrapped second line starts where the first does.
    errorLine_->setIndent(QFontMetrics(errorLine_->font()).horizontalAdvance(QLatin1Char(' ')) *
                          static_cast<int>(leadingSpaces(errorText_)));
    // Stays 0 when there is no error, which gives the help text the whole box.
    int errorHeight = 0;
    if (!errorLine_->text().isEmpty()) {
        errorHeight = errorLine_->heightForWidth(errorPlace.width());
        // Grows the line if the text is too tall, but does not let it fall below its normal
        // height.
        const int height = std::max(errorPlace.height(), errorHeight);
        // The bottom edge stays put and the top moves. With a bottom of 99 and a text 30 high in a
        // place of 20, the height is 30 and the top is 99 + 1 - 30 = 70.
        errorLine_->setGeometry(errorPlace.left(), errorPlace.bottom() + 1 - height,
                                errorPlace.width(), height);
    } else {
        errorLine_->setGeometry(errorPlace);
    }
    const int errorTextTop = errorPlace.bottom() + 1 - errorHeight;
    // Reserves the part of the box from the top of the error text downwards. A box bottom of 100
    // and a text top of 70 give a margin of 31.
    helpLine_->setContentsMargins(0, 0, 0, errorHeight > 0 ? box.bottom() + 1 - errorTextTop : 0);
    // Has to follow the margin, which is part of the height being measured; in the other order the
    // help text could run into the error.
    shrinkToFit(*helpLine_, box.width(), box.height());
}

void MainWindow::setHelpVisible(bool visible) {
    helpLine_->setVisible(visible);
    errorLine_->setVisible(visible);
    // With both lines hidden, the list and the status line take over their room.
    extraHeight_ = visible ? 0 : layout::kExtraHeightPixels;
    layoutForHelp();
}

QString MainWindow::fileNameText() const {
    return fileNameBox_->text();
}
QString MainWindow::statusLineText() const {
    return statusLine_->text();
}
QString MainWindow::clockText() const {
    return clockBox_->text();
}
QString MainWindow::errorLineText() const {
    return errorText_;
}
QString MainWindow::helpText() const {
    return helpText_;
}

bool MainWindow::refusingInput() const {
    return inputRefusal_->refusing();
}

// The index runs from 0 to 5. A negative one becomes a huge unsigned number, so at() throws for it
// as it does for one that is too large.
ToolbarButton* MainWindow::toolbarButton(int image) const {
    return toolbar_.at(static_cast<std::size_t>(image));
}

QPushButton* MainWindow::commandButton(int index) const {
    return buttons_.at(static_cast<std::size_t>(index));
}

// --- Commands -----------------------------------------------------------

bool MainWindow::editorsWired() const {
    // Both editors have to be supplied; with just one of them the presenter is told that the
    // record editors are not there.
    return wiring_.propertiesEditor && wiring_.timeEditor;
}

bool MainWindow::commandEnabled(std::optional<Control> control, MenuCommand command) const {
    const ProtectionController& protection = presenter_->protection();
    // Protection is asked first and can only take away: an entry it allows still needs the
    // presenter's consent. An entry without a control skips this test.
    if (control && !protection.isEnabled(*control)) return false;
    // Menus and submenus carry no command, so protection alone decides about them.
    if (command == MenuCommand::None) return true;
    return presenter_->allowed(command);
}

// Brings the menus, command buttons and toolbar images in line with commandEnabled. Nothing does
// this by itself, so code that changes protection or the state has to call it afterwards.
void MainWindow::refreshControls() {
    menus_->refresh([this](std::optional<Control> control, MenuCommand command) {
        return commandEnabled(control, command);
    });
    const auto& buttons = commandButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons_[i]->setEnabled(commandEnabled(buttons[i].control, buttons[i].command));
    }
    const auto& images = toolbarImages();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // setAllowed is used in place of setEnabled, which would change how the image looks.
        toolbar_[i]->setAllowed(commandEnabled(images[i].control, images[i].command));
    }
    // A restricted image keeps its look; the help image without a manual to
    // open is drawn disabled.
    toolbar_[5]->setEnabled(presenter_->allowed(MenuCommand::Overview));
}

void MainWindow::perform(MenuCommand command) {
    presenter_->perform(command);
    // The command may have led to unload(). The window is then hidden and its owner has been told,
    // so nothing more is refreshed.
    if (unloaded_) return;
    setFileName(wiring_.state.dataFileName);  // Open and Save As change it
    // Qt flips a checkable item when it is clicked; this sets the mark back to what the settings
    // say, even if the command changed nothing.
    menus_->setChecks(wiring_.state.settings);
    refreshControls();
}

void MainWindow::popupChosen(MenuCommand command) {
    // Arrives while showRecordPopup is still inside exec(), so the presenter hears of the choice
    // before it hears that the pop-up has closed.
    presenter_->popupItemChosen(command);
}

void MainWindow::showRecordPopup(QPoint globalPosition) {
    // The pop-up's entries depend on the current state, so they are brought up to date just before
    // it is shown.
    refreshControls();
    menus_->popup()->exec(globalPosition);
    // exec() returns when the pop-up has closed, with or without a choice, so the presenter hears
    // of the closing either way.
    presenter_->popupClosed();
    refreshControls();
}

void MainWindow::showStatusPopup(QPoint globalPosition) {
    // A missing counter is taken as an empty queue, which leaves the clear item disabled.
    const int inUse = wiring_.queueEntriesInUse ? wiring_.queueEntriesInUse() : 0;
    viewQueueAction_->setEnabled(static_cast<bool>(wiring_.viewEventQueue));
    // Clearing needs both something in the queue and a callback to do it; viewing needs just the
    // callback.
    clearQueueAction_->setEnabled(inUse != 0 && wiring_.clearEventQueue);
    statusPopup_->exec(globalPosition);
}

void MainWindow::columnActivated(ListColumn column) {
    // A returned text is the reason for refusing, shown on the help line; an empty optional means
    // the column was acted on, and the controls may have changed.
    if (const std::optional<std::string_view> refused = presenter_->columnActivated(column)) {
        showHelp(*refused);
        return;
    }
    refreshControls();
}

void MainWindow::listChanged(const ListChange& change) {
    // The model comes first, so that a selection after a rebuild is set on the new rows.
    model_->changed(change);
    switch (change.kind) {
        case ListChange::Kind::Rebuilt:
        case ListChange::Kind::SelectionMoved:
            // A new selection can mean another type of record, so these two kinds go on to renew
            // the menu title and the edit button as well.
            list_->showSelection(wiring_.state.selectedPosition);
            [[fallthrough]];
        case ListChange::Kind::CaptionsChanged:
            menus_->eventMenu()->setTitle(fromUtf8(presenter_->list().menuTitle()));
            buttons_[0]->setText(fromUtf8(presenter_->list().editButtonCaption()));
            break;
        // The model has already passed the new cell on, and neither the selection nor the captions
        // depend on it here.
        case ListChange::Kind::CellChanged:
            break;
    }
}

// --- Edit Name ----------------------------------------------------------

void MainWindow::beginNameEdit(int position, const std::string& text) {
    list_->showSelection(position);
    const QRect cell = list_->cellRect(position, ListColumn::Description);
    const int height = twips(layout::kNameBoxHeight);
    // Centres the box on the row whatever their heights: a row centre at 50 and a box 20 high give
    // a top of 40.
    nameEdit_->setGeometry(cell.left(), cell.center().y() - height / 2,
                           twips(layout::kNameBoxWidth), height);
    {
        // The record's own text is not an edit of it.
        const QSignalBlocker quiet(nameEdit_);
        nameEdit_->setText(fromUtf8(text));
    }
    nameEdit_->setCursorPosition(static_cast<int>(nameEdit_->text().size()));
    nameEdit_->show();
    nameEdit_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::endNameEdit() {
    // Makes a second call harmless, so the focus is not pulled back to the list when no edit is
    // open.
    if (!nameEdit_->isVisible()) return;
    nameEdit_->hide();
    // Read from the state again, because a commit may have moved the record to another position.
    list_->showSelection(wiring_.state.selectedPosition);
    list_->setFocus(Qt::OtherFocusReason);
}

// --- ListCommandWindows and ProtectedWindow --------------------------------

void MainWindow::openPropertiesEditor(RecordKind kind) {
    // Without an editor the user gets the reason on the help line, so the command does not seem to
    // do nothing.
    if (!wiring_.propertiesEditor) {
        showHelp(MainWindowPresenter::kRecordEditorsMissing);
        return;
    }
    wiring_.propertiesEditor(kind);
}

void MainWindow::openTimeEditor(std::string_view caption) {
    if (!wiring_.timeEditor) {
        showHelp(MainWindowPresenter::kRecordEditorsMissing);
        return;
    }
    wiring_.timeEditor(caption);
}

void MainWindow::setMainWindowEnabled(bool enabled) {
    // While a record runs the window refuses input but keeps its look.
    inputRefusal_->setRefusing(!enabled);
}

void MainWindow::applyControlStates(const ControlStates& states) {
    // Just the list's visibility is taken from the argument; the other controls are asked for
    // again through commandEnabled.
    list_->setRowsVisible(states.listVisible);
    refreshControls();
}

void MainWindow::setWindowHidden(bool hidden) {
    if (hidden) {
        hide();
    } else {
        show();
    }
}

void MainWindow::minimiseWindow() {
    // Set before the window changes state, so that changeEvent already finds it true and a later
    // restore from the task bar is recognised.
    wasMinimised_ = true;
    showMinimized();
}

void MainWindow::restoreWindow() {
    // Cleared before showNormal, so that changeEvent does not take the program's own restore for
    // the user's and report it to protection.
    wasMinimised_ = false;
    showNormal();
}

bool MainWindow::runPasswordWindow() {
    // With no password window to show, the answer is no, the same as a refused password.
    if (!wiring_.passwordWindow) return false;
    const bool accepted = wiring_.passwordWindow();
    // Done whether the password was accepted or not, since the window may have changed the
    // protection either way.
    refreshControls();
    return accepted;
}

// --- Window events --------------------------------------------------------

void MainWindow::unload() {
    if (unloaded_) return;
    // Set before the signal goes out, so a slot that calls unload() again returns at once and
    // windowUnloaded is emitted a single time.
    unloaded_ = true;
    hide();
    emit windowUnloaded();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The title bar's Close is refused: the window is left through Exit.
    event->ignore();
    showHelp(kCloseRefused);
}

void MainWindow::firstActivation() {
    if (unloaded_) return;
    // Despite the method's name this runs at each activation and after each showing, so the
    // presenter may get it twice in a row. The starting focus below is placed just once.
    presenter_->activated();
    refreshControls();
    if (!startFocusPlaced_) {
        // The focus starts in the list, never on a command button: a Space
        // or an Enter at start-up must not run or open anything unasked.
        startFocusPlaced_ = true;
        // The list may be set to take no focus; the attempt is then skipped, and it is not made
        // again later.
        if (list_->focusPolicy() != Qt::NoFocus) list_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager a window is never activated: showing it counts
    // as its first activation then.
    QTimer::singleShot(0, this, &MainWindow::firstActivation);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        firstActivation();
    } else if (event->type() == QEvent::WindowStateChange) {
        const bool minimised = windowState() & Qt::WindowMinimized;
        // True just for a change from minimised to shown that restoreWindow did not make, as that
        // clears the flag beforehand.
        if (wasMinimised_ && !minimised) {
            // Restored from the task bar: the size restriction may minimise it
            // again and ask for the password, once this event is over.
            QTimer::singleShot(0, this, [this] {
                // The window may have been minimised again before the timer fires, and protection
                // must not be told of a restore that no longer holds.
                if (!(windowState() & Qt::WindowMinimized)) {
                    presenter_->protection().windowRestored();
                    refreshControls();
                }
            });
        }
        // Updated after the test above, which needs the earlier value. This also notes a minimise
        // made by the user, which does not pass through minimiseWindow.
        wasMinimised_ = minimised;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    // Ctrl+F4 asks for the password while the window itself has the focus.
    QWidget* focus = focusWidget();
    // Key releases a child ignores come up to the window, hence the focus test. The modifiers must
    // be exactly Ctrl: with Shift held too, or with Ctrl let go before F4, nothing happens.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier &&
        (focus == nullptr || focus == this || focus == surface_)) {
        perform(MenuCommand::EnterPassword);
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == nameEdit_) {
        // Cancels before the box is hidden, and returns true so that the key goes no further.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            presenter_->names().cancel();
            endNameEdit();
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            presenter_->names().commit();
            endNameEdit();
            return true;
        }
        // Unlike endNameEdit, this does not give the focus to the list, since the user has just
        // moved it elsewhere. The event still goes on to the box, which needs it for its own
        // cursor.
        if (type == QEvent::FocusOut && nameEdit_->isVisible()) {
            presenter_->names().focusLost();
            nameEdit_->hide();
            list_->showSelection(wiring_.state.selectedPosition);
        }
        // Other events of the box are delivered normally and skip the help lookup below.
        return false;
    }
    if (watched == errorLine_ && type == QEvent::MouseButtonDblClick) {
        // The presenter decides what the line shows next; its answer is used as it stands, without
        // errorLineTextFor.
        setErrorLineText(presenter_->errorLineDoubleClicked());
        return true;
    }
    if (watched == statusLine_) {
        // Opens on the press of the right button. Other events of the status line fall through to
        // the help lookup, so it still shows its help text.
        if (type == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            showStatusPopup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        // Does the same as the pop-up's view item; without a viewer the double-click is handled as
        // an ordinary event.
        if (type == QEvent::MouseButtonDblClick && wiring_.viewEventQueue) {
            wiring_.viewEventQueue();
            return true;
        }
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::FocusIn) {
        const auto help = helpTargets_.find(watched);
        // Pointer events show the text for any registered widget, but gaining the focus does so
        // just for targets that helpShownOnFocus accepts.
        if (help != helpTargets_.end() &&
            (type != QEvent::FocusIn || helpShownOnFocus(help->second))) {
            setHelpText(fromUtf8(helpTextFor(help->second)));
        }
    }
    // Help texts are a side effect: the event still reaches the widget unless the base class stops
    // it.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelvaret
