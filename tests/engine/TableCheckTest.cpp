/*
 * Puts small tables of records through checkTable() and compares the findings, wording and order
 * included. The cases start from a sound record made by record(), change the few fields that
 * matter and mostly run through expectFindings(), which gives each case its own table and its own
 * faked answers about files and panels. An empty list of findings is an expectation too: it fixes
 * what the check must not complain about. The day is passed in as kToday, so the results do not
 * move with the calendar.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FakeRecordFacts.h"
#include "engine/TableCheck.h"
#include "platform/CivilDate.h"

namespace zelvaret {

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Finding and outside the unnamed one below. It makes a failed comparison show the row and text
// of the findings.
void PrintTo(const Finding& f, std::ostream* out) {
    *out << "{#" << f.row << " " << f.text << "}";
}

namespace {

using test::FakeRecordFacts;
using Fields = std::initializer_list<std::pair<int, std::string>>;

// The present day of every case: Monday 2026-12-21.
const std::int64_t kToday = dayNumber(2026, 12, 21);

// A sound record of each kind, switched on, every day at 09:00:00, with the
// given fields changed.
EventRecord record(const std::string& type, Fields fields = {}) {
    EventRecord r{};
    r[field::Description] = type + " record";
    r[field::Type] = type;
    r[field::Enabled] = "On";
    r[field::ScheduleMode] = "By Day";
    // Day code 7 is every day. The minus sign after the star switches the repetition off, and what
    // follows it then has no effect.
    r[field::DayCode] = "7*-01001";
    // A date long past does no harm here, because the mode By Day does not read this field.
    r[field::DateCode] = "03-30-1967*-01001";
    r[field::Hour] = "09";
    r[field::Minute] = "00";
    r[field::Second] = "00";
    // An Alarm gets nothing more: it is sound without a wave file.
    if (type == "Event") {
        r[field::ProgramDir] = "/bin/";
        r[field::ProgramFile] = "true";
    } else if (type == "Task") {
        r[field::TaskFunction] = "SendKey";
        r[field::Keystrokes] = "abc~";
        r[field::TargetWindow] = "Editor";
    } else if (type == "Multi") {
        // Row 1 must therefore exist in the table and must not be a Multi itself.
        r[field::Keystrokes] = "<ML>1\xC2\xA4";  // a sound list names a row that exists
    }
    // These go in last, so a case can overwrite a default, also with an empty text. The number
    // serves as an index without a check, so it has to be one of the field constants.
    for (const auto& [number, value] : fields) r[static_cast<std::size_t>(number)] = value;
    return r;
}

EventRecord event(Fields fields = {}) {
    return record("Event", fields);
}

// One table and the findings it must give, in order. The row number in a finding is the record's
// place in the list, counted from 0.
struct Case {
    const char* name;
    std::vector<EventRecord> records;
    std::vector<Finding> expected;
    // Changes the faked answers before the check runs. Without it they stay as constructed, and a
    // sound record then yields no findings.
    std::function<void(FakeRecordFacts&)> arrange = {};
};

void expectFindings(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Names the case in a failure message. The comparison below is an EXPECT, so the cases
        // after a failed one still run.
        SCOPED_TRACE(c.name);
        EventTable table;
        table.replaceAll(c.records);
        FakeRecordFacts facts;
        // Calling an empty std::function would throw, and many cases leave it empty.
        if (c.arrange) c.arrange(facts);
        EXPECT_EQ(checkTable(table, facts, kToday), c.expected);
    }
}

// A record can miss its time through its day code, mode, time, start date or repetition, and the
// finding quotes the part at fault as it was written.
TEST(TableCheck, SchedulesThatNeverFallDue) {
    // A repetition such as +05015 means 5 repetitions, unit 0 for minutes, 15 apart. From 24:00:00
    // they reach 24:15 to 25:15, none of them a time of day, so the record is reported. 09:60:00
    // is no time of day either, but its first repetition under +03015 falls at 10:15, so that
    // record is due. After a minus sign the code may be unreadable, after a plus sign it may not.
    expectFindings({
        {"every day at nine", {event()}, {}},
        {"switched off, even when never due",
         {event({{field::Enabled, "Off"}, {field::DayCode, "9*-01001"}})},
         {}},
        {"day code Never",
         {event({{field::DayCode, "9*-01001"}})},
         {{0, "never due: day code \"Never\""}}},
        {"day code no digit",
         {event({{field::DayCode, "X*-01001"}})},
         {{0, "never due: day code \"X\" is no day"}}},
        {"mode neither",
         {event({{field::ScheduleMode, "Weekly"}})},
         {{0, "never due: schedule mode \"Weekly\" is neither \"By Day\" nor \"By Date\""}}},
        {"mode in another letter case is read", {event({{field::ScheduleMode, "by day"}})}, {}},
        {"hour not a number",
         {event({{field::Hour, "9a"}})},
         {{0, "never due: hour \"9a\" is not a number"}}},
        {"minute empty",
         {event({{field::Minute, ""}})},
         {{0, "never due: minute \"\" is not a number"}}},
        {"second of three digits",
         {event({{field::Second, "000"}})},
         {{0, "never due: second \"000\" is not a number"}}},
        {"one-digit fields are a time", {event({{field::Hour, "9"}, {field::Minute, "5"}})}, {}},
        {"hour out of range",
         {event({{field::Hour, "24"}})},
         {{0, "never due: time \"24:00:00\" is no time of day"}}},
        {"no repetition reaches a time of day",
         {event({{field::Hour, "24"}, {field::DayCode, "7*+05015"}})},
         {{0, "never due: time \"24:00:00\" is no time of day and no repetition reaches one"}}},
        {"a repetition reaches a time of day: due",
         {event({{field::Minute, "60"}, {field::DayCode, "7*+03015"}})},
         {}},
        {"repetition on but unreadable",
         {event({{field::DayCode, "7*+0x015"}})},
         {{0, "never due: repetition \"*+0x015\" is switched on but unreadable"}}},
        {"an unreadable repetition that is off is no fault",
         {event({{field::DayCode, "7*-0x015"}})},
         {}},
        {"By Day ignores field 25", {event({{field::DateCode, "nonsense"}})}, {}},
        {"start no real date",
         {event({{field::ScheduleMode, "By Date"}, {field::DateCode, "02-30-2027*-01001"}})},
         {{0, "never due: start date \"02-30-2027\" is no real date"}}},
        {"date repetition unreadable",
         {event({{field::ScheduleMode, "By Date"}, {field::DateCode, "12-21-2026*+aa201"}})},
         {{0, "never due: repetition \"*+aa201\" is switched on but unreadable"}}},
    });
}

// The check is given the day but not the hour, so a record dated today still counts as due. For a
// date that has passed, the finding mentions repetitions where they are switched on.
TEST(TableCheck, DatesThatHavePassed) {
    auto byDate = [](const std::string& dateCode) {
        return event({{field::ScheduleMode, "By Date"}, {field::DateCode, dateCode}});
    };
    // Today is 12-21. +02201 adds two single days: from 12-10 the last one is 12-12 and has
    // passed, from 12-19 it is 12-21 and the record is still due. +02401 adds months, so 10-31
    // reaches 12-31. +03301 adds three weeks to 11-02 and ends on 11-23. The minute repetitions of
    // +05010 run from 09:10 to 09:50 and so stay within yesterday.
    expectFindings({
        {"today", {byDate("12-21-2026*-01001")}, {}},
        {"yesterday",
         {byDate("12-20-2026*-01001")},
         {{0, "no longer due: its start date 12-20-2026 lies before today"}}},
        {"yesterday with minute repetitions",
         {byDate("12-20-2026*+05010")},
         {{0, "no longer due: its start date 12-20-2026 and every repetition lie before today"}}},
        {"every repetition before today",
         {byDate("12-10-2026*+02201")},
         {{0, "no longer due: its start date 12-10-2026 and every repetition lie before today"}}},
        {"the last day repetition is today", {byDate("12-19-2026*+02201")}, {}},
        {"a month repetition still to come", {byDate("10-31-2026*+02401")}, {}},
        {"week repetitions that have passed",
         {byDate("11-02-2026*+03301")},
         {{0, "no longer due: its start date 11-02-2026 and every repetition lie before today"}}},
    });
}

// When two records fall due in the same second, the one in the lower row runs. A record is
// reported when a lower row meets it at all its coming times; a single time of its own is enough
// to keep it out of the findings. The type does not matter: an Event can hide an Alarm.
TEST(TableCheck, RecordsHiddenBehindALowerRow) {
    // This builds By Day records and onDate() By Date ones. Both leave minute and second at 00, so
    // rows with the same hour meet in the same second on the days they share.
    auto at = [](const std::string& dayCode, const std::string& hour,
                 const std::string& type = "Event") {
        return record(type, {{field::DayCode, dayCode}, {field::Hour, hour}});
    };
    auto onDate = [](const std::string& dateCode, const std::string& hour) {
        return event(
            {{field::ScheduleMode, "By Date"}, {field::DateCode, dateCode}, {field::Hour, hour}});
    };
    // The cases below can share this text because the row that hides another is #0 wherever they
    // expect a finding.
    const std::string hiddenBy0 =
        "hidden: #0 falls due in the same second on every day this record could run, so only #0 "
        "runs";
    // Day code 8 is Monday to Friday and 1 is Monday. From 08 with +05101 a row runs hourly until
    // 13, which covers 10 and 11 of the second row; with +01101 it covers 08 and 09, so a row due
    // at 09, 10 and 11 stays visible. 12-28-2026 is a Monday, as are 12-21 and its three weekly
    // repetitions. The record from 12-20 has only 12-21 left, and row 0 runs then.
    expectFindings({
        {"weekdays behind every day",
         {at("7*-01001", "09"), at("8*-01001", "09", "Alarm")},
         {{1, hiddenBy0}}},
        {"every day behind weekdays runs at the weekend",
         {at("8*-01001", "09"), at("7*-01001", "09")},
         {}},
        {"one second apart", {at("7*-01001", "09"), event({{field::Second, "01"}})}, {}},
        {"every repetition falls on a repetition of the lower row",
         {at("7*+05101", "08"), at("1*+01101", "10")},
         {{1, hiddenBy0}}},
        {"a repetition beyond the lower row's", {at("7*+01101", "08"), at("7*+02101", "09")}, {}},
        {"a date on a weekday of a lower By Day row",
         {at("1*-01001", "09"), onDate("12-28-2026*-01001", "09")},
         {{1, hiddenBy0}}},
        {"date repetitions that all fall on the lower row's weekdays",
         {at("1*-01001", "09"), onDate("12-21-2026*+03301", "09")},
         {{1, hiddenBy0}}},
        {"a By Day row is not hidden by a date",
         {onDate("12-28-2026*-01001", "09"), at("1*-01001", "09")},
         {}},
        {"the same date and second",
         {onDate("12-28-2026*-01001", "09"), onDate("12-28-2026*-01001", "09")},
         {{1, hiddenBy0}}},
        {"only the days from today on count",
         {onDate("12-21-2026*-01001", "09"), onDate("12-20-2026*+01201", "09")},
         {{1, hiddenBy0}}},
        {"a switched-off row hides nothing", {event({{field::Enabled, "Off"}}), event()}, {}},
        {"the lowest of the rows that hide it is named",
         {at("1*-01001", "09"), at("7*-01001", "09"), at("1*-01001", "09")},
         {{2, hiddenBy0}}},
    });
}

// The faked answers are keyed by the exact text the check asks about, so these cases also fix how
// it joins directories and file names.
TEST(TableCheck, EventsWhoseProgramsDocumentsAndDirectoriesAreMissing) {
    // A separator is added where the directory lacks one: /opt/tool and run give /opt/tool/run,
    // and an empty directory gives /run. The command line is part of the lookup but not of the
    // message. A program's working directory is looked up without its final separator, /work/gone/
    // as /work/gone, and one written without it is reported as unused. For a Reload program an
    // empty time limit counts as a minute, while 00 means no limit and hence no reload.
    expectFindings({
        {"program missing",
         {event({{field::ProgramDir, "/opt/tool/"}, {field::ProgramFile, "run"}})},
         {{0, "program \"/opt/tool/run\" does not exist"}},
         [](FakeRecordFacts& f) { f.programs["/opt/tool/run"] = PathState::Missing; }},
        {"the command line is resolved with the program",
         {event({{field::ProgramDir, "/opt/tool"},
                 {field::ProgramFile, "run"},
                 {field::CommandLine, "-x"}})},
         {{0, "program \"/opt/tool/run\" is not executable"}},
         [](FakeRecordFacts& f) { f.programs["/opt/tool/run -x"] = PathState::NotPermitted; }},
        {"an empty directory is the root",
         {event({{field::ProgramDir, ""}, {field::ProgramFile, "run"}})},
         {{0, "program \"/run\" is in a directory that does not exist"}},
         [](FakeRecordFacts& f) { f.programs["/run"] = PathState::DirectoryMissing; }},
        {"working directory missing",
         {event({{field::WorkingDir, "/work/gone/"}})},
         {{0, "working directory \"/work/gone/\" does not exist"}},
         [](FakeRecordFacts& f) { f.missingDirectories.insert("/work/gone"); }},
        {"working directory without its separator",
         {event({{field::WorkingDir, "/work/here"}})},
         {{0, "working directory \"/work/here\" is not used: it does not end in \"/\""}},
         [](FakeRecordFacts& f) { f.missingDirectories.insert("/work/her"); }},
        {"document missing",
         {event({{field::ProgramFile, ""},
                 {field::CommandLine, "notes.txt"},
                 {field::WorkingDir, "/docs/"}})},
         {{0, "document \"notes.txt\" does not exist"}},
         [](FakeRecordFacts& f) {
             // With no program file the command line is taken as a document. The key is the pair
             // of its name and its working directory, which keeps its final separator here, unlike
             // that of a program.
             f.documents[{"notes.txt", "/docs/"}] = PathState::Missing;
         }},
        {"a document's working directory is used as it is",
         {event({{field::ProgramFile, ""},
                 {field::CommandLine, "notes.txt"},
                 {field::WorkingDir, "/docs/"}})},
         {{0, "working directory \"/docs/\" does not exist"}},
         [](FakeRecordFacts& f) { f.missingDirectories.insert("/docs/"); }},
        {"nothing to run",
         {event({{field::ProgramFile, ""}})},
         {{0, "nothing to run: no program and no document"}}},
        {"Reload program missing",
         {event({{field::ReloadFile, "again"},
                 {field::ReloadDir, "/opt"},
                 {field::MaxRunMinutes, "05"}})},
         {{0, "Reload program \"/opt/again\" does not exist"}},
         [](FakeRecordFacts& f) { f.programs["/opt/again"] = PathState::Missing; }},
        {"an empty time limit is a minute, so the Reload program runs",
         {event({{field::ReloadFile, "again"},
                 {field::ReloadDir, "/opt/"},
                 {field::MaxRunMinutes, ""}})},
         {}},
        {"Reload program without a time limit",
         {event({{field::ReloadFile, "again"},
                 {field::ReloadDir, "/opt/"},
                 {field::MaxRunMinutes, "00"}})},
         {{0, "Reload program \"/opt/again\" never starts: the record has no maximum run time"}}},
    });
}

// Commas and semicolons cut keystrokes into pieces, and a refused piece does not stop the check of
// the later ones. Positions count from 1 over the whole field, not within a piece.
TEST(TableCheck, KeystrokesTheNotationRefuses) {
    auto keys = [](const std::string& text) { return event({{field::Keystrokes, text}}); };
    // In "abc,{FOO}," the brace is the fifth character. An accented letter takes two bytes in
    // UTF-8, so the brace after two of them and a "t" is byte 7 but still position 5. A marker
    // counts as one when a separator ends it; a field without separators is sent whole as keys,
    // where {NOVERIFYW} is an unknown name. In the task case that marker takes 11 characters and
    // the comma one, so the next marker starts at 13.
    expectFindings({
        {"markers, empty pieces and keys", {keys("{NOVERIFYW},{NOVERIFYP};,%fs~,")}, {}},
        {"an unknown key in a piece",
         {keys("abc,{FOO},")},
         {{0, "keystrokes: position 5, an unknown key name {FOO}"}}},
        {"every refused piece",
         {keys("^,x,(a,")},
         {{0, "keystrokes: position 1, a modifier with no key after it"},
          {0, "keystrokes: position 5, a \"(\" without its \")\""}}},
        {"a marker alone is sent as keys",
         {keys("{NOVERIFYW}")},
         {{0, "keystrokes: position 1, an unknown key name {NOVERIFYW}"}}},
        {"positions count characters",
         {keys("\xC3\xA9t\xC3\xA9,{DOWN x},")},
         {{0, "keystrokes: position 5, a repeat count that is not a number"}}},
        {"the tail after the last separator",
         {keys("abc,def")},
         {{0, "keystrokes: \"def\" after the last separator is never sent"}}},
        {"exit keystrokes of a window to close",
         {event({{field::CloseWindowTitle, "Editor"}, {field::ExitKeystrokes, "%(x"}})},
         {{0, "exit keystrokes: position 2, a \"(\" without its \")\""}}},
        {"exit keystrokes know no markers",
         {event({{field::CloseWindowTitle, "Editor"}, {field::ExitKeystrokes, "{NOVERIFYW},n,"}})},
         {{0, "exit keystrokes: position 1, an unknown key name {NOVERIFYW}"}}},
        {"exit keystrokes without a window are never sent",
         {event({{field::ExitKeystrokes, "%(x"}})},
         {}},
        {"a task knows only the window marker",
         {record("Task", {{field::Keystrokes, "{NOVERIFYW},{NOVERIFYP},"}})},
         {{0, "keystrokes: position 13, an unknown key name {NOVERIFYP}"}}},
    });
}

// The function of a task decides what is checked: SendKey needs keys and a window, ExitWin a known
// mode, RunCPLA a known applet.
TEST(TableCheck, AlarmsTasksAndTheirCounterparts) {
    // The file name is fixed, so the play flag and the directory alone decide whether a missing
    // wave file matters.
    auto alarm = [](const std::string& play, const std::string& dir) {
        return record(
            "Alarm",
            {{field::PlayWave, play}, {field::WaveDir, dir}, {field::WaveFile, "bell.wav"}});
    };
    auto task = [](Fields fields) { return record("Task", fields); };
    // Also used by cases that expect no finding: they show that the missing file is no fault when
    // no wave is played or no directory is given.
    auto missingBell = [](FakeRecordFacts& f) { f.files["/sounds/bell.wav"] = PathState::Missing; };
    // An empty wave directory means a beep, whereas an empty program directory means the root.
    // Applet names are turned into panel names before the desktop is asked, Display Properties
    // into Desk.cpl and Modem Properties into Modem.cpl, so the faked answers use the latter.
    // RunCPLA is sound without keystrokes, SendKey is not. Letter case counts in function words,
    // unlike in the schedule mode.
    expectFindings({
        {"wave file missing",
         {alarm("T", "/sounds")},
         {{0, "wave file \"/sounds/bell.wav\" does not exist"}},
         missingBell},
        {"no wave played", {alarm("F", "/sounds/")}, {}, missingBell},
        {"no directory: a beep", {alarm("T", "")}, {}, missingBell},
        {"send keys without keys",
         {task({{field::Keystrokes, ""}})},
         {{0, "no keystrokes to send"}}},
        {"send keys to no window",
         {task({{field::TargetWindow, ""}})},
         {{0, "no window named to send keystrokes to"}}},
        {"send keys to Zelvaret itself",
         {task({{field::TargetWindow, "Zelvaret"}})},
         {{0, "no window named to send keystrokes to"}}},
        {"unknown function",
         {task({{field::TaskFunction, "Reboot"}})},
         {{0, "function \"Reboot\" is unknown: the task does nothing"}}},
        {"function words compare exactly",
         {task({{field::TaskFunction, "sendkey"}})},
         {{0, "function \"sendkey\" is unknown: the task does nothing"}}},
        {"unknown exit mode",
         {task({{field::TaskFunction, "ExitWin"}, {field::TaskArgument, "Sleep"}})},
         {{0, "exit mode \"Sleep\" is unknown: the task does nothing"}}},
        {"exit Zelvaret",
         {task({{field::TaskFunction, "ExitWin"}, {field::TaskArgument, "Exit Zelvaret"}})},
         {}},
        {"an applet with a panel",
         {task({{field::TaskFunction, "RunCPLA"},
                {field::TaskArgument, "Display Properties"},
                {field::Keystrokes, ""}})},
         {}},
        {"an applet without a counterpart",
         {task({{field::TaskFunction, "RunCPLA"}, {field::TaskArgument, "Modem Properties"}})},
         {{0, "applet \"Modem Properties\" has no counterpart on this desktop"}},
         [](FakeRecordFacts& f) { f.panels["Modem.cpl"] = PanelState::NoCounterpart; }},
        {"an applet whose tool is not installed",
         {task({{field::TaskFunction, "RunCPLA"}, {field::TaskArgument, "Display Properties"}})},
         {{0,
           "applet \"Display Properties\": the settings tool that stands in for it is not "
           "installed"}},
         [](FakeRecordFacts& f) { f.panels["Desk.cpl"] = PanelState::NotInstalled; }},
        {"an unknown applet",
         {task({{field::TaskFunction, "RunCPLA"}, {field::TaskArgument, "Fax Properties"}})},
         {{0, "applet \"Fax Properties\" is unknown: the Control Panel opens instead"}}},
    });
}

// A Multi uses fields of the other types for its two conditions. PlayWave "T" turns on "Only run
// if", with its code in Style; TaskFunction "ExitWin" turns on "Cancel if", with its code in
// TaskArgument. The file to look for is in the Reload fields for the first and in the Wave fields
// for the second.
TEST(TableCheck, MultiListsAndTheirConditions) {
    // Row 1 is the Event that a sound list names; a list runs its items
    // whether they are switched on or not.
    auto multi = [](Fields fields) {
        // The list is row 0 and the Event row 1, so an item 0 names the list itself.
        return std::vector<EventRecord>{record("Multi", fields), event({{field::Enabled, "Off"}})};
    };
    // Joined on with + because a digit directly after \xA4 in the same literal would be read as
    // part of the escape.
    const std::string sep = "\xC2\xA4";
    // A list is the prefix <ML> and then row numbers, each followed by the separator; without the
    // prefix it counts as empty. Items count from 1 but rows from 0: in 1, 7, 0 the first is
    // sound, the second lies past row #1 and the third is the Multi in row 0. A missing condition
    // file gives a mere note, since it may appear later, while an unknown code or a missing name
    // means the list never runs. A lone backslash counts as no window name.
    expectFindings({
        {"a list of one Event", multi({{field::Keystrokes, "<ML>1" + sep}}), {}},
        {"no items", multi({{field::Keystrokes, "<ML>"}}), {{0, "the list is empty"}}},
        {"a negative row",
         multi({{field::Keystrokes, "<ML>-1" + sep}}),
         {{0, "list item 1 names #-1, which is no row"}}},
        {"no list prefix", multi({{field::Keystrokes, "0" + sep}}), {{0, "the list is empty"}}},
        {"past the end and a Multi",
         multi({{field::Keystrokes, "<ML>1" + sep + "7" + sep + "0" + sep}}),
         {{0, "list item 2 names #7, past the end of the table (last row #1)"},
          {0, "list item 3 names #0, a Multi, which the runner skips"}}},
        {"a switched-off Multi", multi({{field::Enabled, "Off"}, {field::Keystrokes, "<ML>"}}), {}},
        {"run-if file missing",
         multi({{field::PlayWave, "T"},
                {field::Style, "1"},
                {field::ReloadDir, "/flags/"},
                {field::ReloadFile, "go"}}),
         {{0,
           "note: \"Only run if\" file \"/flags/go\" does not exist now: the list runs only while "
           "it does"}},
         [](FakeRecordFacts& f) { f.unlistedConditionFiles.insert("/flags/go"); }},
        {"run-if file present",
         multi({{field::PlayWave, "T"},
                {field::Style, "2"},
                {field::ReloadDir, "/flags/"},
                {field::ReloadFile, "go"}}),
         {}},
        {"run-if condition off", multi({{field::PlayWave, "F"}, {field::Style, "9"}}), {}},
        {"run-if code unknown",
         multi({{field::PlayWave, "T"}, {field::Style, "7"}}),
         {{0, "\"Only run if\" condition code \"7\" is unknown: the list never runs"}}},
        {"run-if names no window",
         multi({{field::PlayWave, "T"}, {field::Style, "0"}, {field::CloseWindowTitle, "\\"}}),
         {{0, "\"Only run if\" names no window: the list never runs"}}},
        {"run-if names no file",
         multi({{field::PlayWave, "T"}, {field::Style, "1"}}),
         {{0, "\"Only run if\" names no file: the list never runs"}}},
        {"run-if memory",
         multi({{field::PlayWave, "T"}, {field::Style, "3"}, {field::KeyDelay, "8"}}),
         {}},
        {"cancel-if file missing",
         multi({{field::TaskFunction, "ExitWin"},
                {field::TaskArgument, "3"},
                {field::WaveDir, "/flags/"},
                {field::WaveFile, "stop"}}),
         {{0,
           "note: \"Cancel if\" file \"/flags/stop\" does not exist now: the list is not cancelled "
           "while it does not"}},
         [](FakeRecordFacts& f) { f.unlistedConditionFiles.insert("/flags/stop"); }},
        {"cancel-if not in force",
         multi({{field::TaskFunction, "SendKey"},
                {field::TaskArgument, "3"},
                {field::WaveDir, "/flags/"},
                {field::WaveFile, "stop"}}),
         {},
         [](FakeRecordFacts& f) { f.unlistedConditionFiles.insert("/flags/stop"); }},
    });
}

// A record that never falls due is still checked for its other faults, whereas a switched-off one
// yields nothing.
TEST(TableCheck, FindingsComeInRowOrderScheduleFirst) {
    EventTable table;
    // Row 0 has neither program nor document, row 1 has a fault in its schedule and one in its
    // keystrokes, and row 2 repeats the fault of row 0 but is switched off.
    table.replaceAll({event({{field::ProgramFile, ""}}),
                      event({{field::DayCode, "9*-01001"}, {field::Keystrokes, "{XX},"}}),
                      event({{field::Enabled, "Off"}, {field::ProgramFile, ""}})});
    FakeRecordFacts facts;
    const std::vector<Finding> findings = checkTable(table, facts, kToday);
    // Ends the test on a wrong count, before the findings are indexed below.
    ASSERT_EQ(findings.size(), 3u);
    // The type and description in the line are those of the record in the finding's row, so
    // findingLine() has to be given the table that was checked.
    EXPECT_EQ(findingLine(table, findings[0]),
              "#0  Event  Event record: nothing to run: no program and no document");
    EXPECT_EQ(findingLine(table, findings[1]),
              "#1  Event  Event record: never due: day code \"Never\"");
    EXPECT_EQ(findingLine(table, findings[2]),
              "#1  Event  Event record: keystrokes: position 1, an unknown key name {XX}");
}

}  // namespace
}  // namespace zelvaret
