// The alarm window on a real X server (Xvfb with openbox): the desktop backend
// must find the mapped window and put it above the others when the style says
// so, and leave it among the others when it does not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <cstring>
#include <memory>

#include "WindowsFixture.h"
#include "OpenboxTestMain.h"
#include "X11TestEnvironment.h"
#include "platform/x11/DesktopPlatform.h"
#include "ui/windows/AlarmWindow.h"

namespace zelvaret::testing {
namespace {

// The window's _NET_WM_STATE as xprop prints it.
QString netWmState(WindowId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-display"), QString::fromStdString(displayName),
                 QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(10000)) return {};
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// Lets Qt and the window manager work until the state shows the atom (or not).
bool waitForState(WindowId window, const char* atom, bool present) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (netWmState(window).contains(QLatin1String(atom)) == present) return true;
    }
    return false;
}

class AlarmWindowX11Test : public WindowsFixture {
  protected:
    int alarm(const std::string& style) {
        return addRecord("Alarm", {{field::Description, "Stand up"},
                                   {field::AlarmText, "Time to stretch"},
                                   {field::Style, style},
                                   {field::MaxRunMinutes, "0"},
                                   {field::PlayWave, "F"}});
    }

    DesktopPlatform platform{displayName};
    EngineContext realContext{state, platform, time, time, host, log};
};

TEST_F(AlarmWindowX11Test, AnOnTopAlarmIsAboveOnceShown) {
    ASSERT_TRUE(platform.connectionError().empty()) << platform.connectionError();
    AlarmWindow window(realContext, time);
    state.alarmRow = alarm("0");
    window.showAlarm();
    const WindowId id = window.window();
    EXPECT_TRUE(waitForState(id, "_NET_WM_STATE_ABOVE", true)) << netWmState(id).toStdString();
    window.findChild<QPushButton*>("closeButton")->click();
}

TEST_F(AlarmWindowX11Test, AnAlarmThatIsNotOnTopStaysAmongTheOthers) {
    AlarmWindow window(realContext, time);
    state.alarmRow = alarm("7");
    window.showAlarm();
    const WindowId id = window.window();
    time.runFor(3000);  // flashing asks for attention; the window manager may clear it at once
    // Once the window is managed its state is set; ABOVE must not be in it.
    ASSERT_TRUE(platform.windowExists(id));
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(netWmState(id).contains(QLatin1String("_NET_WM_STATE_ABOVE")))
        << netWmState(id).toStdString();
    window.findChild<QPushButton*>("closeButton")->click();
}

TEST_F(AlarmWindowX11Test, AnAlarmTakesTheFocusSoThatEnterClosesIt) {
    // Another window of the program has the focus, as the main window has
    // when the scheduler shows an alarm.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Zelvaret"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!other.isActiveWindow() && elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(other.isActiveWindow());

    AlarmWindow window(realContext, time);
    state.alarmRow = alarm("1");
    window.showAlarm();
    elapsed.restart();
    while (!window.isActiveWindow() && elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(window.isActiveWindow());
    // A real Return from the keyboard, to whatever has the focus.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    elapsed.restart();
    while (window.isOpen() && elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_FALSE(window.isOpen());
}

}  // namespace
}  // namespace zelvaret::testing
