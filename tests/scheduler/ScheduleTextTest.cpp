/*
 * Checks the texts made from schedule records and from the clock, comparing them character for
 * character. A table of records goes through expectTexts, which asks scheduleText for both the
 * display and the sort form of each one. The clock tests drive ClockDisplay with a hand-set
 * FixedClock, or call clockText directly for a single moment. All of them take their date format
 * from a DateTimeText built for a named locale, so tests that need a generated locale first ask
 * usingRequestedLocale and skip when it is absent.
 */
#include <gtest/gtest.h>

#include "TestRecords.h"
#include "scheduler/ClockDisplay.h"
#include "scheduler/ScheduleText.h"

// glibc's newlocale keeps its copy of LOCPATH (set by the tests to find the
// locales they generate) for good; the leak checker is told to accept it.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this hook by its name and matches the pattern against the functions
    // on a leak's allocation stack.
    return "leak:__argz_add_sep\n";
}

namespace zelvaret {
namespace {

using test::byDate;
using test::byDay;
using test::with;

struct TextCase {
    EventRecord record;
    std::string display;
    std::string sort;
};

void expectTexts(const std::vector<TextCase>& cases, const DateTimeText& formats) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(scheduleText(c.record, ScheduleTextForm::Display, formats), c.display);
        EXPECT_EQ(scheduleText(c.record, ScheduleTextForm::Sort, formats), c.sort);
    }
}

TEST(ScheduleText, DayCodesInTheCLocale) {
    const DateTimeText formats("C");
    EventRecord fresh{};  // a new record: field 5 "9", field 24 empty
    fresh[field::DayCode] = "9";
    // The sort form puts a letter in place of the day name and leaves out " at ": 7 gives a, 8
    // gives b, 0 gives c, 3 gives f, 6 gives i and 9 gives j, so everyday and weekday records sort
    // ahead of single days, and "Never" last. Hours, minutes and seconds are copied unpadded, as
    // "1:2:3" shows. An unknown day digit such as x reads as Sunday. A date lacking its dashes or
    // its year becomes "Unspecified", while month 13 has all its parts and comes out as 01/01/00.
    expectTexts(
        {
            {fresh, "Never", "j::"},
            {byDay("8*-01001", "07", "05", "00"), "Weekdays at 07:05:00", "b07:05:00"},
            {byDay("0*-01001", "1", "2", "3"), "Sundays at 1:2:3", "c1:2:3"},
            {byDay("6*+05015", "23", "30", "00"), "Saturdays at 23:30:00", "i23:30:00"},
            {byDay("7*-01001", "", "", ""), "Everyday at ::", "a::"},
            {byDay("x*-01001", "10", "00", "00"), "Sundays at 10:00:00", "c10:00:00"},
            {byDay("", "10", "00", "00"), "Sundays at 10:00:00", "c10:00:00"},
            {with(byDay("3*-01001", "10", "00", "00"), field::ScheduleMode, ""),
             "Wednesdays at 10:00:00", "f10:00:00"},
            {byDate("12-24-1999*-01001", "18", "00", "00"), "12/24/99 at 18:00:00",
             "12/24/9918:00:00"},
            {with(byDate("", "18", "00", "00"), field::ScheduleMode, "by date"),
             "Unspecified at 18:00:00", "Unspecified18:00:00"},
            {byDate("12/24/1999", "18", "00", "00"), "Unspecified at 18:00:00",
             "Unspecified18:00:00"},
            {byDate("12", "18", "00", "00"), "Unspecified at 18:00:00", "Unspecified18:00:00"},
            {byDate("12-24", "18", "00", "00"), "Unspecified at 18:00:00", "Unspecified18:00:00"},
            {byDate("13-01-1999*-01001", "18", "00", "00"), "01/01/00 at 18:00:00",
             "01/01/0018:00:00"},
        },
        formats);
}

// A user locale other than C, generated for the tests (LOCPATH).
TEST(ScheduleText, UsesTheUserShortDateFormat) {
    const DateTimeText us("en_US.UTF-8");
    // Without the locale the object formats as C would, giving 12/24/99 rather than 12/24/1999, so
    // the comparison would fail for a reason unrelated to the code. The skip also leaves the test,
    // so the Dutch part does not run.
    if (!us.usingRequestedLocale())
        GTEST_SKIP() << "locale en_US.UTF-8 not available (needs the locales package)";
    expectTexts({{byDate("12-24-1999*-01001", "18", "00", "00"), "12/24/1999 at 18:00:00",
                  "12/24/199918:00:00"}},
                us);
    const DateTimeText dutch("nl_NL.UTF-8");
    if (!dutch.usingRequestedLocale())
        GTEST_SKIP() << "locale nl_NL.UTF-8 not available (needs the locales package)";
    expectTexts({{byDate("12-24-1999*-01001", "18", "00", "00"), "24-12-99 at 18:00:00",
                  "24-12-9918:00:00"}},
                dutch);
}

