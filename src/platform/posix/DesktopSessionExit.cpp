/*
 * Ends the desktop session or powers the machine down with blocking D-Bus calls. exit() picks the
 * route: log off tries the session bus first and then logind on the system bus, while reboot and
 * power off use the system bus alone and ask for permission before acting. Each route opens its
 * own short-lived Bus, and a connection that could not be set up is a null bus that makes the
 * helpers fail quietly. A true result means that a call was accepted, not that the session has
 * already ended.
 */
#include "platform/posix/DesktopSessionExit.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>

namespace zelvaret {
namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// A bus connection to one address, closed when it goes.
class Bus {
  public:
    explicit Bus(const std::string& address) {
        // An empty address or a failed sd_bus_new leaves bus_ null, which is how the helpers
        // recognise a bus that is not there.
        if (address.empty() || sd_bus_new(&bus_) < 0) return;
        bool ready = sd_bus_set_address(bus_, address.c_str()) >= 0 &&
                     sd_bus_set_bus_client(bus_, 1) >= 0 && sd_bus_start(bus_) >= 0;
        // A half-configured connection is released and reset to null, so get() is non-null only
        // after a successful start and the destructor does not release it twice.
        if (!ready) {
            sd_bus_flush_close_unref(bus_);
            bus_ = nullptr;
        }
    }
    ~Bus() {
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    // Two copies would each release the same connection.
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    sd_bus* get() const { return bus_; }

  private:
    sd_bus* bus_ = nullptr;
};

// Calls a method; true when it returned without an error reply.
template <typename... Args>
bool call(const Bus& bus, const char* destination, const char* path, const char* interface,
          const char* member, const char* types, Args... args) {
    if (!bus.get()) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int result = sd_bus_call_method(bus.get(), destination, path, interface, member, &error, &reply,
                                    types, args...);
    // Both clean-up calls accept an unset error and a null reply, so success and failure share one
    // path.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return result >= 0;
}

// The string a Can* method answers, empty on any failure.
std::string askString(const Bus& bus, const char* member) {
    if (!bus.get()) return {};
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string answer;
    if (sd_bus_call_method(bus.get(), kLogind, kLogindPath, kLogindManager, member, &error, &reply,
                           "") >= 0) {
        const char* text = nullptr;
        // The text belongs to the reply message and must be copied before the reply is released
        // below.
        if (sd_bus_message_read(reply, "s", &text) >= 0 && text) answer = text;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return answer;
}

// Sends the log off request in the form the given desktop understands. A desktop without a case
// here gives false, so the caller moves on to the next one.
bool logOffThrough(const Bus& bus, Desktop desktop) {
    switch (desktop) {
        case Desktop::Gnome:
            // Mode 1: no confirmation dialog; programs are still asked.
            return call(bus, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                        "org.gnome.SessionManager", "Logout", "u", 1u);
        case Desktop::Kde:
            return call(bus, "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", "");
        case Desktop::Xfce:
            // No dialog; let programs save.
            return call(bus, "org.xfce.SessionManager", "/org/xfce/SessionManager",
                        "org.xfce.Session.Manager", "Logout", "bb", 0, 1);
    }
    return false;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

BusAddresses BusAddresses::fromEnvironment() {
    BusAddresses buses;
    buses.system = environmentValue("DBUS_SYSTEM_BUS_ADDRESS");
    if (buses.system.empty()) buses.system = "unix:path=/run/dbus/system_bus_socket";
    buses.session = environmentValue("DBUS_SESSION_BUS_ADDRESS");
    // The fallback socket is used only if it exists at this moment; otherwise the address stays
    // empty and Bus does not try to connect.
    if (buses.session.empty()) {
        std::string runtime = environmentValue("XDG_RUNTIME_DIR");
        struct stat info {};
        if (!runtime.empty() && ::stat((runtime + "/bus").c_str(), &info) == 0) {
            buses.session = "unix:path=" + runtime + "/bus";
        }
    }
    return buses;
}

bool DesktopSessionExit::exit(SessionExit how) {
    switch (how) {
        case SessionExit::LogOff:
            return logOff();
        case SessionExit::Reboot:
            return powerOff("CanReboot", "Reboot");
        // Shares the power off route with the case below.
        case SessionExit::ShutDown:
        case SessionExit::PowerOff:
            return powerOff("CanPowerOff", "PowerOff");
    }
    return false;
}

bool DesktopSessionExit::powerOff(const char* can, const char* act) {
    Bus bus(buses_.system);
    std::string answer = askString(bus, can);
    // An empty answer, from a missing bus or a failed query, refuses just as "no" does.
    // "challenge" may pass because the call below sets the interactive flag, which lets polkit ask
    // the user.
    if (answer != "yes" && answer != "challenge") return false;
    return call(bus, kLogind, kLogindPath, kLogindManager, act, "b", 1);
}

// Stops at the first desktop whose session manager accepts, so a second one is not asked to log
// off as well. TerminateSession comes last because it ends the session without giving programs the
// session manager's chance to save.
bool DesktopSessionExit::logOff() {
    {
        // The inner block closes the session bus connection before the system bus is opened.
        Bus session(buses_.session);
        if (session.get()) {
            for (Desktop desktop : desktops_) {
                if (logOffThrough(session, desktop)) return true;
            }
        }
    }
    Bus system(buses_.system);
    std::string id = sessionId_.empty() ? std::string("auto") : sessionId_;
    return call(system, kLogind, kLogindPath, kLogindManager, "TerminateSession", "s", id.c_str());
}

}  // namespace zelvaret
