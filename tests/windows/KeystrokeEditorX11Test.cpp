// The keystroke editor end to end on a real X server (Xvfb with openbox, a
// German layout): keys typed in the editor with Translate on become the
// record's keystrokes, and the engine's sender types them into another
// program, which receives exactly those keys. Also: the help windows have no
// task-bar entry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <cstring>
#include <memory>

#include "WindowsFixture.h"
#include "X11TestEnvironment.h"
#include "engine/KeystrokeSender.h"
#include "platform/x11/DesktopPlatform.h"
#include "ui/windows/KeycodeExamplesWindow.h"
#include "ui/windows/KeystrokeEditorWindow.h"
#include "ui/windows/KeystrokeReferenceWindow.h"

namespace zelvaret::testing {
namespace {

using namespace zelvaret::x11::testing;

VirtualDisplay* display = nullptr;

// The window's _NET_WM_STATE as xprop prints it.
QString netWmState(WindowId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-display"), QString::fromStdString(display->name()),
                 QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
    // On a timeout the empty result contains no atom, so waitForState simply asks again.
    if (!xprop.waitForFinished(10000)) return {};
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// The window manager sets the state some time after the window is shown, so this asks xprop again
// until the atom turns up. The five seconds are checked between rounds, so one slow xprop can
// stretch the wait. The match is by substring.
bool waitForState(WindowId window, const char* atom) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (netWmState(window).contains(QLatin1String(atom))) return true;
    }
    return false;
}

// A key-down and its release, as the X server delivers them to the editor.
void press(QWidget& window, Qt::Key key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The events go to the native window, so Qt passes them on to the widget that has the focus;
    // the caller must set that first. The last argument says that the key is not auto-repeating.
    QTest::simulateEvent(window.windowHandle(), true, key, modifiers, text, false);
    QTest::simulateEvent(window.windowHandle(), false, key, modifiers, text, false);
}

class KeystrokeEditorX11Test : public WindowsFixture {
  protected:
    // Needs the display that main has started. It stands before realContext because members are
    // built in the order of declaration and the context takes it as an argument.
    DesktopPlatform platform{display->name()};
    EngineContext realContext{state, platform, time, time, host, log};
};

TEST_F(KeystrokeEditorX11Test, KeysTypedInTheEditorReachAnotherProgramUnchanged) {
    ASSERT_TRUE(platform.connectionError().empty()) << platform.connectionError();
    state.settings.keyTranslate = -1;
    {
        KeystrokeEditorWindow editor(state);
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.keystrokesBox()->setFocus();
        // All five letters are sent with the same key code, so the expected "hello" can come only
        // from the text of the events.
        for (const char* letter : {"h", "e", "l", "l", "o"})
            press(editor, Qt::Key_A, QString::fromLatin1(letter));
        // Shift pressed alone must add nothing: the expected text holds a single + before W, which
        // comes from the modifier of the next key. The AltGr presses below leave no trace either.
        press(editor, Qt::Key_Shift, {}, Qt::ShiftModifier);
        press(editor, Qt::Key_W, QStringLiteral("W"), Qt::ShiftModifier);
        press(editor, Qt::Key_Return, QStringLiteral("\r"));
        press(editor, Qt::Key_Tab, QStringLiteral("\t"));
        press(editor, Qt::Key_X, QStringLiteral("x"));
        press(editor, Qt::Key_Left);
        press(editor, Qt::Key_Backspace, QStringLiteral("\b"));
        press(editor, Qt::Key_F5);
        press(editor, Qt::Key_Adiaeresis, QStringLiteral("ä"));
        press(editor, Qt::Key_AltGr);
        press(editor, Qt::Key_At, QStringLiteral("@"), Qt::GroupSwitchModifier);
        press(editor, Qt::Key_AltGr);
        press(editor, static_cast<Qt::Key>(0x20AC), QStringLiteral("€"), Qt::GroupSwitchModifier);
        editor.exitAction()->trigger();
        EXPECT_FALSE(editor.isVisible());
    }
    const std::string keystrokes = state.editBuffer[field::Keystrokes];
    EXPECT_EQ(keystrokes, "hello+W~{TAB}x{LEFT}{BS}{F5}ä@€");

    auto target = RecorderClient::start(*display, "Keystroke target");
    ASSERT_TRUE(target);
    ASSERT_TRUE(platform.activateWindow(target->window()));
    std::vector<std::string> failures;
    KeystrokeSender sender(realContext,
                           [&](const Error& error) { failures.push_back(error.description); });
    CheckingSwitches checks;
    EXPECT_EQ(sender.sendToWindow(keystrokes, target->window(), checks), SendOutcome::GoOn);
    EXPECT_TRUE(failures.empty()) << failures.front();
    // The recorder has its own notation: +W arrives as a plain W, ~ as Return and {BS} as
    // BackSpace.
    EXPECT_EQ(target->takeRecorded(), "helloW<Return><Tab>x<Left><BackSpace><F5>ä@€");
}

TEST_F(KeystrokeEditorX11Test, TheHelpWindowsHaveNoTaskBarEntry) {
    KeystrokeReferenceWindow reference;
    reference.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference));
    EXPECT_TRUE(waitForState(reference.winId(), "_NET_WM_STATE_SKIP_TASKBAR"))
        << netWmState(reference.winId()).toStdString();
    KeycodeExamplesWindow examples(&reference);
    examples.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&examples));
    EXPECT_TRUE(waitForState(examples.winId(), "_NET_WM_STATE_SKIP_TASKBAR"))
        << netWmState(examples.winId()).toStdString();
}

}  // namespace
}  // namespace zelvaret::testing

// Brings the X server up before QApplication, which reads DISPLAY and QT_QPA_PLATFORM while it is
// constructed. Listing the tests needs no server, so that run takes the offscreen platform and
// leaves the global display null.
int main(int argc, char** argv) {
    using namespace zelvaret::x11::testing;
    bool listing = false;
    // 18 is the length of the flag, so a form with a value after it matches too.
    for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    // Declared before application and so destroyed after it: Qt can close its connection while the
    // server still runs.
    std::unique_ptr<VirtualDisplay> display;
    if (listing) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        display = VirtualDisplay::start(WindowManager::Openbox);
        if (!display || !display->setLayout("de")) {
            fprintf(stderr, "could not start Xvfb with openbox and a German layout\n");
            return 1;
        }
        // The local pointer hides the global one of the same name, hence the full qualification.
        zelvaret::testing::display = display.get();
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
