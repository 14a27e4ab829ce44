// The texts of the companion windows read whole with the desktop's sans
// fonts: the alarm window (a short and a long alarm text), the termination
// queue (empty and with entries), the log viewer's menu, Timer Options and
// the password window. Run once per scale factor (QT_SCALE_FACTOR 1, 1.5, 2).
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include "WindowsFixture.h"
#include "support/AccessibleNames.h"
#include "support/TextFit.h"
#include "ui/windows/AlarmWindow.h"
#include "ui/windows/LogViewer.h"
#include "ui/windows/PasswordWindow.h"
#include "ui/windows/QueueWindow.h"
#include "ui/windows/TimerOptionsDialog.h"

namespace zelvaret::testing {
namespace {

// The suite name goes through the macro here and in the TEST_F lines alike, because gtest uses
// that name as the fixture class.
class TEXT_FIT_SUITE(CompanionWindowsTextFit) : public WindowsFixture {
  protected:
    // Runs the check once with each desktop family as the application font.
    template <typename Check>
    void forEachFamily(Check check) {
        const QStringList families = desktopSansFamilies();
        // An empty list would let the loop pass without a single check, so it fails here instead.
        ASSERT_FALSE(families.isEmpty());
        const QFont original = QApplication::font();
        for (const QString& family : families) {
            SCOPED_TRACE(family.toStdString());
            // Each font is a copy of the original, so the family is the one thing that varies. It
            // is set before check() runs, since that is where the windows are built and laid out.
            QFont font = original;
            font.setFamily(family);
            QApplication::setFont(font);
            check();
        }
        // The application font is shared by the whole process and would carry over to later tests.
        // An ASSERT that fails inside check() leaves just that lambda, so this line is still
        // reached.
        QApplication::setFont(original);
    }
};

// The menu titles of a bar that do not fit it.
QStringList clippedMenuTitles(QMenuBar& bar) {
    QStringList clipped;
    for (QAction* action : bar.actions()) {
        // right() is the last pixel column inside the title, so in a bar 200 wide a title ending
        // at 199 fits and one ending at 200 is clipped.
        if (bar.actionGeometry(action).right() >= bar.width()) clipped << action->text();
    }
    return clipped;
}

TEST_F(TEXT_FIT_SUITE(CompanionWindowsTextFit), EveryWindowShowsItsTextsWhole) {
    forEachFamily([this] {
        // The alarm window's height is worked out from its text, so a short and a long one are
        // both tried.
        for (const char* text :
             {"Coffee!",
              "Time to stretch your legs and look out of the window for a minute. "
              "The report for the weekly meeting is due at four o'clock today."}) {
            SCOPED_TRACE(text);
            AlarmWindow alarm(context, time);
            state.alarmRow = addRecord("Alarm", {{field::Description, "Stand up"},
                                                 {field::AlarmText, text},
                                                 {field::Style, "1"},
                                                 {field::MaxRunMinutes, "0"},
                                                 {field::PlayWave, "F"}});
            alarm.showAlarm();
            EXPECT_EQ(clippedTexts(alarm), QStringList{});
            alarm.findChild<QPushButton*>("closeButton")->click();
        }

        {
            QueueWindow queueWindow(queue, host, time);
            queueWindow.show();
            time.runFor(750);
            EXPECT_EQ(clippedTexts(queueWindow, {queueWindow.list()}), QStringList{});
            // The process comes first because its id goes into the window's spec. The queue entry
            // then refers to a process and a window that both exist on the simulated desktop.
            const ProcessId pid = desktop.addProcess("editor");
            WindowSpec spec;
            spec.title = "editor";
            spec.process = pid;
            queue.add(1, 600, desktop.openProcess(pid), desktop.addWindow(spec), "editor",
                      " (Edit)");
            time.runFor(750);
            queueWindow.list()->setCurrentRow(0);
            time.runFor(750);
            EXPECT_EQ(clippedTexts(queueWindow, {queueWindow.list()}), QStringList{});
        }

        {
            // Written before the viewer is built, so that it has a log with content to open.
            dir.write("zelvaret.log", "01/05/26 at 08:59:00 (Backup)\r\nEnd Event\r\n");
            LogViewer viewer(state, log, boxes, nullptr);
            viewer.show();
            EXPECT_EQ(clippedTexts(viewer), QStringList{});
            // A menu bar's titles are actions it draws itself, not child widgets, so they get a
            // check of their own.
            auto* bar = viewer.findChild<QMenuBar*>();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(clippedMenuTitles(*bar), QStringList{});
        }

        {
            // Declared before the dialog that is handed it, so that it outlives the dialog; the
            // callbacks do nothing.
            Settings settings;
            TimerOptionsDialog timer(
                settings, [](int) {}, [](std::string_view) {}, boxes);
            timer.show();
            EXPECT_EQ(clippedTexts(timer), QStringList{});
        }

        {
            state.settings.pwdMessage1 = "This computer is protected.  Enter the password.";
            PasswordWindow password(state, log, time, time, time);
            password.show();
            EXPECT_EQ(clippedTexts(password), QStringList{});
        }
    });
}

// Accessible names do not depend on the font, so one pass is enough. The windows here share one
// scope and stay alive together until the test ends.
TEST_F(TEXT_FIT_SUITE(CompanionWindowsTextFit), EveryControlHasAnAccessibleName) {
    AlarmWindow alarm(context, time);
    state.alarmRow = addRecord("Alarm", {{field::Description, "Stand up"},
                                         {field::AlarmText, "Coffee!"},
                                         {field::Style, "1"},
                                         {field::PlayWave, "F"}});
    alarm.showAlarm();
    EXPECT_EQ(unnamedControls(alarm), QStringList{});
    alarm.findChild<QPushButton*>("closeButton")->click();

    QueueWindow queueWindow(queue, host, time);
    queueWindow.show();
    EXPECT_EQ(unnamedControls(queueWindow), QStringList{});

    dir.write("zelvaret.log", "End Event\r\n");
    LogViewer viewer(state, log, boxes, nullptr);
    viewer.show();
    EXPECT_EQ(unnamedControls(viewer), QStringList{});

    Settings settings;
    TimerOptionsDialog timer(
        settings, [](int) {}, [](std::string_view) {}, boxes);
    timer.show();
    EXPECT_EQ(unnamedControls(timer), QStringList{});

    PasswordWindow password(state, log, time, time, time);
    password.show();
    EXPECT_EQ(unnamedControls(password), QStringList{});
}

}  // namespace
}  // namespace zelvaret::testing
