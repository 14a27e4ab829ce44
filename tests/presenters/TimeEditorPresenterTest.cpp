/*
 * Drives TimeEditorPresenter and readShortDate through GoogleTest, with a three-row event table
 * and a clock that stands still. A typical test puts a record in row 2, opens an editor on it,
 * makes the calls a window would make and compares the texts, selections and stored codes. Opening
 * loads the schedule into state.editBuffer, so the record has to be in the table before the editor
 * is opened. Typed text waits in its box until a focus-lost call or ok() checks it; a refusal
 * names the box and brings back the stored value. An accepted ok() copies the schedule to the
 * selected row and sets state.dataChanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "log/DateTimeText.h"
#include "log/ShortDateReader.h"
#include "platform/Clock.h"
#include "ui/presenters/TimeEditorPresenter.h"

// glibc's newlocale keeps its copy of LOCPATH (set by the tests to find the
// locales they generate) for good; the leak checker is told to accept it.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its unmangled name, which is why it has C linkage and sits
    // outside the namespaces. Each line of the returned text is one suppression, matched against
    // the call stack of the leaked allocation.
    return "leak:__argz_add_sep\n";
}

namespace zelvaret {
namespace {

using Control = TimeEditorPresenter::Control;
using Mode = TimeEditorPresenter::Mode;
using TimeBox = TimeEditorPresenter::TimeBox;

// The time is a public field so that a test can move it while an editor is open. The presenter
// asks the clock again at each "now" call, so setting t.hour to 7 makes the next timeNow() store
// "07".
class FixedClock : public Clock {
  public:
    // Wednesday, December 23 2026, 15:40:05.
    LocalDateTime t{2026, 12, 23, 15, 40, 5, 0, 4};
    LocalDateTime now() const override { return t; }
};

// Builds on blankRecord(), so fields without a parameter keep their blank values. A day code is
// one digit plus a repetition part, and a date code is "mm-dd-yyyy" plus the same kind of part.
// The part reads "*", "+" for on or "-" for off, two digits of count, one digit of unit, two
// digits of interval: "8*+05115" is day choice 8, repeating, count 05, unit 1, interval 15.
EventRecord scheduled(std::string type, std::string mode, std::string dayCode, std::string dateCode,
                      std::string hour, std::string minute, std::string second,
                      std::string maxLength = "00") {
    EventRecord record = blankRecord();
    record[field::Description] = "Backup";
    record[field::Type] = std::move(type);
    record[field::ScheduleMode] = std::move(mode);
    record[field::DayCode] = std::move(dayCode);
    record[field::DateCode] = std::move(dateCode);
    record[field::Hour] = std::move(hour);
    record[field::Minute] = std::move(minute);
    record[field::Second] = std::move(second);
    record[field::MaxRunMinutes] = std::move(maxLength);
    return record;
}

// Three rows shown in the order 2, 0, 1; the first list position (row 2) is
// selected.
class TimeEditorPresenterTest : public ::testing::Test {
  protected:
    // Rows 0 and 1 get the same filled record while row 2 stays blank, so a write to the wrong row
    // shows up. selectedPosition counts places in displayOrder, not rows: position 0 leads to row
    // 2, position 1 to row 0.
    TimeEditorPresenterTest() {
        EventRecord other = scheduled("Alarm", "By Day", "1*-01001", "", "08", "00", "00");
        state.table.replaceAll({other, other, blankRecord()});
        state.displayOrder = {{2}, {0}, {1}};
        state.selectedPosition = 0;
    }
    // Replaces row 2 whatever the current selection is. Call it before open(), because an editor
    // that is already open keeps the values it loaded.
    void select(EventRecord record) { state.table.setRow(2, std::move(record)); }
    // The title takes the event type from row 2 at this moment, so it follows the record stored
    // last by select().
    TimeEditorPresenter open(const DateTimeText& dates) {
        return TimeEditorPresenter(
            state, "When to run this " + std::string(state.table.field(2, field::Type)), clock,
            dates);
    }
    // The "C" locale writes short dates as mm/dd/yy, which makes expected texts such as "12/23/26"
    // independent of the machine's settings.
    TimeEditorPresenter open() { return open(cLocale); }
    // Returns a copy of row 2 as the table holds it, so it shows what ok() wrote and not what is
    // still in the edit buffer.
    EventRecord written() const { return state.table.record(2); }

    // The fixture owns the state, clock and date texts and outlives the editors, which are local
    // to the test bodies and work on these objects.
    AppState state;
    FixedClock clock;
    const DateTimeText cLocale{"C"};
};

// Checks both halves of a blank record's life: the defaults shown on opening, which leave
// dataChanged alone, and the full codes that ok() stores even if the user touches nothing.
TEST_F(TimeEditorPresenterTest, ANewRecordOpensAsNeverAndOkFillsInTheNeutralValues) {
    TimeEditorPresenter editor = open();
    EXPECT_EQ(editor.mode(), Mode::ByDay);
    EXPECT_EQ(editor.dayCaption(), "Event Day");
    EXPECT_TRUE(editor.showsDayList());
    EXPECT_FALSE(editor.showsDateBox());
    // Looks the label up through the selection, so the check is about what the user reads. The
    // position itself is confirmed by the leading 9 of the day code written below.
    EXPECT_EQ(TimeEditorPresenter::dayChoices()[static_cast<std::size_t>(editor.daySelection())],
              "Never");
    EXPECT_EQ(editor.timeText(TimeBox::Hour), "00");
    EXPECT_EQ(editor.timeText(TimeBox::Minute), "00");
    EXPECT_EQ(editor.timeText(TimeBox::Second), "00");
    EXPECT_EQ(editor.maxLengthSelection(), 0);
    EXPECT_TRUE(editor.maxLengthEnabled());
    EXPECT_FALSE(editor.repeatChecked());
    EXPECT_FALSE(editor.repetitionFieldsEnabled());
    EXPECT_EQ(editor.countText(), "01");
    EXPECT_EQ(editor.unitSelection(), 0);
    EXPECT_EQ(editor.intervalText(), "01");
    // A record without a start date shows today's date, taken from the fixed clock.
    EXPECT_EQ(editor.dateText(), "12/23/26");
    EXPECT_EQ(editor.repeatCaption(), " Repeat this Event");
    EXPECT_FALSE(state.dataChanged);

    EXPECT_FALSE(editor.ok().has_value());
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(written()[field::DayCode], "9*-01001");
    EXPECT_EQ(written()[field::ScheduleMode], "By Day");
    // The date code is completed in By Day mode too: the date shown is stored with a four-digit
    // year and a switched-off repetition of count 01, unit 0, interval 01.
    EXPECT_EQ(written()[field::DateCode], "12-23-2026*-01001");
    EXPECT_EQ(written()[field::Hour], "00");
    EXPECT_EQ(written()[field::Minute], "00");
    EXPECT_EQ(written()[field::Second], "00");
    EXPECT_EQ(written()[field::MaxRunMinutes], "00");
    EXPECT_EQ(written()[field::Description], "New Event");
}

// Opens an editor on one record after another and compares each box, list position and flag. Input
// that can't be used falls back to a default instead of stopping the editor from opening.
TEST_F(TimeEditorPresenterTest, OpeningReadsTheScheduleFields) {
    struct Case {
        const char* what;
        EventRecord record;
        Mode mode;
        // Position in the day list, equal to the leading digit of the day code; an empty or
        // non-digit code gives 9, "Never".
        int day;
        std::string date;
        std::array<std::string, 3> time;
        // Position in maxLengthChoices(), not minutes: "30" is entry 6 and "480" is entry 11. A
        // length missing from the list, such as "90", selects entry 0.
        int maxLength;
        bool repeat;
        std::string count;
        // Position in the unit list of the current mode. In these cases it equals the unit digit
        // of the repetition part.
        int unit;
        std::string interval;
    };
    // The repetition shown comes from the part that belongs to the mode: "3*-01001" with
    // "12-24-1999*+03404" in By Date mode shows a checked box, count 03, unit 4 and interval 04.
    // Date and repetition are read separately, so "garbage*+05001" loses its date, shows today and
    // still repeats 5 times. A date without a "*" part gets the off state with 01, 0 and 01. Hour
    // "30", minute "75" and second "x" each become "00", and "7" is padded to "07". "by date" in
    // lower case isn't recognized and opens as By Day.
    const Case cases[] = {
        {"weekdays, every 15 hours",
         scheduled("Event", "By Day", "8*+05115", "", "7", "5", "0", "30"),
         Mode::ByDay,
         8,
         "12/23/26",
         {"07", "05", "00"},
         6,
         true,
         "05",
         1,
         "15"},
        {"by date, every 4 months",
         scheduled("Event", "By Date", "3*-01001", "12-24-1999*+03404", "18", "00", "00", "480"),
         Mode::ByDate,
         3,
         "12/24/99",
         {"18", "00", "00"},
         11,
         true,
         "03",
         4,
         "04"},
        {"a date without a repetition part",
         scheduled("Event", "By Date", "9", "01-02-2027", "23", "59", "59"),
         Mode::ByDate,
         9,
         "01/02/27",
         {"23", "59", "59"},
         0,
         false,
         "01",
         0,
         "01"},
        {"no start date",
         scheduled("Event", "By Date", "2*-01001", "garbage*+05001", "1", "2", "3"),
         Mode::ByDate,
         2,
         "12/23/26",
         {"01", "02", "03"},
         0,
         true,
         "05",
         0,
         "01"},
        {"the mode compares exactly",
         scheduled("Event", "by date", "5*-01001", "", "", "", ""),
         Mode::ByDay,
         5,
         "12/23/26",
         {"00", "00", "00"},
         0,
         false,
         "01",
         0,
         "01"},
        {"empty day field, length not in the list",
         scheduled("Event", "By Day", "", "", "30", "75", "x", "90"),
         Mode::ByDay,
         9,
         "12/23/26",
         {"00", "00", "00"},
         0,
         false,
         "01",
         0,
         "01"},
        {"a day field that is not a digit",
         scheduled("Event", "By Day", "x*+02001", "", "10", "00", "00"),
         Mode::ByDay,
         9,
         "12/23/26",
         {"10", "00", "00"},
         0,
         true,
         "02",
         0,
         "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.record);
        TimeEditorPresenter editor = open();
        EXPECT_EQ(editor.mode(), c.mode);
        EXPECT_EQ(editor.dayCaption(), c.mode == Mode::ByDate ? "Event Date" : "Event Day");
        EXPECT_EQ(editor.daySelection(), c.day);
        EXPECT_EQ(editor.dateText(), c.date);
        EXPECT_EQ(editor.timeText(TimeBox::Hour), c.time[0]);
        EXPECT_EQ(editor.timeText(TimeBox::Minute), c.time[1]);
        EXPECT_EQ(editor.timeText(TimeBox::Second), c.time[2]);
        EXPECT_EQ(editor.maxLengthSelection(), c.maxLength);
        EXPECT_EQ(editor.repeatChecked(), c.repeat);
        EXPECT_EQ(editor.repetitionFieldsEnabled(), c.repeat);
        EXPECT_EQ(editor.countText(), c.count);
        EXPECT_EQ(editor.unitSelection(), c.unit);
        EXPECT_EQ(editor.intervalText(), c.interval);
        // The time fields and the length hold list entries from the opening on.
        EXPECT_EQ(state.editBuffer[field::Hour], c.time[0]);
        EXPECT_EQ(state.editBuffer[field::Minute], c.time[1]);
        EXPECT_EQ(state.editBuffer[field::Second], c.time[2]);
        EXPECT_EQ(state.editBuffer[field::MaxRunMinutes],
                  TimeEditorPresenter::maxLengthChoices()[static_cast<std::size_t>(c.maxLength)]);
    }
}

// The day code and the date code carry separate repetition settings, and the boxes show the one of
// the current mode. Edits made in one mode have to survive a switch to the other, and ok() writes
// both codes whichever mode is current.
TEST_F(TimeEditorPresenterTest, ModeSwitchesKeepBothRepetitionParts) {
    select(scheduled("Event", "By Day", "8*+05115", "06-01-2027*-01001", "09", "00", "00"));
    TimeEditorPresenter editor = open();
    // By day there are two units and by date five, so a list position is only meaningful together
    // with its mode.
    EXPECT_EQ(TimeEditorPresenter::unitChoices(Mode::ByDay).size(), 2u);

    editor.modeChosen(1);
    EXPECT_EQ(editor.mode(), Mode::ByDate);
    EXPECT_TRUE(editor.showsDateBox());
    EXPECT_FALSE(editor.showsDayList());
    EXPECT_EQ(editor.dayCaption(), "Event Date");
    EXPECT_EQ(state.editBuffer[field::ScheduleMode], "By Date");
    EXPECT_FALSE(editor.repeatChecked()) << "the date part is off";
    EXPECT_EQ(editor.countText(), "01");
    EXPECT_EQ(TimeEditorPresenter::unitChoices(Mode::ByDate).size(), 5u);
    // These edits go to the date part alone. On, count 10, unit 2 and interval 3 turn "*-01001"
    // into "*+10203".
    editor.repeatToggled(true);
    editor.countTextChanged("10");
    EXPECT_FALSE(editor.countFocusLost().has_value());
    editor.unitChosen(2);
    editor.intervalTextChanged("3");
    EXPECT_FALSE(editor.intervalFocusLost().has_value());
    EXPECT_EQ(editor.intervalText(), "03");

    // Back in By Day mode the boxes must show the untouched day part "*+05115" again: count 05,
    // unit 1, interval 15.
    editor.modeChosen(0);
    EXPECT_EQ(state.editBuffer[field::ScheduleMode], "By Day");
    EXPECT_TRUE(editor.repeatChecked());
    EXPECT_EQ(editor.countText(), "05");
    EXPECT_EQ(editor.unitSelection(), 1);
    EXPECT_EQ(editor.intervalText(), "15");
    // No focus-lost call follows, so this text is still pending when ok() runs; ok() has to check
    // and pad it to "07" before it writes "8*+07115".
    editor.countTextChanged("7");

    EXPECT_FALSE(editor.ok().has_value()) << "OK checks the count typed last";
    EXPECT_EQ(written()[field::ScheduleMode], "By Day");
    EXPECT_EQ(written()[field::DayCode], "8*+07115");
    EXPECT_EQ(written()[field::DateCode], "06-01-2027*+10203");
}

// A stored unit that the current list can't show must not be lost just because the editor was
// opened, so the selection becomes -1 and the part stays as it is. A position beyond the list is
// ignored, while a real choice replaces the unit digit alone: "*+02310" becomes "*+02110".
TEST_F(TimeEditorPresenterTest, UnitsOutsideTheModesListAreKept) {
    // A day part with unit "3" (weeks) has no position in the by-day list.
    select(scheduled("Event", "By Day", "7*+02310", "", "09", "00", "00"));
    TimeEditorPresenter editor = open();
    EXPECT_EQ(editor.unitSelection(), -1);
    editor.unitChosen(4);  // not a by-day unit
    EXPECT_EQ(editor.dayRepetition().text(), "*+02310");
    editor.unitChosen(1);
    EXPECT_EQ(editor.dayRepetition().text(), "*+02110");
}

// Typing reaches the buffer when the box loses the focus. Accepted text is trimmed but not padded,
// so "7" is stored as "7", although the same value read from a record at opening becomes "07". The
// whole text has to be a number in range: "7pm" is refused and the box goes back to "10".
TEST_F(TimeEditorPresenterTest, TimeBoxesAreCheckedWhenTheyLoseTheFocus) {
    struct Case {
        TimeBox box;
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* stored;
    };
    const Case cases[] = {
        {TimeBox::Hour, "7", nullptr, "7"},
        {TimeBox::Hour, "23", nullptr, "23"},
        {TimeBox::Hour, " 0 ", nullptr, "0"},
        {TimeBox::Hour, "24", "Hour must be between 0 and 23", "10"},
        {TimeBox::Hour, "25", "Hour must be between 0 and 23", "10"},
        {TimeBox::Hour, "-1", "Hour must be between 0 and 23", "10"},
        {TimeBox::Hour, "abc", "Hour must be between 0 and 23", "10"},
        {TimeBox::Hour, "", "Hour must be between 0 and 23", "10"},
        {TimeBox::Hour, "7pm", "Hour must be between 0 and 23", "10"},
        {TimeBox::Minute, "59", nullptr, "59"},
        {TimeBox::Minute, "60", "Minute must be between 0 and 59", "20"},
        {TimeBox::Second, "5", nullptr, "5"},
        {TimeBox::Second, "60", "Second must be between 0 and 59", "30"},
    };
    // Both arrays are indexed by the numeric value of TimeBox, so their order must match the order
    // of its enumerators.
    const int fields[] = {field::Hour, field::Minute, field::Second};
    const Control boxes[] = {Control::HourBox, Control::MinuteBox, Control::SecondBox};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from 10:20:30 again. Three different values make it visible which field
        // a refused box was restored from.
        select(scheduled("Event", "By Day", "7*-01001", "", "10", "20", "30"));
        TimeEditorPresenter editor = open();
        const auto box = static_cast<std::size_t>(c.box);
        editor.timeTextChanged(c.box, c.typed);
        const std::optional<TimeEditorPresenter::Refusal> refusal = editor.timeFocusLost(c.box);
        // The assertion leaves the test on a mismatch, so the dereferences below run only for an
        // expected refusal.
        ASSERT_EQ(refusal.has_value(), c.message != nullptr);
        if (refusal) {
            EXPECT_EQ(refusal->notice.title, "Zelvaret");
            EXPECT_EQ(refusal->notice.text, c.message);
            EXPECT_EQ(refusal->box, boxes[box]);
        }
        EXPECT_EQ(state.editBuffer[static_cast<std::size_t>(fields[box])], c.stored);
        EXPECT_EQ(editor.timeText(c.box), c.stored) << "the box shows the stored value";
        // The check uses up the pending text whether it was accepted or refused, so a user who
        // leaves the box again doesn't get the same message twice.
        EXPECT_FALSE(editor.timeFocusLost(c.box).has_value()) << "checked once per typing";
    }
}

// A list choice is a finished value and skips the focus-lost check. Position and value coincide,
// so position 5 is stored as "05". It must also drop text typed before: otherwise the pending "12"
// would overwrite the "05" when the box loses the focus.
TEST_F(TimeEditorPresenterTest, ChoosingATimeFromTheListStoresItAtOnce) {
    TimeEditorPresenter editor = open();
    editor.timeChosen(TimeBox::Minute, 45);
    EXPECT_EQ(state.editBuffer[field::Minute], "45");
    editor.timeTextChanged(TimeBox::Hour, "12");
    EXPECT_EQ(state.editBuffer[field::Hour], "00") << "typing is stored on leaving the box";
    editor.timeChosen(TimeBox::Hour, 5);
    EXPECT_EQ(state.editBuffer[field::Hour], "05");
    EXPECT_FALSE(editor.timeFocusLost(TimeBox::Hour).has_value());
    EXPECT_EQ(state.editBuffer[field::Hour], "05") << "the choice replaced the typed text";
}

// Count takes 1 to 99 and interval 1 to 59, both trimmed, checked as whole numbers and padded to
// two digits. A refused text leaves the part alone and the box shows the stored digits again.
TEST_F(TimeEditorPresenterTest, CountAndIntervalAreCheckedWhenTheyLoseTheFocus) {
    struct Case {
        bool count;  // else the interval
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* shown;
        const char* part;
    };
    const char* kCount = "Repetition must be a number from 1 to 99";
    const char* kInterval = "Interval must be a number from 1 to 59";
    // All cases start from "*+03102", that is count 03, unit 1, interval 02. Typing "5" as count
    // changes the first two digits and gives "*+05102"; typing "59" as interval changes the last
    // two and gives "*+03159".
    const Case cases[] = {
        {true, "5", nullptr, "05", "*+05102"},    {true, "99", nullptr, "99", "*+99102"},
        {true, " 12 ", nullptr, "12", "*+12102"}, {true, "0", kCount, "03", "*+03102"},
        {true, "100", kCount, "03", "*+03102"},   {true, "-4", kCount, "03", "*+03102"},
        {true, "ten", kCount, "03", "*+03102"},   {true, "", kCount, "03", "*+03102"},
        {true, "5x", kCount, "03", "*+03102"},    {false, "59", nullptr, "59", "*+03159"},
        {false, "1", nullptr, "01", "*+03101"},   {false, "60", kInterval, "02", "*+03102"},
        {false, "0", kInterval, "02", "*+03102"}, {false, "x", kInterval, "02", "*+03102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        select(scheduled("Event", "By Day", "7*+03102", "", "10", "00", "00"));
        TimeEditorPresenter editor = open();
        std::optional<TimeEditorPresenter::Refusal> refusal;
        if (c.count) {
            editor.countTextChanged(c.typed);
            refusal = editor.countFocusLost();
            EXPECT_EQ(editor.countText(), c.shown);
        } else {
            editor.intervalTextChanged(c.typed);
            refusal = editor.intervalFocusLost();
            EXPECT_EQ(editor.intervalText(), c.shown);
        }
        ASSERT_EQ(refusal.has_value(), c.message != nullptr);
        if (refusal) {
            EXPECT_EQ(refusal->notice.text, c.message);
            EXPECT_EQ(refusal->box, c.count ? Control::CountBox : Control::IntervalBox);
        }
        EXPECT_EQ(editor.dayRepetition().text(), c.part);
    }
}

// Toggling changes nothing but the sign of the current mode's part. The date part goes from
// "*-02003" to "*+02003" while the day part stays on, and after the switch to By Day the reverse
// holds.
TEST_F(TimeEditorPresenterTest, TheRepeatBoxSwitchesTheRepetitionOfTheCurrentMode) {
    select(scheduled("Event", "By Date", "7*+03102", "05-05-2027*-02003", "10", "00", "00"));
    TimeEditorPresenter editor = open();
    EXPECT_FALSE(editor.repetitionFieldsEnabled());
    editor.repeatToggled(true);
    EXPECT_TRUE(editor.repetitionFieldsEnabled());
    EXPECT_EQ(editor.dateRepetition().text(), "*+02003");
    EXPECT_EQ(editor.dayRepetition().text(), "*+03102");
    editor.modeChosen(0);
    editor.repeatToggled(false);
    EXPECT_EQ(editor.dayRepetition().text(), "*-03102") << "count, unit and interval stay";
}

// For a Task the length list is disabled, yet the field is still normalized on opening: "77" isn't
// in the list, so "00" is selected and ok() writes it.
TEST_F(TimeEditorPresenterTest, ATaskOpensWithoutTheMaximumLengthButStoresItsEntry) {
    select(scheduled("Task", "By Day", "1*-01001", "", "10", "00", "00", "77"));
    TimeEditorPresenter editor = open();
    EXPECT_FALSE(editor.maxLengthEnabled());
    EXPECT_EQ(editor.repeatCaption(), " Repeat this Task");
    ASSERT_FALSE(editor.ok().has_value());
    EXPECT_EQ(written()[field::MaxRunMinutes], "00");
}

// now() sets day and time together, timeNow() the time alone and dayNow() the day alone. The
// returned flag tells the window whether to move the focus to the date box, which By Day mode
// doesn't need.
TEST_F(TimeEditorPresenterTest, NowSetsTheDayOrTheDateAndTheTime) {
    select(scheduled("Event", "By Day", "9*-01001", "01-01-2027*-01001", "10", "00", "00"));
    TimeEditorPresenter editor = open();
    EXPECT_FALSE(editor.now()) << "by day the focus stays";
    EXPECT_EQ(editor.daySelection(), 3) << "Wednesday";
    EXPECT_EQ(state.editBuffer[field::Hour], "15");
    EXPECT_EQ(state.editBuffer[field::Minute], "40");
    EXPECT_EQ(state.editBuffer[field::Second], "05");
    EXPECT_EQ(editor.timeText(TimeBox::Second), "05");

    // Only the time may change here; the day selection must still be the 3 set by now().
    clock.t.hour = 7;
    editor.timeNow();
    EXPECT_EQ(state.editBuffer[field::Hour], "07");
    EXPECT_EQ(editor.daySelection(), 3);

    // Nothing but the day of the month is changed in the clock, so the expected 0 has to be worked
    // out from the calendar date.
    clock.t.day = 20;  // a Sunday
    EXPECT_FALSE(editor.dayNow());
    EXPECT_EQ(editor.daySelection(), 0);
}

// By date, now() puts today's date in the box as if it had been typed. The stored start date
// therefore stays "01-01-2027" until the box is checked, here by ok(). The repetition "*+02201" is
// kept, and the day selection isn't touched.
TEST_F(TimeEditorPresenterTest, NowByDateFillsTheDateBoxAndOkTakesIt) {
    select(scheduled("Event", "By Date", "9*-01001", "01-01-2027*+02201", "10", "00", "00"));
    TimeEditorPresenter editor = open();
    EXPECT_EQ(editor.dateText(), "01/01/27");
    EXPECT_TRUE(editor.now()) << "the date box takes the focus";
    EXPECT_EQ(editor.dateText(), "12/23/26");
    EXPECT_EQ(editor.startDate(), "01-01-2027") << "until the box loses the focus";
    EXPECT_EQ(editor.daySelection(), 9);
    ASSERT_FALSE(editor.ok().has_value());
    EXPECT_EQ(written()[field::DateCode], "12-23-2026*+02201");
    EXPECT_EQ(written()[field::Hour], "15");
}

TEST_F(TimeEditorPresenterTest, CancelLeavesTheTableAsItWas) {
    select(scheduled("Event", "By Day", "8*+05115", "06-01-2027*-01001", "09", "00", "00"));
    // A copy of all rows, so that a change in any of them would be noticed and not just one in the
    // selected row.
    const std::vector<EventRecord> before = state.table.records();
    {
        // The inner block ends the editor's life without ok(), which is what cancelling amounts
        // to. Neither the edits nor the destructor may touch the table or set dataChanged.
        TimeEditorPresenter editor = open();
        editor.modeChosen(1);
        editor.repeatToggled(true);
        editor.timeChosen(TimeBox::Hour, 3);
        editor.maxLengthChosen(4);
        editor.now();
    }
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

// ok() runs the checks for boxes that never lost the focus. A refusal must come before any
// writing, so the table and dataChanged are compared after the first attempt.
TEST_F(TimeEditorPresenterTest, OkWithARefusedBoxWritesNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each one leaves
        // an unchecked text in its box.
        void (*type)(TimeEditorPresenter&);
        Control box;
    };
    const Case cases[] = {
        {"hour", [](TimeEditorPresenter& e) { e.timeTextChanged(TimeBox::Hour, "31"); },
         Control::HourBox},
        {"count", [](TimeEditorPresenter& e) { e.countTextChanged("0"); }, Control::CountBox},
        {"interval", [](TimeEditorPresenter& e) { e.intervalTextChanged("75"); },
         Control::IntervalBox},
        {"date",
         [](TimeEditorPresenter& e) {
             // The row opens by day, where the date box is hidden, so the mode is switched before
             // the date is typed. "13/45/2027" has neither a valid month nor a valid day.
             e.modeChosen(1);
             e.dateTextChanged("13/45/2027");
         },
         Control::DateBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(scheduled("Event", "By Day", "8*+05115", "06-01-2027*-01001", "09", "00", "00"));
        // The second ok() of the previous case succeeded and set the flag, so it has to be cleared
        // for each case. The row is restored by select() for the same reason.
        state.dataChanged = false;
        const std::vector<EventRecord> before = state.table.records();
        TimeEditorPresenter editor = open();
        c.type(editor);
        const std::optional<TimeEditorPresenter::Refusal> refusal = editor.ok();
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->box, c.box);
        EXPECT_EQ(state.table.records(), before);
        EXPECT_FALSE(state.dataChanged);
        // The refusal put the stored value back and dropped the typed text, so a second attempt
        // has nothing left to refuse and goes through.
        EXPECT_FALSE(editor.ok().has_value()) << "the box shows its stored value again";
        EXPECT_TRUE(state.dataChanged);
    }
}

// The target row is looked up when ok() runs, not remembered from the opening. The editor was
// opened on the blank row 2, but position 1 now leads to row 0, which receives the schedule
// "8*-01001" and keeps its own description.
TEST_F(TimeEditorPresenterTest, OkWritesTheRowSelectedAtThatMoment) {
    TimeEditorPresenter editor = open();
    editor.dayChosen(8);
    state.selectedPosition = 1;  // row 0
    const EventRecord row2 = state.table.record(2);
    ASSERT_FALSE(editor.ok().has_value());
    EXPECT_EQ(state.table.field(0, field::DayCode), "8*-01001");
    EXPECT_EQ(state.table.field(0, field::Description), "Backup") << "fields 0 to 4 stay";
    EXPECT_EQ(state.table.record(2), row2);
}

TEST_F(TimeEditorPresenterTest, OkWithoutASelectedRowWritesNothing) {
    TimeEditorPresenter editor = open();
    // displayOrder has three entries, so position 7 leads to no row. ok() then reports no refusal,
    // writes nothing and leaves dataChanged false.
    state.selectedPosition = 7;
    const std::vector<EventRecord> before = state.table.records();
    EXPECT_FALSE(editor.ok().has_value());
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

// The start date in the user's short date format: shown, typed and stored as
// "mm-dd-yyyy". The locales are generated for the tests (LOCPATH).
TEST_F(TimeEditorPresenterTest, TheDateBoxUsesTheUsersShortDateFormat) {
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    struct LocaleCase {
        const char* locale;
        // Both locales show a four-digit year, unlike the "C" locale used elsewhere in these
        // tests.
        const char* shown;  // of the start date 12-24-1999
        std::vector<Case> cases;
    };
    // The same text can be valid in one locale and not in the other: "12/31/2027" read day first
    // would need a month 31. Dates must exist, so "02/29/2028" is accepted and "02/29/2027" isn't,
    // and all three parts are required. Two-digit years are completed to a century: 99 becomes
    // 1999, 29 becomes 2029.
    const LocaleCase locales[] = {
        {"en_US.UTF-8",
         "12/24/1999",
         {{"1/2/2027", "01-02-2027"},
          {"12/31/27", "12-31-2027"},
          {"02/29/2028", "02-29-2028"},
          {"02/29/2027", nullptr},
          {"24/12/2027", nullptr},
          {"12/24", nullptr},
          {"tomorrow", nullptr},
          {"12/24/99", "12-24-1999"},
          {"1/1/29", "01-01-2029"}}},
        {"de_DE.UTF-8",
         "24.12.1999",
         {{"24.12.2027", "12-24-2027"},
          {"1.2.2027", "02-01-2027"},
          {"31.12.27", "12-31-2027"},
          {"31.02.2027", nullptr},
          {"12/31/2027", nullptr},
          {"24.12.", nullptr}}},
    };
    for (const LocaleCase& l : locales) {
        SCOPED_TRACE(l.locale);
        // Declared outside the inner loop, so one object serves all editors of this locale and
        // outlives them.
        const DateTimeText dates(l.locale);
        // GTEST_SKIP returns from the whole test body, so a missing locale also ends the test for
        // the locales listed after it.
        if (!dates.usingRequestedLocale())
            GTEST_SKIP() << "locale " << l.locale << " not available (needs the locales package)";
        for (const Case& c : l.cases) {
            SCOPED_TRACE(c.typed);
            select(
                scheduled("Event", "By Date", "9*-01001", "12-24-1999*-01001", "10", "00", "00"));
            TimeEditorPresenter editor = open(dates);
            EXPECT_EQ(editor.dateText(), l.shown);
            editor.dateTextChanged(c.typed);
            const std::optional<TimeEditorPresenter::Refusal> refusal = editor.dateFocusLost();
            if (c.stored == nullptr) {
                ASSERT_TRUE(refusal.has_value());
                EXPECT_EQ(refusal->notice.text, "Invalid Date.  Please enter a different date.");
                EXPECT_EQ(refusal->box, Control::DateBox);
                EXPECT_EQ(editor.dateText(), l.shown);
                EXPECT_EQ(editor.startDate(), "12-24-1999");
            } else {
                EXPECT_FALSE(refusal.has_value());
                EXPECT_EQ(editor.startDate(), c.stored);
            }
        }
    }
}

// An empty date box is no error, unlike an empty time, count or interval box: the stored start
// date is kept and ok() writes it back unchanged.
TEST_F(TimeEditorPresenterTest, AnEmptyDateBoxChangesNothing) {
    select(scheduled("Event", "By Date", "9*-01001", "12-24-1999*-01001", "10", "00", "00"));
    TimeEditorPresenter editor = open();
    editor.dateTextChanged("");
    EXPECT_FALSE(editor.dateFocusLost().has_value());
    EXPECT_EQ(editor.startDate(), "12-24-1999");
    ASSERT_FALSE(editor.ok().has_value());
    EXPECT_EQ(written()[field::DateCode], "12-24-1999*-01001");
}

// The pattern decides the order of day, month and year, with "%F" and "%D" standing for their full
// forms. Separators needn't be those of the pattern: "24 12 1999" is read with "%e.%m.%Y", but
// colons are refused. Also refused are a three-digit month or year, a fourth number, month 00 and
// the year 0999. With "%y", 99 gives 1999 and 05 gives 2005.
TEST(ShortDateReader, TakesTheOrderOfThePattern) {
    struct Case {
        const char* text;
        const char* pattern;
        int year, month, day;  // year 0: refused
    };
    const Case cases[] = {
        {"12/24/1999", "%m/%d/%Y", 1999, 12, 24}, {"24.12.1999", "%d.%m.%Y", 1999, 12, 24},
        {"1999-12-24", "%Y-%m-%d", 1999, 12, 24}, {"1999-12-24", "%F", 1999, 12, 24},
        {"12/24/99", "%D", 1999, 12, 24},         {"24-12-05", "%d-%m-%y", 2005, 12, 24},
        {"24 12 1999", "%e.%m.%Y", 1999, 12, 24}, {"24.12.1999.", "%d.%m.%Y.", 1999, 12, 24},
        {"12/24/999", "%m/%d/%Y", 0, 0, 0},       {"123/4/1999", "%m/%d/%Y", 0, 0, 0},
        {"12/24/1999/1", "%m/%d/%Y", 0, 0, 0},    {"12:24:1999", "%m/%d/%Y", 0, 0, 0},
        {"00/10/1999", "%m/%d/%Y", 0, 0, 0},      {"12/24/0999", "%m/%d/%Y", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.pattern);
        const std::optional<CivilDate> date = readShortDate(c.text, c.pattern);
        ASSERT_EQ(date.has_value(), c.year != 0);
        // The assertion above has already confirmed that the refusal was expected, so there are no
        // parts to compare.
        if (!date) continue;
        EXPECT_EQ(date->year, c.year);
        EXPECT_EQ(date->month, c.month);
        EXPECT_EQ(date->day, c.day);
    }
}

// Most help belongs to a group: a caption answers to the mouse, and the list or boxes beside it
// answer to the focus with the same text and mark that caption. The date, count and interval boxes
// answer to both. The repeat box marks itself and is marked for the count box too.
TEST_F(TimeEditorPresenterTest, HelpTextsAndFocusMarks) {
    TimeEditorPresenter editor = open();
    const std::string day =
        "Sets day of week or date for event to run.  Double click here to set to current "
        "day/date.  Press \"CTRL-N\" to set time and date to NOW.";
    const std::string time =
        "Sets the hour, minute and second you want this event to execute.  Uses a 24 hour "
        "clock.  Double click here to set to current time.  Press \"CTRL-N\" to set time and "
        "date to NOW.";
    const std::string length =
        "Sets the maximum time allowed for this event.  00 = No Limit.  If the program doesn't "
        "end on its own, Zelvaret will kill it after the specified amount of time.";
    const std::string mode = "Sets event scheduling mode.";
    const std::string repeat = "Check to enable \"event iteration\"";
    const std::string count =
        "Number of times to repeat this event. (1 to 99).  Note that Zelvaret's event checking "
        "proceedure may have to loop up to this number of times to determine if this event "
        "should be run, so keep this number as small as possible.";
    const std::string unit =
        "Interval at which to repeat this event.  Note that hour and minute intervals apply only "
        "to the same day! (i.e. an event scheduled for 11PM and set to repeat every 2 hours "
        "won't repeat at all.";
    const std::string ok = "Exit Time editor (save changes) and return to main screen.";
    const std::string cancel = "Exit Time editor (don't save changes) and return to main screen.";
    struct Case {
        Control control;
        std::optional<std::string> hover, focus;
        std::optional<Control> marked;
    };
    // An optional without a value, meaning that the presenter offers no help for this kind of
    // event; the comparison tells it apart from a text that is present but empty.
    const std::optional<std::string> none;
    const Case cases[] = {
        {Control::ModeCaption, mode, none, std::nullopt},
        {Control::ModeList, none, mode, Control::ModeCaption},
        {Control::DayCaption, day, none, std::nullopt},
        {Control::DayList, none, day, Control::DayCaption},
        {Control::DateBox, day, day, Control::DayCaption},
        {Control::RunTimeCaption, time, none, std::nullopt},
        {Control::HourBox, none, time, Control::RunTimeCaption},
        {Control::MinuteBox, none, time, Control::RunTimeCaption},
        {Control::SecondBox, none, time, Control::RunTimeCaption},
        {Control::MaxLengthCaption, length, none, std::nullopt},
        {Control::MaxLengthList, none, length, Control::MaxLengthCaption},
        {Control::RepeatBox, repeat, repeat, Control::RepeatBox},
        {Control::CountBox, count, count, Control::RepeatBox},
        {Control::IntervalCaption, unit, none, std::nullopt},
        {Control::IntervalBox, unit, unit, Control::IntervalCaption},
        {Control::UnitList, none, unit, Control::IntervalCaption},
        {Control::OkButton, ok, ok, std::nullopt},
        {Control::CancelButton, cancel, cancel, std::nullopt},
        {Control::Background, std::string(), none, std::nullopt},
    };
    for (const Case& c : cases) {
        // Prints the control's number on a failure, since the cases carry no name of their own.
        SCOPED_TRACE(static_cast<int>(c.control));
        EXPECT_EQ(editor.hoverHelp(c.control), c.hover);
        EXPECT_EQ(editor.focusHelp(c.control), c.focus);
        EXPECT_EQ(TimeEditorPresenter::markedCaption(c.control), c.marked);
    }
}

}  // namespace
}  // namespace zelvaret
