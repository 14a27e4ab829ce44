/*
 * Runs each callback once after its delay, using a map from an id to a QTimer and its callback. A
 * timeout leads to fire(), which removes the entry before it runs the callback. Ids count up from
 * 1, so cancelling one that has already fired finds no entry and does nothing.
 */
#include "ui/QtTimers.h"

#include <QTimer>
#include <sys/prctl.h>
#include <utility>

namespace zelvaret {

QtTimers::QtTimers(QObject* parent) : QObject(parent) {
    askForLeastTimerSlack();
}

bool QtTimers::askForLeastTimerSlack() {
    return ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
}

QtTimers::~QtTimers() {
    // A deleted child leaves its parent's list, so the QObject destructor does not delete these
    // timers again.
    for (auto& [id, entry] : timers_) delete entry.timer;
}

TimerId QtTimers::startTimer(int milliseconds, std::function<void()> callback) {
    TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id]() { fire(id); });
    timers_.emplace(id, Entry{timer, std::move(callback)});
    timer->start(milliseconds < 0 ? 0 : milliseconds);
    return id;
}

void QtTimers::cancelTimer(TimerId id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    found->second.timer->stop();
    found->second.timer->deleteLater();
    timers_.erase(found);
}

void QtTimers::fire(TimerId id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;  // cancelled after its timeout was queued
    // Moved out first, because erase() destroys the entry that holds it.
    std::function<void()> callback = std::move(found->second.callback);
    // Deleted later: this very call comes from the timer's signal.
    found->second.timer->deleteLater();
    timers_.erase(found);
    callback();
}

}  // namespace zelvaret
