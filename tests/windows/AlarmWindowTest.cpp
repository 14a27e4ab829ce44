/*
 * Shows alarm records in the window and checks both sides: its text, colour and size, and the
 * flashes, sounds and log lines that come out. A test adds a record, puts its row in
 * state.alarmRow, calls showAlarm() and then moves the clock with runFor(), without which no tick
 * happens. The tests go on to the ways a window ends and to what is reset or kept when it is used
 * again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "WindowsFixture.h"
#include "ui/windows/AlarmWindow.h"
#include "ui/windows/WindowChrome.h"

namespace zelvaret::testing {
namespace {

// The real alarm window over the simulated desktop: its two timers run on the
// simulated clock, its flashing, staying on top and sounds reach the desktop.
class AlarmWindowTest : public WindowsFixture {
  protected:
    // Adds an alarm record and returns its row. The extra fields are set after the defaults, so a
    // field given in both takes the value from extra.
    int alarm(const std::string& style,
              std::initializer_list<std::pair<int, std::string>> extra = {}) {
        const int row = addRecord("Alarm", {{field::Description, "Stand up"},
                                            {field::AlarmText, "Time to stretch"},
                                            {field::Style, style},
                                            {field::MaxRunMinutes, "00"},
                                            {field::PlayWave, "T"},
                                            {field::WaveFile, "bell.wav"},
                                            {field::WaveDir, "/snd"}});
        for (const auto& [number, value] : extra) state.table.setField(row, number, value);
        return row;
    }
    void show(int row) {
        state.alarmRow = row;
        window.showAlarm();
    }
    QPushButton* closeButton() { return window.findChild<QPushButton*>("closeButton"); }
    QLabel* label() { return window.findChild<QLabel*>("messageLabel"); }
    // Erases from the front: of six lines, tail(3) drops the first three. A shorter log comes back
    // whole, which also keeps the iterator arithmetic in range.
    std::vector<std::string> tail(std::size_t count) {
        std::vector<std::string> lines = logLines();
        if (lines.size() > count)
            lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
        return lines;
    }

    // Declared before the window, whose callback returns this id. The desktop calls thereby go to
    // a window the simulated desktop knows, not to the id of the Qt window.
    WindowId desktopWindow = desktop.addWindow(WindowSpec{.title = "Stand up"});
    AlarmWindow window{context, time, nullptr, [this] { return desktopWindow; }};
};

TEST_F(AlarmWindowTest, TheStyleDecidesFlashingOnTopAndTheLoopingWave) {
    struct Case {
        const char* style;
        bool flashing, looping, onTop;
    };
    // The numbers are codes, not bit flags: "7" flashes and loops without staying on top, while
    // "6" does all three.
    const Case cases[] = {
        {"1", false, false, false}, {"2", true, false, false}, {"3", false, true, false},
        {"7", true, true, false},   {"0", false, false, true}, {"4", true, false, true},
        {"5", false, true, true},   {"6", true, true, true},   {"", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("style \"") + c.style + "\"");
        // A new desktop window per case starts its flash count at zero. Sound calls and stops are
        // counted for the whole desktop, so these are compared as differences.
        const WindowId id = desktop.addWindow(WindowSpec{.title = "alarm"});
        AlarmWindow w(context, time, nullptr, [id] { return id; });
        state.alarmRow = alarm(c.style);
        const std::size_t soundsBefore = desktop.soundCalls().size();
        w.showAlarm();
        EXPECT_EQ(desktop.isWindowTopmost(id), c.onTop);
        time.runFor(3000);
        EXPECT_EQ(desktop.flashCount(id), c.flashing ? 3 : 0);
        // A looping wave sounds once on showing and once in each of the three seconds, 1 + 3 = 4;
        // otherwise there is just the first.
        EXPECT_EQ(desktop.soundCalls().size() - soundsBefore, c.looping ? 4u : 1u);
        const QColor expected =
            c.flashing ? QColor(0, 250, 250) : w.palette().color(QPalette::WindowText);
        EXPECT_EQ(w.textColour(), expected) << "three ticks: yellow, white, cyan";
        const int stopsBefore = desktop.soundStops();
        w.findChild<QPushButton*>("closeButton")->click();
        EXPECT_FALSE(w.isOpen());
        EXPECT_EQ(desktop.soundStops() - stopsBefore, c.looping ? 1 : 0);
    }
}

TEST_F(AlarmWindowTest, ShowsCaptionTextAndTheHeightForItsText) {
    show(alarm("1"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stand up"));
    EXPECT_EQ(window.text(), QStringLiteral("Time to stretch"));
    // In twips: the text has 15 characters, giving 15 * 11 + 200 = 365. The button then starts at
    // 60 + 365 + 212 = 637, and the whole window is 1250 + 365 = 1615 high before the conversion
    // to a client size.
    const int labelHeight = 15 * 11 + 200;
    EXPECT_EQ(label()->parentWidget()->geometry(), twipsRect(120, 60, 4400, labelHeight));
    EXPECT_EQ(closeButton()->geometry().top(), twips(60 + labelHeight + 212));
    EXPECT_EQ(window.height(), clientSizeForWindowTwips(4730, 1250 + labelHeight).height());
    EXPECT_GT(window.height(), closeButton()->geometry().bottom());
    EXPECT_TRUE(closeButton()->isDefault());
}

TEST_F(AlarmWindowTest, CloseLogsTheUserAndEndsTheGroup) {
    show(alarm("1"));
    time.runFor(2000);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isOpen()) << "Escape is not a way out";
    QTest::mouseClick(closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              stamp("09:00:00"), "Running Alarm : Stand up", "Play wave: bell.wav",
                              "User Closed Alarm at 09:00:02", "End Log", ""}));
    const std::size_t flashes = static_cast<std::size_t>(desktop.flashCount(desktopWindow));
    time.runFor(5000);
    EXPECT_EQ(static_cast<std::size_t>(desktop.flashCount(desktopWindow)), flashes)
        << "the timers stop with the window";
}

TEST_F(AlarmWindowTest, ClosesByItselfAfterItsMinutes) {
    show(alarm("1", {{field::MaxRunMinutes, "05"}}));
    // "05" is read as five minutes. The first run stops at 4:59, one second short, and the next
    // second completes 5:00.
    time.runFor(4 * 60000 + 59000);
    EXPECT_TRUE(window.isOpen());
    time.runFor(1000);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(tail(3), (std::vector<std::string>{"Alarm shut off at 09:05:00", "End Log", ""}));
}

TEST_F(AlarmWindowTest, ClosingByTheWindowManagerEndsTheGroupOnce) {
    show(alarm("5"));
    // The second close must find nothing left to end: one sound stop, and one End Log straight
    // after the wave line. No line about the user is logged on this path.
    window.close();
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(desktop.soundStops(), 1);
    EXPECT_EQ(tail(3), (std::vector<std::string>{"Play wave: bell.wav", "End Log", ""}));
}

TEST_F(AlarmWindowTest, ASecondAlarmTakesOverTheOpenWindowFromTheNextTick) {
    show(alarm("1", {{field::MaxRunMinutes, "2"}}));
    const QSize firstSize = window.size();
    const std::size_t logged = logLines().size();
    // The first alarm is still open here with a limit of 2 minutes. Text and colour change to the
    // second record at the next tick, while title, size and limit stay with the first, although
    // the second record has "0" minutes.
    const int second = addRecord("Alarm", {{field::Description, "Lunch"},
                                           {field::AlarmText, "Go and eat something warm now"},
                                           {field::Style, "2"},
                                           {field::MaxRunMinutes, "0"}});
    show(second);
    EXPECT_EQ(logLines().size(), logged) << "the second alarm's opening is not logged";
    time.runFor(1000);
    EXPECT_EQ(window.text(), QStringLiteral("Go and eat something warm now"));
    EXPECT_EQ(window.textColour(), QColor(250, 250, 0));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stand up"));
    EXPECT_EQ(window.size(), firstSize);
    time.runFor(2 * 60000);
    EXPECT_FALSE(window.isOpen()) << "the first alarm's auto-close count holds";
}

TEST_F(AlarmWindowTest, EachShowingStartsFromTheTextsOwnColourAndTakesTheFocus) {
    // Taken before anything is shown, as the colour to which a reused window must return.
    const QColor startColour = window.textColour();
    show(alarm("2"));  // flashing
    time.runFor(2000);
    ASSERT_NE(window.textColour(), startColour) << "the flashing changed the colour";
    closeButton()->click();
    show(alarm("1"));  // simple, reusing the window
    EXPECT_EQ(window.textColour(), startColour);
    time.runFor(2000);
    EXPECT_EQ(window.textColour(), startColour) << "a simple alarm does not flash";
    // The window is active with Close focused: Enter closes it.
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(window.focusWidget(), closeButton());
    QTest::keyClick(closeButton(), Qt::Key_Return);
    EXPECT_FALSE(window.isOpen());
}

TEST_F(AlarmWindowTest, OpensAgainAfterClosing) {
    show(alarm("1"));
    closeButton()->click();
    show(alarm("4"));
    EXPECT_TRUE(window.isOpen());
    // Checked before the clock moves: the index is 1 on opening, ahead of any tick. One second
    // later there has been one flash.
    EXPECT_EQ(window.controller().colourIndex(), 1);
    EXPECT_TRUE(desktop.isWindowTopmost(desktopWindow));
    time.runFor(1000);
    EXPECT_EQ(desktop.flashCount(desktopWindow), 1);
}

}  // namespace
}  // namespace zelvaret::testing
