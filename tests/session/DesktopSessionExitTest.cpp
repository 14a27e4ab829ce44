/*
 * Checks how DesktopSessionExit ends a session, using real D-Bus messages to mock services on a
 * private bus. Each test starts the services it needs, asks for an exit, and compares both the
 * returned bool and the calls the services logged. Power off, shut down and reboot go to logind,
 * which is asked whether it can before it is told to. Logging off tries the desktop's session
 * manager first and logind afterwards. The last test takes the same route through PosixSystem,
 * which finds its buses and desktop in the environment.
 */
#include <gtest/gtest.h>

#include "platform/posix/DesktopSessionExit.h"
#include "platform/posix/PosixSystem.h"
#include "session/MockBus.h"

namespace zelvaret {
namespace {

using testing::MockBus;
using Calls = std::vector<std::string>;

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kGnome = "org.gnome.SessionManager";
constexpr const char* kKde = "org.kde.Shutdown";
constexpr const char* kXfce = "org.xfce.SessionManager";
// Python source that the mock runs as the method body; the exception reaches the caller as a D-Bus
// error reply, not as a missing method.
constexpr const char* kRefuse =
    "raise dbus.exceptions.DBusException('refused', "
    "name='org.freedesktop.DBus.Error.AccessDenied')";

class SessionExitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no exit is requested
        // unless the private bus is up.
        ASSERT_TRUE(bus.ready()) << "no private dbus-daemon";
        // The code under test reads these; make sure they name our bus only.
        ASSERT_EQ(BusAddresses::fromEnvironment().system, bus.address());
        ASSERT_EQ(BusAddresses::fromEnvironment().session, bus.address());
    }

    DesktopSessionExit exitThrough(std::vector<Desktop> desktops, std::string sessionId = "c7") {
        // One daemon plays both roles, so logind on the system side and the session managers on
        // the session side are all found at the same address.
        return DesktopSessionExit(BusAddresses{bus.address(), bus.address()}, std::move(desktops),
                                  std::move(sessionId));
    }

    // With kRefuse as code the service is present but turns the logout down, which is a different
    // case from a session manager that is not running.
    void startGnome(const std::string& code = "") {
        ASSERT_TRUE(bus.startService(kGnome, "/org/gnome/SessionManager", kGnome));
        ASSERT_TRUE(
            bus.addMethod(kGnome, "/org/gnome/SessionManager", kGnome, "Logout", "u", code));
    }

    MockBus bus;
};

TEST_F(SessionExitTest, PowersOffAndRebootsThroughLogindAfterAsking) {
    ASSERT_TRUE(bus.startLogind());
    DesktopSessionExit exit = exitThrough({Desktop::Gnome});
    EXPECT_TRUE(exit.exit(SessionExit::PowerOff));
    EXPECT_TRUE(exit.exit(SessionExit::ShutDown));
    EXPECT_TRUE(exit.exit(SessionExit::Reboot));
    // PowerOff and ShutDown lead to the same pair of calls, so the pair appears twice before the
    // reboot.
    EXPECT_EQ(bus.calls(kLogind), (Calls{"CanPowerOff", "PowerOff True", "CanPowerOff",
                                         "PowerOff True", "CanReboot", "Reboot True"}));
}

TEST_F(SessionExitTest, GoesAheadWhenLogindWouldAskForAuthorisation) {
    // "challenge" is logind's answer when the user would first have to authenticate. Unlike "no"
    // and "na" it does not end the attempt.
    ASSERT_TRUE(bus.startLogind(R"({"CanPowerOff": "challenge", "CanReboot": "challenge"})"));
    DesktopSessionExit exit = exitThrough({Desktop::Gnome});
    EXPECT_TRUE(exit.exit(SessionExit::PowerOff));
    EXPECT_TRUE(exit.exit(SessionExit::Reboot));
    EXPECT_EQ(bus.calls(kLogind),
              (Calls{"CanPowerOff", "PowerOff True", "CanReboot", "Reboot True"}));
}

TEST_F(SessionExitTest, RefusalsAreFalseAndNothingIsDone) {
    ASSERT_TRUE(bus.startLogind(R"({"CanPowerOff": "no", "CanReboot": "na"})"));
    DesktopSessionExit exit = exitThrough({Desktop::Gnome});
    EXPECT_FALSE(exit.exit(SessionExit::PowerOff));
    EXPECT_FALSE(exit.exit(SessionExit::ShutDown));
    EXPECT_FALSE(exit.exit(SessionExit::Reboot));
    // Only the questions are logged: after "no" or "na" the action itself must not be sent.
    EXPECT_EQ(bus.calls(kLogind), (Calls{"CanPowerOff", "CanPowerOff", "CanReboot"}));
}

TEST_F(SessionExitTest, AnErrorReplyIsARefusal) {
    ASSERT_TRUE(bus.startLogind());
    // Replaces the template's PowerOff, so the refusal comes from the action itself and not from
    // the question before it.
    ASSERT_TRUE(bus.addMethod(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                              "PowerOff", "b", kRefuse));
    EXPECT_FALSE(exitThrough({Desktop::Gnome}).exit(SessionExit::PowerOff));
}

