/*
 * Runs a private dbus-daemon and python3-dbusmock services as child processes, and talks to them
 * through short-lived sd-bus connections. The constructor writes a configuration, spawns the
 * daemon and polls until it can be reached; each mock is then spawned and polled until it owns its
 * bus name. Every mock writes the calls it receives to a log file named after its bus name, and
 * calls reads that file back. All children are recorded in the order they started, which the
 * destructor relies on to end them in reverse.
 */
#include "session/MockBus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <sstream>

// Handed to each child, so the daemon and the mocks inherit the bus addresses that the object has
// put into this process's environment.
extern char** environ;

namespace zelvaret::testing {
namespace {

// @SOCKET@ is replaced by the real path before the file is written. The own rule is needed because
// a bus refuses names by default, and the mocks must claim names such as org.freedesktop.login1.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Starts a program and returns its pid, or 0 on failure, which is never a child's pid. The first
// argument must be a full path, as posix_spawn does not search PATH. The arguments are taken by
// value because argv needs writable pointers, which stay valid until the call returns.
pid_t spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Returns a connection the caller must release with sd_bus_flush_close_unref, or null. Being
// marked as a bus client makes sd-bus send the Hello message that a daemon expects before anything
// else.
sd_bus* connect(const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_start(bus) < 0) {
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    return bus;
}

}  // namespace

MockBus::MockBus() {
    std::string socket = dir_.path("bus");
    std::string config = kBusConfig;
    // 8 is the length of "@SOCKET@". The path put in its place is the same one address_ is built
    // from.
    config.replace(config.find("@SOCKET@"), 8, socket);
    writeFile(dir_.path("bus.conf"), config);
    // With --nofork the daemon stays the process that was spawned, so the recorded pid is the one
    // to kill and wait for.
    pid_t daemon = spawn({"/usr/bin/dbus-daemon", "--config-file=" + dir_.path("bus.conf"),
                          "--nofork", "--nopidfile"});
    if (daemon == 0) return;
    // Recorded before the wait, so a daemon that never becomes reachable is still ended by the
    // destructor.
    children_.push_back(daemon);
    ready_ = eventually([this] {
        sd_bus* bus = connect(address_);
        if (!bus) return false;
        sd_bus_flush_close_unref(bus);
        return true;
    });
}

// The body runs before the members are destroyed, so every child is gone by the time the
// environment is restored and the directory object goes away. SIGKILL cannot be ignored, so
// waitpid does not hang, and it leaves no zombie behind.
MockBus::~MockBus() {
    // Mock services first, the daemon (the first child) last.
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        ::kill(*child, SIGKILL);
        int status = 0;
        ::waitpid(*child, &status, 0);
    }
}

std::string MockBus::logOf(const std::string& busName) const {
    return dir_.path(busName + ".log");
}

bool MockBus::startMock(const std::string& busName, std::vector<std::string> arguments) {
    if (!ready_) return false;
    std::vector<std::string> command = {"/usr/bin/python3", "-m", "dbusmock", "-l", logOf(busName)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_t mock = spawn(command);
    if (mock == 0) return false;
    children_.push_back(mock);
    // A spawned process is not yet a service: Python must load and claim the name first, and a
    // call sent before that would fail.
    return eventually([&] { return nameHasOwner(busName); });
}

bool MockBus::startLogind(const std::string& parameters) {
    // --system makes the mock connect to the system bus address, which in the inherited
    // environment is the private daemon.
    return startMock("org.freedesktop.login1", {"--system", "-t", "logind", "-p", parameters});
}

bool MockBus::startService(const std::string& busName, const std::string& path,
                           const std::string& interface) {
    return startMock(busName, {"--session", busName, path, interface});
}

bool MockBus::addMethod(const std::string& busName, const std::string& path,
                        const std::string& interface, const std::string& name,
                        const std::string& inSignature, const std::string& code) {
    sd_bus* bus = connect(address_);
    if (!bus) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // The five strings are interface, method name, input signature, output signature and code. The
    // call waits for the reply, so the method is in place on return, and an error reply gives a
    // negative result.
    int result = sd_bus_call_method(bus, busName.c_str(), path.c_str(), "org.freedesktop.DBus.Mock",
                                    "AddMethod", &error, nullptr, "sssss", interface.c_str(),
                                    name.c_str(), inSignature.c_str(), "", code.c_str());
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return result >= 0;
}

bool MockBus::nameHasOwner(const std::string& busName) const {
    sd_bus* bus = connect(address_);
    if (!bus) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // An int and not a bool, because sd-bus stores a D-Bus boolean as an int. It stays 0, meaning
    // no owner, if the call fails.
    int owned = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           busName.c_str()) >= 0) {
        sd_bus_message_read(reply, "b", &owned);
    }
    sd_bus_error_free(&error);
    // After a failed call the reply is still null, which sd_bus_message_unref accepts.
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return owned != 0;
}

// Reads the whole log afresh each time and does not clear it, so a second look also returns the
// earlier calls.
std::vector<std::string> MockBus::calls(const std::string& busName) const {
    std::vector<std::string> calls;
    std::istringstream log(readFile(logOf(busName)));
    std::string line;
    while (std::getline(log, line)) {
        // "1797732154.637 PowerOff True": drop the time stamp.
        // A method that raised adds a "Member raised: ..." line of its own.
        std::size_t space = line.find(' ');
        if (space == std::string::npos || line.find(" raised: ") != std::string::npos) continue;
        calls.push_back(line.substr(space + 1));
    }
    return calls;
}

}  // namespace zelvaret::testing
