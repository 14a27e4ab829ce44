#pragma once

#include <QObject>
#include <functional>

#include "platform/Error.h"

class QSocketNotifier;

namespace zelvaret {

// Turns SIGTERM and SIGHUP (the desktop session ending, a "kill") into a call
// on the event loop's thread. The signal handler only writes the signal's
// number into a pipe; a socket notifier reads it there and calls the action.
// One watcher per process.
class ExitSignalWatcher : public QObject {
    Q_OBJECT
  public:
    explicit ExitSignalWatcher(std::function<void(int signalNumber)> action,
                               QObject* parent = nullptr);
    ~ExitSignalWatcher() override;

    // Creates the pipe and installs the handlers. Until then (or when this
    // fails) the signals keep their default action, which ends the process
    // without writing anything.
    Status install();

  private:
    void readSignals();

    std::function<void(int)> action_;
    int readFd_ = -1;
    int writeFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zelvaret
