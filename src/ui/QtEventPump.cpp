#include "ui/QtEventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zelvaret {

void QtEventPump::processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::waitForEvents(int maxMilliseconds) {
    // A fresh timer each time: its timeout is itself an event, so the wait
    // below ends at the latest when it fires. (A timer whose own slot is on
    // the stack would not fire again; this one has no slot.)
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    wakeUp.start(maxMilliseconds < 0 ? 0 : maxMilliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace zelvaret