class FixedClock : public Clock {
  public:
    // The last two numbers are the millisecond and the weekday, counted from Sunday as 1: 3
    // January 2026 is a Saturday, hence 7.
    LocalDateTime t{2026, 1, 3, 14, 3, 7, 0, 7};
    LocalDateTime now() const override { return t; }
};

TEST(ClockDisplay, ShowsTheTextOnlyWhenItChanges) {
    const DateTimeText formats("C");
    FixedClock clock;
    std::vector<std::string> shown;
    ClockDisplay display(clock, formats, [&](const std::string& text) { shown.push_back(text); });
    EXPECT_TRUE(display.refresh());
    // The text shows whole seconds, so moving only the milliseconds gives the same string, and
    // refresh must return false without calling the callback.
    clock.t.millisecond = 250;
    EXPECT_FALSE(display.refresh());
    clock.t.millisecond = 500;
    EXPECT_FALSE(display.refresh());
    clock.t = {2026, 1, 3, 14, 3, 8, 0, 7};
    EXPECT_TRUE(display.refresh());
    EXPECT_EQ(shown,
              (std::vector<std::string>{" Sat, 01/03/26  14:03:07", " Sat, 01/03/26  14:03:08"}));
    EXPECT_EQ(display.text(), " Sat, 01/03/26  14:03:08");
}

TEST(ClockDisplay, CutsTheUsersWeekdayNameToThreeCharacters) {
    const DateTimeText dutch("nl_NL.UTF-8");
    if (!dutch.usingRequestedLocale())
        GTEST_SKIP() << "locale nl_NL.UTF-8 not available (needs the locales package)";
    // The Dutch name zaterdag is cut to "zat"; the locale's own abbreviation would be the shorter
    // "za".
    EXPECT_EQ(ClockDisplay::clockText({2026, 1, 3, 14, 3, 7, 0, 7}, dutch),
              " zat, 03-01-26  14:03:07");
    const DateTimeText us("en_US.UTF-8");
    ASSERT_TRUE(us.usingRequestedLocale());
    EXPECT_EQ(ClockDisplay::clockText({2026, 1, 3, 14, 3, 7, 0, 7}, us),
              " Sat, 01/03/2026  14:03:07");
}

TEST(ClockDisplay, BringsAnEightBitLocaleIntoUtf8) {
    const DateTimeText spanish("es_ES.ISO-8859-1");
    if (!spanish.usingRequestedLocale())
        GTEST_SKIP() << "locale es_ES.ISO-8859-1 not available (needs the locales package)";
    // Three characters are not three bytes here: the accented letter is one byte, E1, in
    // ISO-8859-1 but two, C3 A1, in UTF-8. The literal is split because a hex escape takes in
    // every hex digit that follows, and the b would otherwise become part of it.
    EXPECT_EQ(ClockDisplay::clockText({2026, 1, 3, 14, 3, 7, 0, 7}, spanish),
              " s\xC3\xA1"
              "b, 03/01/26  14:03:07");
}

TEST(DateTimeText, SystemTimeAndHeaderForms) {
    const DateTimeText c("C");
    EXPECT_EQ(c.systemTime({2026, 1, 3, 14, 3, 7, 0, 7}), "14:03:07");
    EXPECT_EQ(DateTimeText::hhmmss(7, 5, 0), "07:05:00");
    const DateTimeText us("en_US.UTF-8");
    if (!us.usingRequestedLocale()) GTEST_SKIP() << "locale en_US.UTF-8 not available";
    // The user's locale decides between 12 and 24 hours: 14:03:07 in C is 02:03:07 PM here.
    EXPECT_EQ(us.systemTime({2026, 1, 3, 14, 3, 7, 0, 7}), "02:03:07 PM");
    const DateTimeText missing("xx_NOPE.UTF-8");
    EXPECT_FALSE(missing.usingRequestedLocale());
    EXPECT_EQ(missing.shortDate(1999, 12, 24), "12/24/99");  // falls back to C
}

}  // namespace
}  // namespace zelvaret
