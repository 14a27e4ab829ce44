/*
 * Drives an alarm controller by hand: the controller tests fill a record, make it the current row
 * in state.alarmRow, call load() and then fire the timer, button and closed() handlers themselves,
 * so the number of ticks is exact. What the controller tells its window lands in RecordingSurface,
 * while sounds, beeps, flashes and the topmost flag are read from the fixture's desktop, and the
 * wording from its log. The row has to be set before load(), because the controller finds its
 * alarm through that shared state.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/AlarmController.h"

namespace zelvaret::testing {
namespace {

// Records what the controller tells the window.
class RecordingSurface : public AlarmSurface {
  public:
    explicit RecordingSurface(WindowId id) : id_(id) {}
    void setCaption(std::string_view text) override { caption = text; }
    void setText(std::string_view value) override {
        text = value;
        ++textSets;
    }
    void setTextColour(Rgb value) override { colours.push_back(value); }
    void setHeights(int label, int window, int button) override {
        labelHeight = label;
        windowHeight = window;
        buttonTop = button;
    }
    void centreOnScreen() override { ++centred; }
    WindowId window() override { return id_; }
    // Only counts the request. Nothing here answers it with closed(), so a test that wants the end
    // of the log or the stopped sound must call closed() itself.
    void close() override { ++closes; }
    void stopTimers() override { ++timerStops; }

    std::string caption, text;
    int textSets = 0;
    std::vector<Rgb> colours;
    int labelHeight = 0, windowHeight = 0, buttonTop = 0;
    int centred = 0, closes = 0, timerStops = 0;

  private:
    WindowId id_;
};

TEST(AlarmStyle, DecodesTheEditorsCodes) {
    struct Case {
        const char* field;
        bool flashing, looping, onTop;
    };
    // 1, 2, 3 and 7 stay off the top; 0, 4, 5 and 6 go on top, where 4, 5 and 6 flash and loop as
    // 2, 3 and 7 do. An empty field reads as "0".
    const Case cases[] = {
        {"1", false, false, false}, {"2", true, false, false}, {"3", false, true, false},
        {"7", true, true, false},   {"0", false, false, true}, {"4", true, false, true},
        {"5", false, true, true},   {"6", true, true, true},   {"", false, false, true},
    };
    for (const auto& c : cases) {
        AlarmStyle style = AlarmStyle::fromField(c.field);
        EXPECT_EQ(style.flashing, c.flashing) << c.field;
        EXPECT_EQ(style.loopingWave, c.looping) << c.field;
        EXPECT_EQ(style.onTop, c.onTop) << c.field;
    }
}

class AlarmControllerTest : public EngineFixture {
  protected:
    WindowId addAlarmWindow() {
        WindowSpec spec;
        spec.title = "alarm";
        return desktop.addWindow(spec);
    }
    // The extras are written over the defaults after the record is added, so {MaxRunMinutes, "05"}
    // replaces the "00" that otherwise keeps the alarm open. The new row also becomes the current
    // alarm, ready for load().
    int alarmRecord(const std::string& style,
                    std::initializer_list<std::pair<int, std::string>> extra = {}) {
        int row = addRecord("Alarm", {{field::Description, "Stand up"},
                                      {field::AlarmText, "Time to stretch"},
                                      {field::Style, style},
                                      {field::MaxRunMinutes, "00"}});
        for (const auto& [number, value] : extra) state.table.setField(row, number, value);
        state.alarmRow = row;
        return row;
    }
    // Tests call this after the log line was written, so the comparison holds only while the log's
    // clock stands still in between.
    std::string now() const { return log.systemTime(); }

    // The order of these three matters: members are initialised as declared, and the surface needs
    // the window's id, the controller the surface.
    WindowId window = addAlarmWindow();
    RecordingSurface surface{window};
    AlarmController controller{context, surface};
};

TEST_F(AlarmControllerTest, LoadShowsTheAlarmAndLogsItsOpening) {
    alarmRecord("0",
                {{field::PlayWave, "T"}, {field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd"}});
    RecordingSurface s(window);
    AlarmController c(context, s);
    c.load();
    EXPECT_EQ(s.caption, "Stand up");
    EXPECT_EQ(s.text, "Time to stretch");
    // "Time to stretch" has 15 characters, so the label is 15 * 11 + 200 = 365 high, the window
    // 1250 + 365 = 1615, and the button sits at 60 + 365 + 212 = 637.
    EXPECT_EQ(s.labelHeight, 15 * 11 + 200);
    EXPECT_EQ(s.windowHeight, 1250 + 15 * 11 + 200);
    EXPECT_EQ(s.buttonTop, 60 + 15 * 11 + 200 + 212);
    EXPECT_EQ(s.centred, 1);
    EXPECT_TRUE(desktop.isWindowTopmost(window));
    ASSERT_EQ(desktop.soundCalls().size(), 1u);
    EXPECT_EQ(desktop.soundCalls()[0].path, "/snd/bell.wav");
    EXPECT_TRUE(desktop.soundCalls()[0].doNotInterrupt);
    // The missing slash is added in the record itself, not just in the path that is played.
    EXPECT_EQ(state.table.field(state.alarmRow, field::WaveDir), "/snd/");
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{formats.shortDate(2026, 1, 5) + " at " + now(),
                                        "Running Alarm : Stand up", "Play wave: bell.wav"}));
}

// Three characters in five bytes: the label must be 3 * 11 + 200 = 233 high, where counting bytes
// would give 255.
TEST_F(AlarmControllerTest, TheLabelGrowsWithTheCharactersNotTheBytes) {
    alarmRecord("1", {{field::AlarmText, "\xC3\xA9t\xC3\xA9"}});  // "été"
    controller.load();
    EXPECT_EQ(surface.labelHeight, 3 * 11 + 200);
    EXPECT_FALSE(desktop.isWindowTopmost(window));
}

// The cycle has six colours, so the seventh tick is back at yellow. Seven ticks give exactly seven
// colours, which also shows that load() sets none.
TEST_F(AlarmControllerTest, FlashingCyclesTheColoursFromYellow) {
    alarmRecord("2");
    controller.load();
    for (int i = 0; i < 7; ++i) controller.onSecondTimer();
    EXPECT_EQ(surface.colours, (std::vector<Rgb>{{250, 250, 0},
                                                 {250, 250, 250},
                                                 {0, 250, 250},
                                                 {0, 0, 250},
                                                 {0, 0, 0},
                                                 {250, 0, 0},
                                                 {250, 250, 0}}));
    EXPECT_EQ(desktop.flashCount(window), 7);
    EXPECT_TRUE(desktop.soundCalls().empty());
}

TEST_F(AlarmControllerTest, ALoopingWaveIsReplayedEverySecondAndStoppedOnClose) {
    alarmRecord("7",
                {{field::PlayWave, "T"}, {field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd/"}});
    controller.load();
    controller.onSecondTimer();
    controller.onSecondTimer();
    // One play from load() and one from each of the two ticks.
    EXPECT_EQ(desktop.soundCalls().size(), 3u);
    EXPECT_EQ(desktop.flashCount(window), 2);
    EXPECT_FALSE(desktop.isWindowTopmost(window));
    controller.onCloseButton();
    EXPECT_EQ(surface.closes, 1);
    controller.closed();
    EXPECT_EQ(desktop.soundStops(), 1);
    EXPECT_EQ(surface.timerStops, 1);
    auto lines = logLines();
    // load() accounts for the first three lines: date, title and wave. Closing adds the reason,
    // "End Log" and an empty line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "User Closed Alarm at " + now());
    EXPECT_EQ(lines[4], "End Log");
    EXPECT_EQ(lines[5], "");
}

// The wave file is named but has no directory, so a beep stands in for it, once on load() and once
// on the looping tick.
TEST_F(AlarmControllerTest, WithoutAWaveDirectoryItBeeps) {
    alarmRecord("3", {{field::PlayWave, "T"}, {field::WaveFile, "bell.wav"}});
    controller.load();
    controller.onSecondTimer();
    EXPECT_EQ(desktop.beeps(), 2);
    EXPECT_TRUE(desktop.soundCalls().empty());
}

// Style "1" does not loop: the tick adds no second play, and closing sends no stop that would cut
// off the one still sounding.
TEST_F(AlarmControllerTest, ANonLoopingAlarmLetsItsWaveFinish) {
    alarmRecord("1",
                {{field::PlayWave, "T"}, {field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd"}});
    controller.load();
    controller.onSecondTimer();
    controller.closed();
    EXPECT_EQ(desktop.soundCalls().size(), 1u);
    EXPECT_EQ(desktop.soundStops(), 0);
}

TEST_F(AlarmControllerTest, AutoCloseComesAfterItsMinutes) {
    alarmRecord("1", {{field::MaxRunMinutes, "05"}});
    controller.load();
    // Four ticks must leave a "05" alarm open; the fifth closes it.
    for (int minute = 1; minute < 5; ++minute) controller.onMinuteTimer();
    EXPECT_EQ(surface.closes, 0);
    controller.onMinuteTimer();
    EXPECT_EQ(surface.closes, 1);
    controller.closed();
    auto lines = logLines();
    // One line fewer than with a wave: date, title, reason, "End Log" and the empty line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Alarm shut off at " + now());
    EXPECT_EQ(lines[3], "End Log");
}

// Relies on the "00" that alarmRecord() fills in: zero means no limit, not a limit already
// reached.
TEST_F(AlarmControllerTest, ZeroMinutesNeverCloses) {
    alarmRecord("1");
    controller.load();
    for (int minute = 0; minute < 100; ++minute) controller.onMinuteTimer();
    EXPECT_EQ(surface.closes, 0);
}

TEST_F(AlarmControllerTest, ASecondAlarmTakesOverTheOpenWindowsTicks) {
    alarmRecord("1", {{field::MaxRunMinutes, "2"}});
    controller.load();
    int second = addRecord("Alarm", {{field::Description, "Lunch"},
                                     {field::AlarmText, "Eat"},
                                     {field::Style, "2"},
                                     {field::MaxRunMinutes, "30"}});
    // The row changes without a new load(). The next second tick picks up the new text and the
    // flashing style, but the caption stays, and so does the limit read at load(): the window
    // closes after 2 minutes, not after the second record's 30.
    state.alarmRow = second;
    controller.onSecondTimer();
    EXPECT_EQ(surface.text, "Eat");
    EXPECT_EQ(surface.caption, "Stand up");
    EXPECT_EQ(desktop.flashCount(window), 1);
    controller.onMinuteTimer();
    controller.onMinuteTimer();
    EXPECT_EQ(surface.closes, 1);
}

TEST_F(AlarmControllerTest, NothingIsLoggedWhileLoggingIsOff) {
    // Has to be off before load(), which writes the first lines. The sound does not depend on it:
    // with no wave file or directory given, the alarm still beeps once.
    state.settings.keepLog = 0;
    alarmRecord("1", {{field::PlayWave, "T"}});
    controller.load();
    controller.onCloseButton();
    controller.closed();
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(desktop.beeps(), 1);
}

}  // namespace
}  // namespace zelvaret::testing
