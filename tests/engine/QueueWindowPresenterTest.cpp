/*
 * Drives the presenter of the queue window against a scripted desktop, clock and host, and checks
 * the lines it offers, the selection, the enabled buttons and the questions put to the user.
 * Entries go straight into the shared queue; the presenter shows them once activate() or refresh()
 * has rebuilt its lines, so a test that changes the width, the time or the queue refreshes before
 * it looks. Questions are answered from host.answers, which has to be filled before the call that
 * asks.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/QueueWindowPresenter.h"

namespace zelvaret::testing {
namespace {

class QueueWindowPresenterTest : public EngineFixture {
  protected:
    // Widths in characters: the list is as wide as the test says.
    QueueWindowPresenter presenter{
        queue, host, [](std::string_view text) { return static_cast<int>(text.size()); }};

    // Queues a program together with a process, a window of the same title and an open process
    // handle. The queue takes over the handle and has to release it, which tests check through
    // openHandleCount(). The tag brings its own leading space, as in " (Edit)".
    int queueProgram(int row, int seconds, const std::string& text, const std::string& tag) {
        ProcessId pid = desktop.addProcess("/usr/bin/" + text);
        WindowSpec spec;
        spec.title = text;
        spec.process = pid;
        return queue.add(row, seconds, desktop.openProcess(pid), desktop.addWindow(spec), text,
                         tag);
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& line : presenter.lines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(QueueWindowPresenterTest, AnEmptyQueueShowsOneLineAndNoButtons) {
    presenter.activate();
    EXPECT_EQ(texts(), std::vector<std::string>{"No Events in the Que"});
    // Index 0 is the placeholder line, which stands for no entry, so selecting it must leave both
    // buttons off.
    presenter.refresh(0);
    EXPECT_EQ(texts(), std::vector<std::string>{"No Events in the Que"});
    EXPECT_FALSE(presenter.clearEnabled());
    EXPECT_FALSE(presenter.endNowEnabled());
}

TEST_F(QueueWindowPresenterTest, LinesTakeTheLongestFormThatFits) {
    queueProgram(4, 90, "/usr/bin/editor --new", " (Edit)");
    // Half a second into the 90 the line already reads 89 seconds.
    time.runFor(500);
    const std::string longText = "Event #4 /usr/bin/editor --new  (Edit) ends in: 89 seconds";
    const std::string middleText = "Event #4  (Edit) ends in: 89 seconds";
    const std::string shortText = "Event #4 ends in: 89 seconds";
    // A form fits when it is narrower than the list, not when it is equally wide. The long text
    // has 58 characters: width 59 shows it, 58 falls back to the middle form of 36, and 36 falls
    // back to the short one of 28. Width 5 is too small even for the short form, which is shown
    // all the same.
    const std::pair<int, std::string> cases[] = {
        {200, longText},
        {static_cast<int>(longText.size()) + 1, longText},
        {static_cast<int>(longText.size()), middleText},
        {static_cast<int>(middleText.size()), shortText},
        {5, shortText},
    };
    for (const auto& [width, expected] : cases) {
        presenter.setListWidth(width);
        presenter.refresh(-1);
        EXPECT_EQ(texts(), std::vector<std::string>{expected}) << width;
    }
}

TEST_F(QueueWindowPresenterTest, ASelectionSurvivesTheRefreshWhileItsLineExists) {
    presenter.setListWidth(10);
    queueProgram(1, 60, "one", " (One)");
    queueProgram(2, 120, "two", " (Two)");
    presenter.activate();
    ASSERT_EQ(presenter.lines().size(), 2u);
    EXPECT_EQ(presenter.lines()[1].entry, 2);
    presenter.refresh(1);
    EXPECT_EQ(presenter.selectedIndex(), 1);
    EXPECT_TRUE(presenter.clearEnabled());
    EXPECT_TRUE(presenter.endNowEnabled());
    time.runFor(61000);  // the first entry's time is up: no line for it
    // The selection goes by index, not by entry: entry 2 still has a line, now at index 0, but
    // index 1 is past the end of the list, so the selection falls to -1.
    presenter.refresh(1);
    EXPECT_EQ(texts(), std::vector<std::string>{"Event #2 ends in: 59 seconds"});
    EXPECT_EQ(presenter.selectedIndex(), -1);
    EXPECT_FALSE(presenter.clearEnabled());
}

TEST_F(QueueWindowPresenterTest, ClearAsksAndDropsTheSelectedEntry) {
    presenter.setListWidth(10);
    int entry = queueProgram(1, 60, "one", " (One)");
    presenter.refresh(0);
    // The first question is refused and the second accepted; the selection outlives the refusal,
    // so no refresh is needed between the two calls.
    host.answers = {false, true};
    presenter.clearSelected();
    EXPECT_TRUE(queue.isInUse(entry));
    presenter.clearSelected();
    EXPECT_FALSE(queue.isInUse(entry));
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[0].title, "Clear Selection");
    // Of the two spaces before (One), one belongs to the sentence and one to the tag.
    EXPECT_EQ(host.questions[0].text,
              "Are you sure you want to clear  (One) from the Event Que?  Clearing this event frm "
              "the Que will stop Zelvaret from shutting it down.");
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
    EXPECT_EQ(desktop.openHandleCount(), 0);
    presenter.refresh(0);
    EXPECT_EQ(texts(), std::vector<std::string>{"No Events in the Que"});
}

TEST_F(QueueWindowPresenterTest, EndNowAsksAndMovesTheEndToNow) {
    presenter.setListWidth(10);
    int entry = queueProgram(1, 600, "one", " (One)");
    time.runFor(10400);
    presenter.refresh(0);
    host.answers = {true};
    presenter.endSelectedNow();
    EXPECT_EQ(host.questions.at(0).text, "Are you sure you want to end  (One) Now?");
    // 10.4 seconds after nine o'clock the end becomes second 32410 of the day, with the fraction
    // dropped.
    EXPECT_EQ(queue.entry(entry).endTime, 9 * 3600 + 10);
    queue.serviceQueue();
    EXPECT_FALSE(queue.isInUse(entry));
}

TEST_F(QueueWindowPresenterTest, TheLayoutFollowsTheClientArea) {
    auto layout = QueueWindowPresenter::layoutFor(260, 230);
    EXPECT_EQ(layout.listLeft, 6);
    EXPECT_EQ(layout.listTop, 6);
    // 6 + 248 leaves a margin of 6 at the right edge too; the list ends at 186, 14 above the
    // buttons.
    EXPECT_EQ(layout.listWidth, 248);
    EXPECT_EQ(layout.listHeight, 180);
    EXPECT_EQ(layout.clearLeft, 6);
    EXPECT_EQ(layout.endNowLeft, 100);
    EXPECT_EQ(layout.closeLeft, 191);
    EXPECT_EQ(layout.buttonTop, 200);
}

TEST_F(QueueWindowPresenterTest, ClearEventQueueAsksWithTheCount) {
    queueProgram(1, 60, "one", " (One)");
    queueProgram(2, 60, "two", " (Two)");
    host.answers = {false, true};
    // A refusal returns false and leaves both entries in place.
    EXPECT_FALSE(clearEventQueue(queue, host));
    EXPECT_EQ(queue.countInUse(), 2);
    EXPECT_TRUE(clearEventQueue(queue, host));
    EXPECT_EQ(queue.countInUse(), 0);
    EXPECT_EQ(host.questions[0].title, "Clear Event Que");
    EXPECT_EQ(host.questions[0].text,
              "Are you sure you want to do this?\nThere are 2 events scheduled to be terminated.  "
              "Clearing the event Que will stop Zelvaret from shutting them down.");
    EXPECT_EQ(desktop.openHandleCount(), 0);
    EXPECT_TRUE(state.queueActive);  // until the next pass finds nothing
    queue.serviceQueue();
    EXPECT_FALSE(state.queueActive);
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace zelvaret::testing
