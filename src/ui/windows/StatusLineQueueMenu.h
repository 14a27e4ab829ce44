#pragma once

#include <QObject>
#include <QPoint>

#include "core/Host.h"
#include "engine/TerminationQueue.h"
#include "platform/Timers.h"

class QAction;
class QMenu;
class QWidget;

namespace zelvaret {

// The main window's status line commands for the termination queue: the
// pop-up menu with "View Event Que" and "Clear Event Que", and the
// double click that opens the Event Termination Que window. The main window
// forwards its right button and double click on the status line here.
class StatusLineQueueMenu : public QObject {
    Q_OBJECT
  public:
    StatusLineQueueMenu(TerminationQueue& queue, Host& host, Timers& timers, QWidget* mainWindow);
    ~StatusLineQueueMenu() override;

    // Right mouse button on the status line: "Clear Event Que" is enabled only
    // while entries are in use; then the menu pops up at the point.
    void popUp(const QPoint& globalPosition);
    // Enables the items as popUp does, without showing the menu.
    void prepare();
    // "View Event Que" and the double click: the queue window, modally.
    void viewQueue();
    // "Clear Event Que": asks, then drops every entry.
    void clearQueue();

    QMenu* menu() const { return menu_; }
    QAction* viewAction() const { return view_; }
    QAction* clearAction() const { return clear_; }

  private:
    TerminationQueue& queue_;
    Host& host_;
    Timers& timers_;
    QWidget* mainWindow_;
    QMenu* menu_ = nullptr;
    QAction* view_ = nullptr;
    QAction* clear_ = nullptr;
};

}  // namespace zelvaret
