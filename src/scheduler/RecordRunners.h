#pragma once

namespace zelvaret {

// The runners a due record is handed to. Each takes no arguments: it reads the
// row to carry out from AppState::runRow, which the caller sets first, and
// returns when its work is done. Runners keep processing events while they wait
// (through waitSeconds or the host's modal boxes), so the tick keeps arriving.
//
// An Alarm has no runner here: the due check sets AppState::alarmRow and calls
// Host::showAlarm(row), which opens the window without waiting for it.
class RecordRunners {
  public:
    virtual ~RecordRunners() = default;
    virtual void runEvent() = 0;
    virtual void runTask() = 0;
    virtual void runMulti() = 0;
};

// The termination queue as the tick sees it: one service pass, called on every
// tick while AppState::queueActive is on, also on ticks that arrive inside a
// run or under an open message box. A pass must not start a due check.
class QueueService {
  public:
    virtual ~QueueService() = default;
    virtual void serviceQueue() = 0;
};

}  // namespace zelvaret
