// The title-bar buttons of each kind of window frame as openbox reads them:
// the window manager's _NET_WM_ALLOWED_ACTIONS on a real X server (Xvfb with
// openbox), and the Motif hints the window carries when it is mapped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <cstring>
#include <memory>

#include "OpenboxTestMain.h"
#include "X11TestEnvironment.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret::testing {
namespace {

// Runs the xprop tool on the window's native id and returns what it prints, without the trailing
// newline. The result is empty if the tool cannot be started or does not finish within ten
// seconds.
QString xprop(const QWidget& window, const char* property) {
    QProcess process;
    process.start(
        QStringLiteral("xprop"),
        {QStringLiteral("-display"), QString::fromStdString(displayName), QStringLiteral("-id"),
         QString::number(window.winId()), QString::fromLatin1(property)});
    if (!process.waitForFinished(10000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The actions once the window manager has managed the window.
QString allowedActions(const QWidget& window) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Asks again for up to five seconds, because the window manager sets the property at some time
    // after show(). Processing events in each round lets Qt take part in the mapping meanwhile.
    // The move action serves as the sign that the list has been filled in; if it never appears,
    // the caller gets an empty string. The limit is tested between rounds, so a slow xprop call
    // can run past it.
    while (elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QString actions = xprop(window, "_NET_WM_ALLOWED_ACTIONS");
        if (actions.contains(QLatin1String("_NET_WM_ACTION_MOVE"))) return actions;
    }
    return {};
}

// One row of expectations. The three flags are compared with the actions the window manager
// allows, and the two strings with the end of the matching xprop output.
struct FrameCase {
    const char* name;
    WindowFrame frame;
    bool minimise;
    bool maximise;
    bool resize;
    const char* motifHints;  // as xprop prints them
    const char* windowType;
};

TEST(WindowFrameX11, OpenboxOffersExactlyTheButtonsOfEachFrame) {
    // The table below describes the behaviour of Openbox, so under another window manager the test
    // stops here.
    ASSERT_EQ(windowManagerName(QWidget()), "Openbox");
    // Openbox shows Close on every decorated window; each window refuses or
    // handles that press itself. Without resizing it allows no maximising.
    const FrameCase cases[] = {
        {"main window", WindowFrame::MainWindow, true, false, false, "0x3, 0xc, 0x3a, 0x0, 0x0",
         "_NET_WM_WINDOW_TYPE_NORMAL"},
        {"dialog", WindowFrame::Dialog, false, false, false, "0x3, 0x24, 0x1a, 0x0, 0x0",
         "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {"dialog without control menu", WindowFrame::DialogWithoutControlMenu, false, false, false,
         "0x3, 0x4, 0xa, 0x0, 0x0", "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {"resizable dialog", WindowFrame::ResizableDialog, false, false, true,
         "0x3, 0x26, 0x1e, 0x0, 0x0", "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {"resizable window", WindowFrame::ResizableWindow, true, true, true,
         "0x3, 0x3e, 0x7e, 0x0, 0x0", "_NET_WM_WINDOW_TYPE_DIALOG"},
    };
    // Shown before the loop so that the dialogs belong to a window already on screen. The main
    // window row is created without an owner.
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (const FrameCase& row : cases) {
        SCOPED_TRACE(row.name);
        QDialog window(row.frame == WindowFrame::MainWindow ? nullptr : &owner);
        setWindowFrame(window, row.frame);
        // A fixed size makes the minimum and maximum equal, which tells the window manager that
        // the window cannot be resized. The frame alone is therefore not what decides the resize
        // action.
        if (row.resize) {
            window.resize(300, 200);
        } else {
            window.setFixedSize(300, 200);
        }
        window.show();
        // Also serves as the wait: the checks that follow read the window only after it has been
        // managed.
        const QString actions = allowedActions(window);
        // A failure here leaves the whole test, so the rows after it are not tried.
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_EQ(actions.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")), row.minimise)
            << actions.toStdString();
        // The horizontal action stands for maximising as a whole; the vertical one is not looked
        // at.
        EXPECT_EQ(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ")), row.maximise)
            << actions.toStdString();
        EXPECT_EQ(actions.contains(QLatin1String("_NET_WM_ACTION_RESIZE")), row.resize)
            << actions.toStdString();
        // xprop prints the property's name and type before its value, so only the end of the line
        // is compared. That works because the output has been trimmed.
        EXPECT_TRUE(xprop(window, "_MOTIF_WM_HINTS").endsWith(QLatin1String(row.motifHints)))
            << xprop(window, "_MOTIF_WM_HINTS").toStdString();
        EXPECT_TRUE(xprop(window, "_NET_WM_WINDOW_TYPE").endsWith(QLatin1String(row.windowType)))
            << xprop(window, "_NET_WM_WINDOW_TYPE").toStdString();
        window.hide();
    }
}

TEST(WindowFrameX11, AToolWindowKeepsOffTheTaskBar) {
    // The tool type is given to the constructor and the frame is set afterwards, so the test also
    // shows that choosing a frame keeps the window type.
    QDialog window(nullptr, Qt::Tool);
    setWindowFrame(window, WindowFrame::DialogWithoutControlMenu);
    window.setFixedSize(200, 100);
    window.show();
    // Waits until the window is managed before its state is read.
    ASSERT_FALSE(allowedActions(window).isEmpty());
    EXPECT_TRUE(
        xprop(window, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")))
        << xprop(window, "_NET_WM_STATE").toStdString();
}

}  // namespace
}  // namespace zelvaret::testing
