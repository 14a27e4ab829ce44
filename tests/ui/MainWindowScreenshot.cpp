// Saves a picture of the main window with a few records, for the README:
//   main_window_screenshot docs/screenshots/main-window.png
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>

#include "ui/MainWindowHarness.h"

int main(int argc, char** argv) {
    using namespace zelvaret;
    using namespace zelvaret::testing;
    // Exit code 2 stands for wrong usage, and 1 further down for a picture that could not be
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform when this object is built, so the variable has to be set earlier. The
    // 0 passed to setenv keeps a platform the caller has already chosen.
    QApplication application(argc, argv);
    std::vector<EventRecord> records = {
        makeRecord("Nightly backup", "Event", true, 23),
        makeRecord("Coffee break", "Alarm", true, 10),
        makeRecord("Type the report header", "Task", false, 9),
        makeRecord("Morning routine", "Multi", true, 8),
        makeRecord("Weekly report", "Event", true, 17),
        makeRecord("Stand-up meeting", "Alarm", true, 9),
    };
    // Two records get day codes other than makeRecord's default, so the rows do not all show the
    // same schedule.
    records[4][field::DayCode] = "5*-00000";
    records[5][field::DayCode] = "8*+03115";
    // The windows the program wires in, so their commands look as they do there.
    MainWindowDialogs dialogs;
    // Empty callbacks are enough: a command without one would be drawn disabled.
    dialogs.timerOptions = [] {};
    dialogs.viewLog = [] {};
    dialogs.help = [] {};
    MainWindowHarness harness(records, dialogs);
    harness.state.persistentError = " Error #53 File not found: /home/user/old.dat In Sub Main";
    harness.start();
    harness.window->setClockText(" Sun, 12/20/26  02:21:17");
    harness.window->setStatusLine("Event Que: 1");
    harness.window->presenter().list().select(1);
    harness.window->showHelp(
        "List of scheduled events.  Double click list item to modify the selected event.  "
        "Right-Click for more options.");
    // Pending layout and paint events are handled before the window is grabbed.
    QApplication::processEvents();
    // Qt takes the image format from the file name's suffix, and save() returns false on failure.
    if (!harness.window->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
