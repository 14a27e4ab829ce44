#pragma once

#include <functional>

#include "platform/Timers.h"

namespace zelvaret {

// A window's repeating timer over the program's Timers (Qt's in the program,
// virtual time in the tests). Each timeout arms the next one before the
// handler runs, so the timer keeps firing while its handler waits.
class WindowTimer {
  public:
    WindowTimer(Timers& timers, int intervalMilliseconds, std::function<void()> handler)
        : timers_(timers), interval_(intervalMilliseconds), handler_(std::move(handler)) {}
    ~WindowTimer() { stop(); }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    void start() {
        stop();
        arm();
    }
    void stop() {
        if (id_ != 0) timers_.cancelTimer(id_);
        id_ = 0;
    }
    bool isActive() const { return id_ != 0; }
    int interval() const { return interval_; }

  private:
    void arm() {
        id_ = timers_.startTimer(interval_, [this] {
            arm();
            handler_();
        });
    }

    Timers& timers_;
    int interval_;
    std::function<void()> handler_;
    TimerId id_ = 0;
};

}  // namespace zelvaret
