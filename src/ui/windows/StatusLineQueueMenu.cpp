/*
 * Builds the status line's pop-up menu once, ties its two items to the queue commands, and settles
 * whether clearing is possible just before the menu shows, since nothing here listens for queue
 * changes.
 */
#include "ui/windows/StatusLineQueueMenu.h"

#include <QMenu>

#include "engine/QueueWindowPresenter.h"
#include "ui/windows/QueueWindow.h"

namespace zelvaret {

StatusLineQueueMenu::StatusLineQueueMenu(TerminationQueue& queue, Host& host, Timers& timers,
                                         QWidget* mainWindow)
    : QObject(mainWindow),
      queue_(queue),
      host_(host),
      timers_(timers),
      mainWindow_(mainWindow),
      menu_(new QMenu(mainWindow)) {
    menu_->setObjectName(QStringLiteral("queuePopup"));
    view_ =
        menu_->addAction(QStringLiteral("View Event Que"), this, &StatusLineQueueMenu::viewQueue);
    view_->setObjectName(QStringLiteral("viewQueueAction"));
    clear_ =
        menu_->addAction(QStringLiteral("Clear Event Que"), this, &StatusLineQueueMenu::clearQueue);
    clear_->setObjectName(QStringLiteral("clearQueueAction"));
}

StatusLineQueueMenu::~StatusLineQueueMenu() {
    // Without a main window the menu has no parent to go with.
    if (mainWindow_ == nullptr) delete menu_;
}

void StatusLineQueueMenu::prepare() {
    // The count is read at this moment, so a queue that fills or empties while the menu is open
    // leaves the item as it was.
    clear_->setEnabled(queue_.countInUse() != 0);
}

void StatusLineQueueMenu::popUp(const QPoint& globalPosition) {
    prepare();
    // popup() returns at once; a chosen item runs its slot later, through the connection made in
    // the constructor.
    menu_->popup(globalPosition);
}

void StatusLineQueueMenu::viewQueue() {
    QueueWindow window(queue_, host_, timers_, mainWindow_);
    window.exec();
}

void StatusLineQueueMenu::clearQueue() {
    clearEventQueue(queue_, host_);
}

}  // namespace zelvaret
