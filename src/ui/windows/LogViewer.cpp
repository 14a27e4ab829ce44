/*
 * Shows the activity log in a modal dialog and lets the user print or erase it. viewLog() checks
 * that a log exists and then builds the dialog, whose constructor places the widgets and reads the
 * file once through load(). The log is held twice: text_ keeps it whole, with its CR LF line ends,
 * for printing, while the text box holds a display copy. Clearing empties both, so the window and
 * a later printout agree.
 */
#include "ui/windows/LogViewer.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QResizeEvent>

#include "ui/presenters/DisplayPrefix.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// The outer size of the window in twips (1/1440 inch); the constructor turns it into a client
// size.
constexpr int kWindowWidth = 5430;
constexpr int kWindowHeight = 4590;
constexpr int kOffsetFromCentre = 100;  // twips right and down
constexpr int kMargin = 2;              // pixels around the text box

// The title of the boxes that have none of their own.
constexpr std::string_view kBoxTitle = "Zelvaret";

}  // namespace

// The log and the message boxes are kept by reference, so both must outlive the dialog.
LogViewer::LogViewer(const AppState& state, const ActivityLog& log, MessageBoxes& boxes,
                     QWidget* parent, PrinterSetup printerSetup)
    : QDialog(parent),
      log_(log),
      files_(state.appDir),
      boxes_(boxes),
      printerSetup_(std::move(printerSetup)) {
    setWindowFrame(*this, WindowFrame::ResizableDialog);
    setObjectName(QStringLiteral("logViewer"));
    setWindowTitle(QStringLiteral("Event Log"));
    setBackground(*this, kWindowGrey);
    setSizeGripEnabled(true);
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Print Log"), this, &LogViewer::printLog);
    file->addAction(QStringLiteral("&Clear Log"), this, &LogViewer::clearLog);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::reject);

    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName(QStringLiteral("logText"));
    textBox_->setAccessibleName(QStringLiteral("Event Log"));
    textBox_->setFont(sansFont(8.25, false));
    textBox_->setReadOnly(true);
    textBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keys never reach the text: it is scrolled with the scroll bars and the mouse.
    textBox_->installEventFilter(this);
    // Keeps the text box from opening its standard context menu.
    textBox_->setContextMenuPolicy(Qt::NoContextMenu);

    // The size is set before centring, because the centred position depends on it; the offset is
    // then added to that position.
    resize(clientSizeForWindowTwips(kWindowWidth, kWindowHeight));
    zelvaret::centreOnScreen(*this);
    move(pos() + QPoint(twips(kOffsetFromCentre), twips(kOffsetFromCentre)));
    // Comes last because it fills the text box created above.
    load();
}

// The wait cursor is taken off on both paths before a box or the dialog opens; otherwise it would
// stay over the whole application while the user reads.
void LogViewer::viewLog(const AppState& state, const ActivityLog& log, MessageBoxes& boxes,
                        QWidget* mainWindow) {
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!LogFiles(state.appDir).logExists()) {
        QApplication::restoreOverrideCursor();
        boxes.notify(mainWindow, kBoxTitle, kLogMissingMessage, MessageBoxes::Icon::None);
        return;
    }
    {
        // The constructor does the loading, so the wait cursor covers it.
        LogViewer viewer(state, log, boxes, mainWindow);
        QApplication::restoreOverrideCursor();
        viewer.exec();
    }
}

// Messages go to the parent window, because this dialog is not on screen yet while its constructor
// runs.
void LogViewer::load() {
    const ViewerLoad loaded = files_.loadForViewer();
    if (loaded.rotated) {
        boxes_.notify(parentWidget(), kPurgeTitle, kPurgeText, MessageBoxes::Icon::Exclamation);
    }
    text_ = fromUtf8(loaded.text);
    // The box shows the start of each over-long line; printing takes the whole text.
    textBox_->setPlainText(fromUtf8(withLinePrefixes(loaded.text))
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (loaded.failure) {
        boxes_.notify(parentWidget(), kBoxTitle, *loaded.failure, MessageBoxes::Icon::None);
    }
}

QString LogViewer::text() const {
    return text_;
}

// With a client area of 400 by 300 and a menu bar 22 high, the text box starts at (2, 24) and
// measures 396 by 274.
void LogViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int top = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), top);
    textBox_->setGeometry(kMargin, top + kMargin, width() - 2 * kMargin,
                          height() - top - 2 * kMargin);
}

bool LogViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textBox_) {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                // True stops the event here, so neither keys nor input-method text get to the text
                // box.
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LogViewer::printLog() {
    if (!boxes_.askYesNo(this, kPrintTitle, kPrintQuestion)) return;
    QPrinter printer(QPrinter::HighResolution);
    // An empty std::function throws when called, hence the test.
    if (printerSetup_) printerSetup_(printer);
    // Each step that fails is passed over; a printer that cannot start a
    // document prints nothing.
    print(printer);
}

void LogViewer::print(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRect page = painter.viewport();
    int y = page.top();

    auto printLine = [&](const QString& line) {
        // Measured for the printer, not the screen, and anew for each line, since the font changes
        // between calls.
        const QFontMetrics metrics(painter.font(), &printer);
        // An empty line is measured as a space so that it still takes up the height of one line.
        QRect box =
            metrics.boundingRect(QRect(page.left(), 0, page.width(), page.height()),
                                 Qt::TextWordWrap, line.isEmpty() ? QStringLiteral(" ") : line);
        // With the page bottom at 999, a 40-high line at y 980 would reach 1020 and goes to a new
        // page. The second test stops a line taller than the page from leaving an empty page
        // before it.
        if (y + box.height() > page.bottom() && y > page.top()) {
            printer.newPage();
            y = page.top();
        }
        painter.drawText(QRect(page.left(), y, page.width(), box.height()), Qt::TextWordWrap, line);
        y += box.height();
    };

    // Each font is set before the lines that use it, as printLine reads the painter's current
    // font.
    painter.setFont(sansFont(12, true, true));
    printLine(fromUtf8(kProductName) + QStringLiteral(" Log File"));
    painter.setFont(sansFont(10, true, false));
    printLine(QStringLiteral("Printed ") + fromUtf8(log_.shortDate()) + QStringLiteral(" at ") +
              fromUtf8(log_.systemTime()));
    painter.setFont(sansFont(10, false, false));
    for (const QString& line : text_.split(QStringLiteral("\r\n"))) printLine(line);
    painter.end();
}

void LogViewer::clearLog() {
    if (!files_.logExists()) {
        boxes_.notify(this, kBoxTitle, kLogMissingMessage, MessageBoxes::Icon::None);
        return;
    }
    if (!boxes_.askYesNo(this, kEraseTitle, kEraseQuestion)) return;
    // The shown text is dropped only after the file has been cleared, so a refusal or a failure
    // leaves the view as it was.
    const Status cleared = files_.clear();
    if (!cleared) {
        boxes_.notify(this, kBoxTitle, cleared.error().description, MessageBoxes::Icon::None);
        return;
    }
    text_.clear();
    textBox_->clear();
}

}  // namespace zelvaret
