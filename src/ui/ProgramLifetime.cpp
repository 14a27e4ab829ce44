/*
 * Ends the event loop once no window of the program is left. An event filter on the whole
 * application sees windows close or hide, and the main window signals when it is unloaded; both
 * lead to one queued check, which exits the loop when anyWindowLoaded() finds nothing. ending_ is
 * set before each exit, so later checks do nothing.
 */
#include "ui/ProgramLifetime.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zelvaret {

bool anyWindowLoaded(const MainWindow* mainWindow) {
    if (mainWindow && !mainWindow->unloaded()) return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        // The main window was settled above by unloaded(), so one that is unloaded but still
        // visible does not count here.
        if (window == mainWindow || !window->isVisible()) continue;
        Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        return true;
    }
    return false;
}

ProgramLifetime::ProgramLifetime(MainWindow* mainWindow, QObject* parent)
    : QObject(parent), mainWindow_(mainWindow) {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    if (mainWindow) {
        connect(mainWindow, &MainWindow::windowUnloaded, this, &ProgramLifetime::scheduleCheck);
    }
}

LoopEnd ProgramLifetime::run() {
    if (ending_) return LoopEnd::LastWindowClosed;  // the session ended during start-up
    scheduleCheck();  // a main window closed before the loop runs ends it at once
    QApplication::exec();
    return LoopEnd::LastWindowClosed;
}

void ProgramLifetime::endSession() {
    ending_ = true;
    // exit() has no effect while no loop is running, which is why run() tests ending_ before it
    // starts one.
    QCoreApplication::exit(0);
}

bool ProgramLifetime::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if ((type == QEvent::Close || type == QEvent::Hide) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        scheduleCheck();
    }
    return false;
}

void ProgramLifetime::scheduleCheck() {
    // Closing one window can bring both a Close and a Hide event; the flag folds them into a
    // single check.
    if (checkPending_) return;
    checkPending_ = true;
    // After the event that closed a window has been handled completely.
    QTimer::singleShot(0, this, &ProgramLifetime::checkWindows);
}

void ProgramLifetime::checkWindows() {
    checkPending_ = false;
    if (ending_) return;
    if (!anyWindowLoaded(mainWindow_)) {
        ending_ = true;
        QCoreApplication::exit(0);
    }
}

}  // namespace zelvaret
