#pragma once

#include <QObject>
#include <QPointer>

#include "core/Startup.h"
#include "ui/MainWindow.h"

namespace zelvaret {

// Decides when the program's event loop ends. The process lives while the
// main window is loaded (shown or hidden) or any other window of the program
// is visible; Qt's own rule (quit when the last visible window closes) is
// switched off, since it would end the program when a message box closes
// while the main window is hidden, or before the main window is shown.
class ProgramLifetime : public QObject {
    Q_OBJECT
  public:
    explicit ProgramLifetime(MainWindow* mainWindow, QObject* parent = nullptr);

    // Runs the event loop until the last window has gone or endSession().
    LoopEnd run();
    // The desktop session ends (SIGTERM, SIGHUP): ends the loop as if the
    // last window had closed, so the final writes run.
    void endSession();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void scheduleCheck();
    void checkWindows();

    QPointer<MainWindow> mainWindow_;
    bool checkPending_ = false;
    bool ending_ = false;
};

// True when a window of the program is still open: the main window when it
// has not been unloaded, or any other visible top-level window.
bool anyWindowLoaded(const MainWindow* mainWindow);

}  // namespace zelvaret
