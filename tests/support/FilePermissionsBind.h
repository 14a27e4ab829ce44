#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zelvaret::testing {

// While it lives, file permissions bind this thread as they bind an ordinary
// user: the capabilities that let a privileged process (root in CI) read,
// write and search past permission bits are taken out of the thread's
// effective set, and put back when the guard goes. Children started
// meanwhile inherit the reduced set. Without those capabilities it changes
// nothing.
class FilePermissionsBind {
  public:
    FilePermissionsBind() {
        if (!read(saved_)) {
            ADD_FAILURE() << "capget failed";
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int capability : kOverrides) {
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        }
        if (!write(reduced)) {
            ADD_FAILURE() << "capset failed";
            return;
        }
        active_ = true;
    }
    FilePermissionsBind(const FilePermissionsBind&) = delete;
    FilePermissionsBind& operator=(const FilePermissionsBind&) = delete;
    ~FilePermissionsBind() {
        if (active_ && !write(saved_)) ADD_FAILURE() << "capset could not restore";
    }

  private:
    static constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

    static bool read(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

}  // namespace zelvaret::testing
