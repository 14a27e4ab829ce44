#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "posix/PosixTestSupport.h"

namespace zelvaret::testing {

// A dbus-daemon of our own, with mock services from python3-dbusmock on it.
// Both bus addresses of this process's environment point at it for the
// object's life, before any service or code under test starts, so nothing
// can reach the machine's real system or session bus.
class MockBus {
  public:
    MockBus();
    ~MockBus();
    MockBus(const MockBus&) = delete;
    MockBus& operator=(const MockBus&) = delete;

    // True once the daemon accepts connections.
    bool ready() const { return ready_; }
    const std::string& address() const { return address_; }

    // logind's template, with template parameters as JSON ("{}" for none).
    bool startLogind(const std::string& parameters = "{}");
    // A bare mock object that owns busName; methods come from addMethod.
    bool startService(const std::string& busName, const std::string& path,
                      const std::string& interface);
    // Adds (or replaces) a method of a mock object; code is Python, as
    // dbusmock runs it ("" returns nothing, "raise ..." refuses).
    bool addMethod(const std::string& busName, const std::string& path,
                   const std::string& interface, const std::string& name,
                   const std::string& inSignature, const std::string& code);

    // The calls a mock service received, "Member args" each, in order.
    std::vector<std::string> calls(const std::string& busName) const;

  private:
    bool startMock(const std::string& busName, std::vector<std::string> arguments);
    bool nameHasOwner(const std::string& busName) const;
    std::string logOf(const std::string& busName) const;

    TempDir dir_;
    std::string address_ = "unix:path=" + dir_.path("bus");
    // Set before the daemon or any mock starts; restored last.
    ScopedEnv systemBus_{"DBUS_SYSTEM_BUS_ADDRESS", address_};
    ScopedEnv sessionBus_{"DBUS_SESSION_BUS_ADDRESS", address_};
    bool ready_ = false;
    std::vector<pid_t> children_;
};

}  // namespace zelvaret::testing
