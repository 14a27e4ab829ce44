#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <string_view>

#include "ui/presenters/ErrorLine.h"  // kErrorLineSuffix (header only)

class QLabel;

namespace zelvaret {

// The main window, frmEvent. For now it shows the current data file's name,
// the status line (Label3), the help box (Label2) and the red error line
// (Label4); the event list, menus and toolbar are not part of it yet.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The file name box shows a space followed by the name.
    void setFileName(std::string_view name);
    void setStatusLine(std::string_view text);
    // Shows the text followed by the standing suffix; an empty text clears it.
    void showErrorLine(std::string_view text);
    // Hides or shows the help box and the error line (the "StopHelp" setting).
    void setHelpVisible(bool visible);

    QString fileNameText() const;
    QString statusLineText() const;
    QString errorLineText() const;

    // Called after the user double-clicked the error line away.
    void setErrorLineClearedHandler(std::function<void()> handler) {
        errorLineCleared_ = std::move(handler);
    }
    // True once the window has been closed (unloaded).
    bool unloaded() const { return unloaded_; }

  signals:
    void windowUnloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* fileNameBox_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLabel* helpBox_ = nullptr;
    QLabel* errorLine_ = nullptr;
    std::function<void()> errorLineCleared_;
    bool unloaded_ = false;
};

}  // namespace zelvaret
