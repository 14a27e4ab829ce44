#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "core/AppState.h"
#include "log/ActivityLog.h"
#include "log/LogFiles.h"
#include "ui/windows/MessageBoxes.h"

class QPlainTextEdit;
class QPrinter;
class QMenuBar;

namespace zelvaret {

// The Event Log viewer: the whole activity log, read once when the
// window opens, in a text box that can be scrolled but not edited, with the
// menu "&File": "&Print Log", "&Clear Log" and "E&xit". Opening it rotates a
// log that has grown past 40000 bytes (LogFiles).
class LogViewer : public QDialog {
    Q_OBJECT
  public:
    // Prepares the printer that Print Log uses; by default nothing is changed,
    // so the document goes to the system's default printer.
    using PrinterSetup = std::function<void(QPrinter&)>;

    // Loads at once: the rotation (with its message), then the text.
    LogViewer(const AppState& state, const ActivityLog& log, MessageBoxes& boxes,
              QWidget* parent = nullptr, PrinterSetup printerSetup = {});

    // The main window's View Log command: "LogFile does not Exist." when there
    // is no log, else the viewer, shown modally and loaded afresh each time.
    static void viewLog(const AppState& state, const ActivityLog& log, MessageBoxes& boxes,
                        QWidget* mainWindow);

    // The menu commands.
    void printLog();
    void clearLog();

    // The viewer's text as shown (lines joined by CR LF, starting with one).
    QString text() const;
    QPlainTextEdit* textBox() const { return textBox_; }
    QMenuBar* menu() const { return menuBar_; }

    // The product name that heads the printed log.
    static constexpr std::string_view kProductName = "Zelvaret";

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load();
    void print(QPrinter& printer) const;

    const ActivityLog& log_;
    LogFiles files_;
    MessageBoxes& boxes_;
    PrinterSetup printerSetup_;
    QMenuBar* menuBar_ = nullptr;
    QPlainTextEdit* textBox_ = nullptr;
    QString text_;
};

}  // namespace zelvaret
