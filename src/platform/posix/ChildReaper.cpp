#include "platform/posix/ChildReaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace zelvaret {

ChildReaper::ChildReaper() {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return;
    try {
        thread_ = std::thread([this] { run(); });
        std::lock_guard<std::mutex> lock(mutex_);
        watching_ = true;
    } catch (const std::system_error&) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

ChildReaper::~ChildReaper() {
    if (thread_.joinable()) {
        stopping_ = true;
        wake();
        thread_.join();
    }
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool ChildReaper::adopt(PidFd& child) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!watching_) return false;
        incoming_.push_back(std::move(child));
    }
    wake();
    return true;
}

void ChildReaper::wake() {
    std::uint64_t one = 1;
    while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void ChildReaper::run() {
    std::vector<PidFd> watched;
    std::vector<pollfd> polled;
    while (!stopping_) {
        polled.assign(1, pollfd{wakeFd_, POLLIN, 0});
        for (const PidFd& child : watched) polled.push_back(pollfd{child.get(), POLLIN, 0});
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            // Out of memory for the poll set, say: try again in a moment
            // rather than leave the children unwatched.
            if (errno != EINTR) ::usleep(100 * 1000);
            continue;
        }
        if (polled[0].revents != 0) {
            std::uint64_t count = 0;
            while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
            }
            std::lock_guard<std::mutex> lock(mutex_);
            for (PidFd& child : incoming_) watched.push_back(std::move(child));
            incoming_.clear();
        }
        // Walk backwards so that erasing keeps the poll entries in step.
        for (std::size_t i = polled.size() - 1; i >= 1; --i) {
            if (polled[i].revents == 0) continue;
            // A readable pidfd has ended; reap it. One that is not our child
            // (nothing to reap) is dropped as well, so it never spins.
            collectChildEnd(watched[i - 1], false);
            watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
}

}  // namespace zelvaret
