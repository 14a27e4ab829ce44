#include "ui/ExitSignalWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <string>

#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP};
// The pipe's write end, for the signal handler (which may touch nothing else).
volatile sig_atomic_t gWriteFd = -1;

void onSignal(int signalNumber) {
    int savedErrno = errno;
    unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a pending wake-up: losing this byte is harmless.
    // (A signal handler may make async-signal-safe calls only: the raw write.)
    (void)!::write(gWriteFd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

ExitSignalWatcher::ExitSignalWatcher(std::function<void(int)> action, QObject* parent)
    : QObject(parent), action_(std::move(action)) {}

ExitSignalWatcher::~ExitSignalWatcher() {
    if (writeFd_ < 0) return;
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    for (int signalNumber : kWatchedSignals) ::sigaction(signalNumber, &defaults, nullptr);
    gWriteFd = -1;
    ::close(readFd_);
    ::close(writeFd_);
}

Status ExitSignalWatcher::install() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return systemError(errno, "pipe2", "");
    readFd_ = fds[0];
    writeFd_ = fds[1];
    gWriteFd = writeFd_;

    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignalWatcher::readSignals);

    struct sigaction handler {};
    handler.sa_handler = onSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    for (int signalNumber : kWatchedSignals) {
        if (::sigaction(signalNumber, &handler, nullptr) != 0)
            return systemError(errno, "sigaction", "");
    }
    return Status::success();
}

void ExitSignalWatcher::readSignals() {
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(readFd_, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (action_) action_(bytes[i]);
        }
    }
}

}  // namespace zelvaret
