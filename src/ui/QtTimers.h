#pragma once

#include <QObject>
#include <functional>
#include <map>

#include "platform/Timers.h"

class QTimer;

namespace zelvaret {

// Single-shot precise QTimers behind the Timers interface. A timer is gone
// before its callback runs, so the callback may start and cancel any timer,
// and a tick that re-arms itself keeps arriving inside nested event loops.
// The thread that makes them asks the kernel for the least timer slack, so
// that its waits end as close to their time as the kernel can manage.
class QtTimers : public QObject, public Timers {
    Q_OBJECT
  public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;

    TimerId startTimer(int milliseconds, std::function<void()> callback) override;
    void cancelTimer(TimerId id) override;

    // Asks for the least timer slack (1 ns instead of the usual 50 us) for
    // the calling thread; false where the kernel refuses. No privileges needed.
    static bool askForLeastTimerSlack();

    // Timers started and neither fired nor cancelled.
    int activeCount() const { return static_cast<int>(timers_.size()); }

  private:
    struct Entry {
        QTimer* timer = nullptr;
        std::function<void()> callback;
    };
    void fire(TimerId id);

    TimerId nextId_ = 1;
    std::map<TimerId, Entry> timers_;
};

}  // namespace zelvaret