TEST_F(SessionExitTest, LogsOffThroughTheDesktopsSessionManager) {
    startGnome();
    ASSERT_TRUE(bus.startService(kKde, "/Shutdown", kKde));
    ASSERT_TRUE(bus.addMethod(kKde, "/Shutdown", kKde, "logout", "", ""));
    // For Xfce the interface is spelled differently from the bus name: org.xfce.Session.Manager
    // against org.xfce.SessionManager.
    ASSERT_TRUE(bus.startService(kXfce, "/org/xfce/SessionManager", "org.xfce.Session.Manager"));
    ASSERT_TRUE(bus.addMethod(kXfce, "/org/xfce/SessionManager", "org.xfce.Session.Manager",
                              "Logout", "bb", ""));
    // logind has to be running for its empty log below to mean anything; if it were absent, the
    // log would be empty in any case.
    ASSERT_TRUE(bus.startLogind());

    EXPECT_TRUE(exitThrough({Desktop::Gnome}).exit(SessionExit::LogOff));
    EXPECT_TRUE(exitThrough({Desktop::Kde}).exit(SessionExit::LogOff));
    EXPECT_TRUE(exitThrough({Desktop::Xfce}).exit(SessionExit::LogOff));
    EXPECT_EQ(bus.calls(kGnome), (Calls{"Logout 1"}));
    EXPECT_EQ(bus.calls(kKde), (Calls{"logout"}));
    EXPECT_EQ(bus.calls(kXfce), (Calls{"Logout False True"}));
    EXPECT_EQ(bus.calls(kLogind), Calls{}) << "the session managers answered";
}

TEST_F(SessionExitTest, LogOffFallsBackToEndingTheLogindSession) {
    startGnome(kRefuse);
    ASSERT_TRUE(bus.startLogind());
    // GNOME answers with an error and KDE has no service on the bus, so both desktops in the list
    // fail before logind is asked to end session c7.
    EXPECT_TRUE(exitThrough({Desktop::Gnome, Desktop::Kde}, "c7").exit(SessionExit::LogOff));
    EXPECT_TRUE(exitThrough({Desktop::Xfce}, "").exit(SessionExit::LogOff));
    EXPECT_EQ(bus.calls(kGnome), (Calls{"Logout 1"}));
    EXPECT_EQ(bus.calls(kLogind), (Calls{"TerminateSession \"c7\"", "TerminateSession \"auto\""}));
}

TEST_F(SessionExitTest, LogOffRefusedEverywhereIsFalse) {
    startGnome(kRefuse);
    ASSERT_TRUE(bus.startLogind());
    // The fallback is made to fail as well, so no route is left and the result must be false.
    ASSERT_TRUE(bus.addMethod(kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                              "TerminateSession", "s", kRefuse));
    EXPECT_FALSE(exitThrough({Desktop::Gnome}).exit(SessionExit::LogOff));
}

TEST_F(SessionExitTest, WithoutAnyServiceEveryExitIsRefused) {
    // The bus itself works here, but nobody owns the names being called, so each call comes back
    // as an error.
    for (SessionExit how :
         {SessionExit::LogOff, SessionExit::ShutDown, SessionExit::Reboot, SessionExit::PowerOff}) {
        EXPECT_FALSE(exitThrough({Desktop::Gnome, Desktop::Kde, Desktop::Xfce}).exit(how));
    }
}

TEST_F(SessionExitTest, WithoutABusEveryExitIsRefused) {
    // Here the connection itself cannot be made, for instance because no socket exists at the
    // given path. That must give false like any refusal, not a crash or an exception.
    DesktopSessionExit exit(BusAddresses{"", ""}, {Desktop::Gnome}, "c7");
    DesktopSessionExit unreachable(
        BusAddresses{"unix:path=/nonexistent/bus", "unix:path=/nonexistent/bus"}, {Desktop::Gnome},
        "c7");
    for (SessionExit how :
         {SessionExit::LogOff, SessionExit::ShutDown, SessionExit::Reboot, SessionExit::PowerOff}) {
        EXPECT_FALSE(exit.exit(how));
        EXPECT_FALSE(unreachable.exit(how));
    }
}

TEST_F(SessionExitTest, ThePlatformUsesTheBusesAndDesktopOfItsEnvironment) {
    // Both variables are set before PosixSystem is built, so the test holds whether they are read
    // at construction or at the call.
    testing::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "GNOME");
    testing::ScopedEnv session("XDG_SESSION_ID", "c9");
    ASSERT_TRUE(bus.startLogind());
    startGnome(kRefuse);
    PosixSystem system;
    EXPECT_TRUE(system.exitSession(SessionExit::LogOff));
    EXPECT_TRUE(system.exitSession(SessionExit::Reboot));
    EXPECT_EQ(bus.calls(kGnome), (Calls{"Logout 1"}));
    // The c9 shows that the session id came from XDG_SESSION_ID. The reboot goes straight to
    // logind, which is why GNOME logged just the one logout.
    EXPECT_EQ(bus.calls(kLogind), (Calls{"TerminateSession \"c9\"", "CanReboot", "Reboot True"}));
}

}  // namespace
}  // namespace zelvaret
