/*
 * Checks the window that lists programs waiting to be ended, and the status line menu that opens
 * it or clears the queue. Queued programs live on a simulated desktop, so a test can tell whether
 * a program was ended or merely taken off the queue. The window follows the queue through its
 * periodic refresh: a test changes the queue, a selection or the width, runs the clock 750 ms and
 * then looks. Questions are answered from host.answers in order and kept in host.questions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "WindowsFixture.h"
#include "ui/windows/QueueWindow.h"
#include "ui/windows/StatusLineQueueMenu.h"

namespace zelvaret::testing {
namespace {

// The real queue window over the engine's termination queue; its 750 ms
// refresh runs on the simulated clock.
class QueueWindowTest : public WindowsFixture {
  protected:
    // Makes a process and a window with the same name and queues both. The tag brings its own
    // leading space, hence the two spaces before (Edit) in the expected questions. Entry numbers
    // start at 1, so the first program queued is isInUse(1).
    int queueProgram(int row, int seconds, const std::string& text, const std::string& tag) {
        const ProcessId pid = desktop.addProcess(text);
        WindowSpec spec;
        spec.title = text;
        spec.process = pid;
        return queue.add(row, seconds, desktop.openProcess(pid), desktop.addWindow(spec), text,
                         tag);
    }
    // Opens the window and lets the first refresh come.
    void open() {
        window.show();
        time.runFor(750);
    }
    int textWidth(const QString& text) const {
        return QFontMetrics(window.list()->font()).horizontalAdvance(text);
    }
    // The window width at which the list's inside is the given width.
    int windowWidthForList(int listInside) const {
        // The list has a margin of 6 pixels on either side, 12 in all. For an inside of 300 and a
        // frame of 2 pixels in total, the window must be 314 wide.
        const QListWidget* list = window.list();
        const int frame = list->width() - list->contentsRect().width();
        return listInside + frame + 12;
    }

    QueueWindow window{queue, host, time};
};

TEST_F(QueueWindowTest, AnEmptyQueueShowsOneLineAndNoButtons) {
    open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Event Termination Que"));
    EXPECT_EQ(window.lines(), QStringList{QStringLiteral("No Events in the Que")});
    EXPECT_FALSE(window.button(QueueWindow::kClear)->isEnabled());
    EXPECT_FALSE(window.button(QueueWindow::kEndNow)->isEnabled());
    EXPECT_TRUE(window.button(QueueWindow::kClose)->isEnabled());
}

TEST_F(QueueWindowTest, TheLineFormFollowsTheWindowsWidthAndFont) {
    queueProgram(3, 600, "/opt/tools/nightly-backup --all --verbose", " (Backup)");
    // The three forms, with the seconds left at the next refresh.
    auto form = [this](int which) {
        // The text is predicted before the clock moves: 600 seconds left now are 599.25 at the
        // refresh, which shows as 599. So form() has to be called before runFor, or it would
        // describe the refresh after that one.
        const int seconds = static_cast<int>(std::floor(queue.secondsLeft(1) - 0.75));
        const QString ends = QStringLiteral(" ends in: %1 seconds").arg(seconds);
        switch (which) {
            case 0:
                return "Event #3 /opt/tools/nightly-backup --all --verbose  (Backup)" + ends;
            case 1:
                return "Event #3  (Backup)" + ends;
            default:
                return "Event #3" + ends;
        }
    };
    enum { Long, Middle, Short };
    // List widths a few pixels either side of each form's own width.
    const struct {
        // At +6 the measured form fits; at -6 the next shorter one has to take over.
        int measured, margin, expected;
    } cases[] = {
        {Long, +6, Long},
        {Long, -6, Middle},
        {Middle, +6, Middle},
        {Middle, -6, Short},
    };
    window.show();
    for (const auto& c : cases) {
        window.resize(windowWidthForList(textWidth(form(c.measured)) + c.margin), window.height());
        const QString expected = form(c.expected);
        time.runFor(750);
        EXPECT_EQ(window.lines(), QStringList{expected}) << c.measured << " " << c.margin;
    }
    // The narrowest the window goes still shows the short form.
    window.resize(10, 10);
    const QString expected = form(Short);
    time.runFor(750);
    // Qt holds the width at the minimum, however small the request.
    EXPECT_EQ(window.width(), window.minimumWidth());
    EXPECT_EQ(window.lines(), QStringList{expected});
}

TEST_F(QueueWindowTest, TheLayoutFollowsTheClientArea) {
    window.show();
    window.resize(400, 300);
    // At 400 by 300 the list is 388 by 250 and the buttons start 30 above the bottom. Close keeps
    // its distance from the right edge, while End Now follows the middle.
    EXPECT_EQ(window.list()->geometry(), QRect(6, 6, 400 - 12, 300 - 50));
    EXPECT_EQ(window.button(QueueWindow::kClear)->pos(), QPoint(6, 270));
    EXPECT_EQ(window.button(QueueWindow::kEndNow)->pos(), QPoint(200 - 30, 270));
    EXPECT_EQ(window.button(QueueWindow::kClose)->pos(), QPoint(400 - 69, 270));
}

TEST_F(QueueWindowTest, ASelectedLineEnablesTheButtonsAtTheNextRefresh) {
    queueProgram(1, 300, "editor", " (Edit)");
    queueProgram(2, 300, "player", " (Music)");
    open();
    ASSERT_EQ(window.lines().size(), 2);
    window.list()->setCurrentRow(1);
    time.runFor(750);
    // The selection has to survive the refresh. Rows count from 0 and queue entries from 1, so row
    // 1 carries entry 2.
    EXPECT_EQ(window.list()->currentRow(), 1);
    EXPECT_TRUE(window.button(QueueWindow::kClear)->isEnabled());
    EXPECT_TRUE(window.button(QueueWindow::kEndNow)->isEnabled());
    EXPECT_EQ(window.list()->item(1)->data(Qt::UserRole).toInt(), 2) << "the entry number";
}

TEST_F(QueueWindowTest, OnOpeningNoLineIsChosenUntilTheUserSelectsOne) {
    queueProgram(1, 300, "editor", " (Edit)");
    queueProgram(2, 300, "player", " (Music)");
    open();
    QApplication::setActiveWindow(&window);
    // Qt gives a focused list a current row when it has none; that alone must not count as a
    // choice, even after two refreshes.
    window.list()->setFocus();
    time.runFor(2 * 750);
    EXPECT_TRUE(window.list()->selectedItems().isEmpty());
    EXPECT_FALSE(window.button(QueueWindow::kClear)->isEnabled());
    EXPECT_FALSE(window.button(QueueWindow::kEndNow)->isEnabled());
    // A click on a line chooses it.
    const QRect line = window.list()->visualItemRect(window.list()->item(0));
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, line.center());
    time.runFor(750);
    EXPECT_TRUE(window.button(QueueWindow::kClear)->isEnabled());
    EXPECT_TRUE(window.button(QueueWindow::kEndNow)->isEnabled());
}

TEST_F(QueueWindowTest, ClearDropsTheEntryAndLeavesTheProgramRunning) {
    queueProgram(1, 300, "editor", " (Edit)");
    open();
    window.list()->setCurrentRow(0);
    time.runFor(750);
    // The first click is answered No, the second Yes.
    host.answers = {false, true};
    QTest::mouseClick(window.button(QueueWindow::kClear), Qt::LeftButton);
    EXPECT_TRUE(queue.isInUse(1)) << "No keeps it";
    QTest::mouseClick(window.button(QueueWindow::kClear), Qt::LeftButton);
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[1].title, "Clear Selection");
    EXPECT_EQ(host.questions[1].text,
              "Are you sure you want to clear  (Edit) from the Event Que?  Clearing this event "
              "frm the Que will stop Zelvaret from shutting it down.");
    EXPECT_FALSE(queue.isInUse(1));
    // The list is up to date at once after Yes, without another run of the clock.
    EXPECT_EQ(window.lines(), QStringList{QStringLiteral("No Events in the Que")});
    EXPECT_FALSE(window.button(QueueWindow::kClear)->isEnabled());
    EXPECT_TRUE(desktop.terminations().empty());
}

TEST_F(QueueWindowTest, EndNowLetsTheNextServicePassCloseTheProgram) {
    queueProgram(1, 300, "editor", " (Edit)");
    open();
    window.list()->setCurrentRow(0);
    time.runFor(750);
    host.answers = {true};
    window.button(QueueWindow::kEndNow)->click();
    EXPECT_EQ(host.questions.at(0).text, "Are you sure you want to end  (Edit) Now?");
    // The entry was due after 300 seconds and only 2.5 have gone by when the queue is serviced, so
    // the closing comes from the button's request.
    time.runFor(1000);
    queue.serviceQueue();
    EXPECT_FALSE(queue.isInUse(1));
    ASSERT_EQ(desktop.terminations().size(), 1u);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Closed editor");
}

TEST_F(QueueWindowTest, CloseEndsTheRefresh) {
    queueProgram(1, 300, "editor", " (Edit)");
    open();
    window.button(QueueWindow::kClose)->click();
    EXPECT_FALSE(window.isVisible());
    const QStringList shown = window.lines();
    // Four refresh periods; a refresh still running would have changed the seconds in the line.
    time.runFor(3000);
    EXPECT_EQ(window.lines(), shown);
}

TEST_F(QueueWindowTest, TheStatusLineMenuClearsOnlyWhatIsQueued) {
    StatusLineQueueMenu menu(queue, host, time, nullptr);
    QStringList items;
    for (QAction* action : menu.menu()->actions()) items << action->text();
    EXPECT_EQ(items, (QStringList{"View Event Que", "Clear Event Que"}));
    menu.prepare();
    EXPECT_FALSE(menu.clearAction()->isEnabled()) << "nothing queued";

    queueProgram(1, 300, "editor", " (Edit)");
    queueProgram(2, 300, "player", " (Music)");
    // The Clear item follows the queue only when prepare() runs, so it is called again after the
    // queue changes.
    menu.prepare();
    ASSERT_TRUE(menu.clearAction()->isEnabled());
    host.answers = {false, true};
    menu.clearAction()->trigger();
    EXPECT_EQ(queue.countInUse(), 2) << "No keeps them";
    menu.clearAction()->trigger();
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[1].title, "Clear Event Que");
    EXPECT_EQ(host.questions[1].text,
              "Are you sure you want to do this?\nThere are 2 events scheduled to be terminated."
              "  Clearing the event Que will stop Zelvaret from shutting them down.");
    EXPECT_EQ(queue.countInUse(), 0);
    EXPECT_TRUE(desktop.terminations().empty()) << "the programs keep running";
}

TEST_F(QueueWindowTest, ViewEventQueOpensTheQueueWindowModally) {
    StatusLineQueueMenu menu(queue, host, time, nullptr);
    QString shownTitle;
    // The trigger() call does not return while the modal window is open. This timer runs on real
    // time inside that window's event loop, notes the title and closes the window, so it must be
    // started first.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shownTitle = modal->windowTitle();
            modal->close();
        }
    });
    poll.start();
    menu.viewAction()->trigger();
    EXPECT_EQ(shownTitle, QStringLiteral("Event Termination Que"));
}

}  // namespace
}  // namespace zelvaret::testing
