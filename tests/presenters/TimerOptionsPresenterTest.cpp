/*
 * Drives the timer options logic without a real window: the fixture tests type an interval, pick a
 * yield mode, leave the box or press OK, then look at what reached the settings. Edits stay inside
 * the presenter until OK, which writes the settings and hands the interval to a callback. An
 * interval outside 100 to 1000 is refused both on leaving the box and on OK, and the box then goes
 * back to the stored value. The last test needs no dialog and compares the help text of each part
 * for pointer and focus.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "ui/presenters/TimerOptionsPresenter.h"

namespace zelvaret {
namespace {

class TimerOptionsPresenterTest : public ::testing::Test {
  protected:
    // 250 lies inside the accepted range, so OK can take it again after a refusal has restored it.
    // The tests enter other values, which makes an unwanted write visible.
    TimerOptionsPresenterTest() {
        settings.checkFreq = 250;
        settings.yieldToOthers = 2;
    }

    // True when OK returned no notice, that is, when it was accepted. The callback records each
    // interval handed to the timer, so a refused OK can be recognised by an empty list.
    bool ok(TimerOptionsPresenter& dialog) {
        return !dialog.ok(settings, [&](int ms) { intervals.push_back(ms); }).has_value();
    }

    Settings settings;
    std::vector<int> intervals;
};

TEST_F(TimerOptionsPresenterTest, OpensWithTheCurrentSettings) {
    TimerOptionsPresenter dialog(settings);
    EXPECT_EQ(dialog.intervalText(), "250");
    EXPECT_EQ(dialog.yieldSelection(), 2);
    EXPECT_EQ(TimerOptionsPresenter::yieldChoices()[0], "Nobody...  Me First!");
}

TEST_F(TimerOptionsPresenterTest, OkWritesBothSettingsAndTheTimerInterval) {
    TimerOptionsPresenter dialog(settings);
    dialog.intervalTextChanged("500");
    dialog.yieldChosen(1);
    EXPECT_FALSE(dialog.intervalFocusLost().has_value());
    EXPECT_TRUE(ok(dialog));
    EXPECT_EQ(settings.checkFreq, 500);
    EXPECT_EQ(settings.yieldToOthers, 1);
    EXPECT_EQ(intervals, (std::vector<int>{500}));
}

TEST_F(TimerOptionsPresenterTest, IntervalIsTheLeadingNumberRounded) {
    // Leading blanks are skipped, reading stops where the number ends, and 999.6 rounds up to
    // 1000. Text without a number gives 0, which the range check then refuses.
    const std::pair<const char*, int> cases[] = {
        {"300", 300}, {"300ms", 300}, {"  420", 420}, {"999.6", 1000}, {"abc", 0}, {"", 0},
    };
    for (const auto& [text, interval] : cases) {
        TimerOptionsPresenter dialog(settings);
        dialog.intervalTextChanged(text);
        EXPECT_EQ(dialog.workingInterval(), interval) << "\"" << text << "\"";
    }
}

TEST_F(TimerOptionsPresenterTest, LeavingTheBoxOutsideTheRangeRestoresCheckFreq) {
    // Both bounds belong to the range: 100 and 1000 pass, 99 and 1001 do not.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {{"50", true},    {"99", true},   {"100", false},
                 {"1000", false}, {"1001", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TimerOptionsPresenter dialog(settings);
        dialog.intervalTextChanged(c.text);
        const std::optional<NoticeText> notice = dialog.intervalFocusLost();
        ASSERT_EQ(notice.has_value(), c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(notice->title, "Sorry, I can't do that");
        EXPECT_EQ(notice->text, "Checking frequency must be between 100 and 1000 milliseconds.");
        EXPECT_EQ(dialog.intervalText(), "250");
        EXPECT_EQ(dialog.workingInterval(), 250);
    }
}

TEST_F(TimerOptionsPresenterTest, OkWithoutLeavingTheBoxRefusesAnIntervalOutsideTheRange) {
    TimerOptionsPresenter dialog(settings);
    dialog.intervalTextChanged("50");
    EXPECT_FALSE(ok(dialog));
    EXPECT_EQ(settings.checkFreq, 250);
    EXPECT_TRUE(intervals.empty());
    EXPECT_EQ(dialog.intervalText(), "250");
    EXPECT_TRUE(ok(dialog));  // the restored value is accepted
    EXPECT_EQ(intervals, (std::vector<int>{250}));
}

TEST_F(TimerOptionsPresenterTest, ClosingWithoutOkChangesNothing) {
    {
        TimerOptionsPresenter dialog(settings);
        dialog.intervalTextChanged("700");
        dialog.yieldChosen(0);
    }
    EXPECT_EQ(settings.checkFreq, 250);
    EXPECT_EQ(settings.yieldToOthers, 2);
}

TEST_F(TimerOptionsPresenterTest, YieldModeWithoutAPositionIsKeptUnlessChosen) {
    // 5 matches no position in the list, so nothing is selected (-1). Choosing 7 is ignored too,
    // and OK leaves the 5 in place instead of overwriting it with a position.
    settings.yieldToOthers = 5;
    TimerOptionsPresenter dialog(settings);
    EXPECT_EQ(dialog.yieldSelection(), -1);
    dialog.yieldChosen(7);
    EXPECT_TRUE(ok(dialog));
    EXPECT_EQ(settings.yieldToOthers, 5);
}

// Which help text each part of the dialog puts on the help line, under the
// pointer and with the focus (nullopt: the line keeps what it shows).
TEST(TimerOptionsHelpTest, EachPartShowsItsSettingsHelp) {
    using Help = std::optional<std::string_view>;
    const Help interval = TimerOptionsPresenter::intervalHelp();
    const Help yield = TimerOptionsPresenter::yieldHelp();
    struct Case {
        TimerOptionsPart part;
        const char* name;
        Help pointer;
        Help focus;
    };
    const Case cases[] = {
        {TimerOptionsPart::Background, "background", std::string_view(), std::nullopt},
        {TimerOptionsPart::IntervalCaption, "interval caption", interval, std::nullopt},
        {TimerOptionsPart::IntervalBox, "interval box", interval, interval},
        {TimerOptionsPart::MillisecondsCaption, "milliseconds caption", interval, std::nullopt},
        {TimerOptionsPart::YieldCaption, "yield caption", yield, std::nullopt},
        {TimerOptionsPart::YieldList, "yield list", std::nullopt, yield},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimerOptionsPresenter::pointerHelp(c.part), c.pointer);
        EXPECT_EQ(TimerOptionsPresenter::focusHelp(c.part), c.focus);
    }
    // A search with rfind from position 0 can match only at the start, so a result of 0 means the
    // help begins with these words. The rest of the text is not checked.
    EXPECT_EQ(interval->rfind("How often to check for scheduled events.", 0), 0u);
    EXPECT_EQ(yield->rfind("Zelvaret normally yields time to other programs", 0), 0u);
}

}  // namespace
}  // namespace zelvaret
