/*
 * Drives ProgramLifetime's event loop with a real main window from MainWindowHarness and checks
 * when the loop ends. A test fills a LoopScript with steps, and its run() queues them as timers
 * before it enters the loop, so they happen while the loop runs. The last test has no steps: there
 * the session ends before the loop is entered. Each test also checks that the safety timer stayed
 * quiet, since that timer too makes the loop return.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/MainWindowHarness.h"
#include "ui/ProgramLifetime.h"

namespace zelvaret {
namespace {

using testing::MainWindowHarness;
using testing::makeRecord;

// Runs the lifetime's loop while the steps happen one after the other on the
// loop; a loop still running long after the last step is ended by a safety
// timer and reported.
struct LoopScript {
    std::vector<std::function<void()>> steps;
    bool safetyFired = false;

    LoopEnd run(ProgramLifetime& lifetime) {
        int delay = 0;
        // The delays add up: three steps fall due 20, 40 and 60 ms after this call. None can fire
        // before lifetime.run() starts handling events.
        for (auto& step : steps) QTimer::singleShot(delay += 20, step);
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [this] {
            safetyFired = true;
            QCoreApplication::exit(1);
        });
        // Counted from the last step: with four steps 80 + 3000 = 3080 ms. The timer is a local,
        // so it cannot fire into a later test.
        safety.start(delay + 3000);
        return lifetime.run();
    }
};

TEST(ProgramLifetime, TheProgramLivesUntilItsLastWindowHasGone) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    MainWindow& main = *harness.window;
    ProgramLifetime lifetime(&main);
    // A second top-level window without a parent; it alone has to keep the loop going once the
    // main window is unloaded.
    QWidget other;
    bool runningAfterMainClosed = false;
    LoopScript script;
    script.steps = {
        [&] {
            main.show();
            other.show();
        },
        [&] { main.unload(); },
        [&] { runningAfterMainClosed = true; },
        [&] { other.close(); },
    };
    EXPECT_EQ(script.run(lifetime), LoopEnd::LastWindowClosed);
    EXPECT_FALSE(script.safetyFired);
    EXPECT_TRUE(runningAfterMainClosed);
    // Qt's own rule looks at visible windows only and would end the loop while the main window is
    // merely hidden.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST(ProgramLifetime, AHiddenMainWindowKeepsTheProgramAliveWhenABoxCloses) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    MainWindow& main = *harness.window;
    ProgramLifetime lifetime(&main);
    bool stillRunning = false;
    LoopScript script;
    script.steps = {
        [&] {
            main.show();
            main.hide();  // hidden, as protection may hide it, but still loaded
            QMessageBox box(QMessageBox::Question, "Q", "Go on?",
                            QMessageBox::Yes | QMessageBox::No);
            // Queued before exec(), which returns only when the box is done; the timer fires in
            // the box's nested loop.
            QTimer::singleShot(20, &box, [&box] { box.done(QMessageBox::No); });
            box.exec();
        },
        [&] { stillRunning = true; },
        [&] { main.unload(); },
    };
    EXPECT_EQ(script.run(lifetime), LoopEnd::LastWindowClosed);
    EXPECT_FALSE(script.safetyFired);
    EXPECT_TRUE(stillRunning);
}

TEST(ProgramLifetime, TheSessionEndingEndsTheLoopEvenUnderAnOpenBox) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    MainWindow& main = *harness.window;
    ProgramLifetime lifetime(&main);
    bool boxReturned = false;
    LoopScript script;
    script.steps = {
        [&] {
            main.show();
            QMessageBox box(QMessageBox::Question, "Q", "Go on?",
                            QMessageBox::Yes | QMessageBox::No);
            // Fires inside the nested loop of exec(), so both that loop and the outer one have to
            // end.
            QTimer::singleShot(20, [&lifetime] { lifetime.endSession(); });
            box.exec();
            boxReturned = true;
        },
    };
    EXPECT_EQ(script.run(lifetime), LoopEnd::LastWindowClosed);
    EXPECT_FALSE(script.safetyFired);
    EXPECT_TRUE(boxReturned);
    EXPECT_FALSE(main.unloaded()) << "the window stays; the final writes follow the loop";
}

TEST(ProgramLifetime, ASessionEndDuringStartUpEndsTheLoopAtOnce) {
    MainWindowHarness harness({makeRecord("Backup", "Event")});
    MainWindow& main = *harness.window;
    ProgramLifetime lifetime(&main);
    main.show();
    lifetime.endSession();  // no loop runs yet: exit() alone would be lost
    LoopScript script;
    // With no steps only the safety timer is queued, at 3000 ms, so an earlier return comes from
    // the endSession() above.
    EXPECT_EQ(script.run(lifetime), LoopEnd::LastWindowClosed);
    EXPECT_FALSE(script.safetyFired);
}

}  // namespace
}  // namespace zelvaret
