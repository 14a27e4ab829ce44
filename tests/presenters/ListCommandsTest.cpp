/*
 * Drives the main list's commands and its in-place name editor over an in-memory event table. A
 * test loads records, selects a row, scripts the answers to the coming questions and calls a
 * command; it then compares the table, the list cells and what the recording doubles saw. All the
 * parts share one application state, through which the commands, the list and the protection see
 * each other's changes. Table rows and display positions are separate numberings, joined by the
 * display order, and they differ once the list is sorted. While an item runs or an editor is open,
 * a flag in the state marks the hold, and it must go back to its earlier value afterwards.
 */
#include <gtest/gtest.h>

#include "log/DateTimeText.h"
#include "presenters/PresenterFakes.h"
#include "ui/presenters/ListCommands.h"
#include "ui/presenters/NameEditor.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {
namespace {

using testing::listRecord;

// A main list over a table, with the commands wired to recording doubles.
class ListCommandsTest : public ::testing::Test {
  protected:
    // The sort column must be set before the rebuild, which orders the rows by it. Tests that
    // select nothing afterwards rely on the first position being selected, also when a loop loads
    // a second time.
    void load(std::vector<EventRecord> rows, ListColumn sortBy = ListColumn::Number) {
        state.table.replaceAll(std::move(rows));
        state.settings.eventSort = static_cast<int>(sortBy);
        list.beginLoad();
        list.rebuild();
        list.endFirstBuild();
    }
    // Takes a table row and looks up its display position, because the list selects by position.
    // In a list sorted by name the two differ. A row that isn't displayed leaves the selection
    // alone.
    void selectRow(int row) {
        for (int i = 0; i < list.rowCount(); ++i)
            if (state.displayOrder[i].row == row) list.select(i);
    }
    // Starts from settings that allow everything and withdraws editing alone, so the effects seen
    // come from that one entry. The restrictions are applied last, once the settings and the
    // active flag are both in place.
    void restrictEditing() {
        state.passwordSettings = testing::allowingPasswordSettings();
        state.passwordSettings[passwordEntry::Edit] = "DisEdit";
        state.protectionActive = true;
        protection.applyRestrictions();
    }
    // Gives the names in table order; the sorted order on screen has to be read from the list's
    // column.
    std::vector<std::string> descriptions() const {
        std::vector<std::string> names;
        for (const EventRecord& record : state.table.records())
            names.push_back(record[field::Description]);
        return names;
    }
    // Valid only after at least one question was asked, since back() on an empty container is
    // undefined.
    const testing::ScriptedHost::Question& lastQuestion() const { return host.questions.back(); }

    // The declaration order matters: members further down are built from references to those
    // above, and the commands need nearly all of them.
    AppState state;
    testing::PresenterHost host;
    testing::CountingPump pump;
    testing::RecordingRunners runners{state};
    testing::RecordingWindows windows{state};
    testing::RecordingProtectedWindow protectedWindow;
    DateTimeText formats{"C"};
    EventListPresenter list{state, scheduleTextSource(formats)};
    ProtectionController protection{state, host, protectedWindow};
    ListCommands commands{state, host, pump, list, protection, runners, windows};
};

TEST_F(ListCommandsTest, RunNowAsksWithTheNameAndDispatchesByType) {
    // A record with no name, or with the default name in any case such as "new event", is called
    // by its type and row: "Alarm #3". The type is matched without regard to case but shown as
    // stored, so "task" runs the task runner under the title "Run Selected task". An unknown type
    // is confirmed like the others but runs nothing.
    struct Case {
        EventRecord record;
        const char* title;
        const char* text;
        const char* runner;  // "" for none
        bool alarmShown;
    };
    const std::vector<Case> cases = {
        {listRecord("Backup", "Event"), "Run Selected Event",
         "Are you sure you want to run: Backup", "event", false},
        {listRecord("new event", "Alarm"), "Run Selected Alarm",
         "Are you sure you want to run: Alarm #3", "", true},
        {listRecord("", "task"), "Run Selected task", "Are you sure you want to run: task #3",
         "task", false},
        {listRecord("Chain", "Multi"), "Run Selected Multi", "Are you sure you want to run: Chain",
         "multi", false},
        {listRecord("Odd", "Other"), "Run Selected Other", "Are you sure you want to run: Odd", "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Three fillers put the tested record in row 3, so a run row left at its usual 0 would be
        // noticed.
        load({listRecord("a"), listRecord("b"), listRecord("c"), c.record});
        selectRow(3);
        runners.runs.clear();
        host.alarmsShown.clear();
        windows.mainWindowEnabled.clear();
        host.answers = {true};

        commands.runNow();

        EXPECT_EQ(lastQuestion().title, c.title);
        EXPECT_EQ(lastQuestion().text, c.text);
        EXPECT_EQ(lastQuestion().defaultButton, DefaultButton::No);
        EXPECT_EQ(state.runRow, 3);
        // An empty string has the terminator as its first character, so this is false for the
        // cases without a runner.
        if (*c.runner) {
            ASSERT_EQ(runners.runs.size(), 1u);
            EXPECT_EQ(runners.runs[0].runner, c.runner);
            EXPECT_EQ(runners.runs[0].runRow, 3);
            // Captured by the double at the moment of the call, as the flag is already off again
            // when the command returns.
            EXPECT_TRUE(runners.runs[0].editInProgress);
        } else {
            EXPECT_TRUE(runners.runs.empty());
        }
        EXPECT_EQ(host.alarmsShown, c.alarmShown ? std::vector<int>{3} : std::vector<int>{});
        if (c.alarmShown) EXPECT_EQ(state.alarmRow, 3);
        // The main window is disabled and enabled again even when the type is unknown and nothing
        // was run.
        EXPECT_EQ(windows.mainWindowEnabled, (std::vector<bool>{false, true}));
        EXPECT_FALSE(state.editInProgress);
    }
}

TEST_F(ListCommandsTest, RunNowDeclinedRunsNothing) {
    load({listRecord("a"), listRecord("b")});
    selectRow(1);
    host.answers = {false};
    commands.runNow();
    EXPECT_TRUE(runners.runs.empty());
    // Refusing must come before the hold: the window is never disabled. The run row still ends up
    // at the selected row.
    EXPECT_TRUE(windows.mainWindowEnabled.empty());
    EXPECT_EQ(state.runRow, 1);
}

TEST_F(ListCommandsTest, RunNowRunsTheSelectedRowEvenWhenATickRanUnderTheQuestion) {
    // The timer keeps ticking while the question is open, and a due check that
    // finds nothing leaves the run row at 0.
    load({listRecord("a", "Multi"), listRecord("b", "Multi"), listRecord("c", "Multi")});
    selectRow(2);
    // Plays the part of the timer by overwriting the run row while the question is open. The
    // command must hold on to its own row 2 and not read the shared value after the answer.
    host.whileAsking = [&] { state.runRow = 0; };
    host.answers = {true};
    commands.runNow();
    ASSERT_EQ(runners.runs.size(), 1u);
    EXPECT_EQ(runners.runs[0].runRow, 2);
}

TEST_F(ListCommandsTest, RunNowInsideAnotherHoldKeepsItOn) {
    load({listRecord("a")});
    // Sets the hold as if an outer command had taken it. Restoring the earlier value instead of
    // plain false is what keeps it on.
    state.editInProgress = true;
    host.answers = {true};
    commands.runNow();
    EXPECT_TRUE(state.editInProgress);
}

TEST_F(ListCommandsTest, CopyThenPasteWritesAllFieldsAndSettlesTypeAndSwitch) {
    // Known words are kept exactly as written, so "task" and "on" stay in lower case. Unknown ones
    // are replaced by defaults: "Gadget" becomes "Event" and "maybe" becomes "Off".
    struct Case {
        const char* name;
        const char* type;
        const char* enabled;
        const char* expectedType;
        const char* expectedEnabled;
    };
    const Case cases[] = {
        {"multi stays multi", "Multi", "On", "Multi", "On"},
        {"lower-case words are kept", "task", "on", "task", "on"},
        {"unknown type and switch", "Gadget", "maybe", "Event", "Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecord source = listRecord("Source", c.type, c.enabled, "7");
        source[field::ProgramFile] = "tool.sh";
        load({source, listRecord("Target")});
        // Has to come before the selection moves, because it takes the record selected at that
        // moment.
        commands.copy();
        selectRow(1);
        host.answers = {true};

        commands.paste();

        EXPECT_EQ(lastQuestion().title, "Paste Event");
        EXPECT_EQ(lastQuestion().text, "Are you sure you want to paste Source into Target");
        const EventRecord& pasted = state.table.record(1);
        EXPECT_EQ(pasted[field::ProgramFile], "tool.sh");
        EXPECT_EQ(pasted[field::Type], c.expectedType);
        EXPECT_EQ(pasted[field::Enabled], c.expectedEnabled);
        EXPECT_EQ(list.cell(ListColumn::Description, 1), "Source");
        EXPECT_EQ(list.cell(ListColumn::Type, 1), c.expectedType);
        EXPECT_EQ(list.cell(ListColumn::Enable, 1), c.expectedEnabled);
        // Shows that the schedule text is refreshed along with the other cells. The record has no
        // time parts, so only the two colons appear.
        EXPECT_EQ(list.cell(ListColumn::When, 1), "Everyday at ::");
    }
}

TEST_F(ListCommandsTest, PasteOfTheEmptyBufferGivesAnEmptyEventThatIsOff) {
    load({listRecord("Target", "Alarm", "On", "3")});
    host.answers = {true};
    // Nothing was copied, so the source name in the question is empty, which leaves two spaces
    // before "into".
    commands.paste();
    EXPECT_EQ(lastQuestion().text, "Are you sure you want to paste  into Target");
    EventRecord expected{};
    expected[field::Type] = "Event";
    expected[field::Enabled] = "Off";
    EXPECT_EQ(state.table.record(0), expected);
    // The target was an alarm; the button caption must follow the type that the paste settled on.
    EXPECT_EQ(list.editButtonCaption(), "Edit Event");
}

TEST_F(ListCommandsTest, PasteDeclinedChangesNothing) {
    load({listRecord("Source"), listRecord("Target")});
    commands.copy();
    selectRow(1);
    host.answers = {false};
    commands.paste();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Source", "Target"}));
}

TEST_F(ListCommandsTest, ClearAsksWithTheNameInQuotesAndLeavesTheClearedRecord) {
    EventRecord full = listRecord("Nightly", "Task", "On", "7");
    full[field::Keystrokes] = "abc";
    load({full});
    host.answers = {true};
    commands.clear();
    EXPECT_EQ(lastQuestion().title, "Clear Selected Event");
    EXPECT_EQ(lastQuestion().text, "Are you sure you want to clear \"Nightly\"");
    EXPECT_EQ(state.table.record(0), clearedRecord());
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "");
    EXPECT_EQ(list.cell(ListColumn::When, 0), "Never");
    EXPECT_EQ(list.cell(ListColumn::Type, 0), "Event");
    EXPECT_EQ(list.cell(ListColumn::Enable, 0), "Off");

    // Asked again on the cleared record, so the quotes enclose an empty name. The default name by
    // type and row isn't used here.
    host.answers = {false};
    commands.clear();
    EXPECT_EQ(lastQuestion().text, "Are you sure you want to clear \"\"");
}

TEST_F(ListCommandsTest, AddInsertsABlankRecordAfterTheSelectedRow) {
    load({listRecord("a"), listRecord("b"), listRecord("c")});
    selectRow(1);
    commands.add();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "b", "New Event", "c"}));
    // The new record goes directly after the selected row 1, so it gets row 2 and "c" moves to row
    // 3. The selection moves on to the new record.
    EXPECT_EQ(state.table.record(2), blankRecord());
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.selectedRow(), 2);
}

TEST_F(ListCommandsTest, AddWithTheLastPositionSelectedKeepsThatPosition) {
    load({listRecord("a"), listRecord("b"), listRecord("c")});
    // With the last position selected the new record is still added behind it, as row 3, but the
    // selection stays at 2 and so remains on "c".
    list.select(2);
    commands.add();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "b", "c", "New Event"}));
    EXPECT_EQ(state.selectedPosition, 2);
    EXPECT_EQ(list.selectedRow(), 2);
}

TEST_F(ListCommandsTest, AddInASortedListPlacesTheNewRecordByItsName) {
    load({listRecord("Zeta"), listRecord("Alpha"), listRecord("Omega")}, ListColumn::Description);
    selectRow(1);  // "Alpha", position 0
    commands.add();
    // The table places the record after the selected "Alpha", at row 2, whatever the sorting. The
    // display then puts it between "Alpha" and "Omega" by name, so table and screen show different
    // orders.
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Zeta", "Alpha", "New Event", "Omega"}));
    EXPECT_EQ(list.column(ListColumn::Description),
              (std::vector<std::string>{"Alpha", "New Event", "Omega", "Zeta"}));
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(ListCommandsTest, RemoveAsksAndDeletesTheSelectedRecord) {
    load({listRecord("a"), listRecord("b"), listRecord("c")});
    selectRow(1);
    host.answers = {true};
    commands.remove();
    EXPECT_EQ(lastQuestion().title, "Delete List Item");
    EXPECT_EQ(lastQuestion().text, "Are you sure you want to remove b");
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.rowCount(), 2);
    // Row 1 now holds "c", which moved up into the gap, so the selection keeps its place and lands
    // on the following record.
    EXPECT_EQ(list.selectedRow(), 1);
}

TEST_F(ListCommandsTest, RemoveOfTheLastPositionSelectsTheNewLast) {
    load({listRecord("a"), listRecord("b"), listRecord("c")});
    list.select(2);
    host.answers = {true};
    commands.remove();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"a", "b"}));
    // Position 2 no longer exists after the removal, so the selection must step back to stay
    // within the list.
    EXPECT_EQ(state.selectedPosition, 1);
}

TEST_F(ListCommandsTest, RemoveOfTheOnlyRecordLeavesItInPlace) {
    load({listRecord("only", "Task", "On")});
    host.answers = {true};
    // The question is answered with yes and the record still stays unchanged, so the table never
    // becomes empty through this command.
    commands.remove();
    EXPECT_EQ(state.table.rowCount(), 1);
    EXPECT_EQ(state.table.record(0), listRecord("only", "Task", "On"));
    EXPECT_EQ(state.selectedPosition, 0);
}

TEST_F(ListCommandsTest, RemoveDeclinedKeepsTheRecord) {
    load({listRecord("a"), listRecord("b")});
    host.answers = {false};
    commands.remove();
    EXPECT_EQ(state.table.rowCount(), 2);
}

TEST_F(ListCommandsTest, EnableDoubleClickSwitchesOnAndOff) {
    // "On" in any case turns to "Off"; an empty or unknown value counts as off and turns to "On".
    const std::pair<const char*, const char*> cases[] = {
        {"On", "Off"}, {"on", "Off"}, {"Off", "On"}, {"", "On"}, {"x", "On"}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        load({listRecord("a", "Event", before)});
        commands.doubleClicked(ListColumn::Enable);
        EXPECT_EQ(state.table.field(0, field::Enabled), after);
        EXPECT_EQ(list.cell(ListColumn::Enable, 0), after);
    }
}

TEST_F(ListCommandsTest, TypeDoubleClickCyclesTheTypesAndTheCaptions) {
    load({listRecord("a", "Event")});
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"Alarm", "&Alarm", "Edit Alarm"},
        {"Task", "&Task", "Edit Task"},
        {"Multi", "&List", "Edit List"},
        {"Event", "E&vent", "Edit Event"},
    };
    // The record is loaded once, so each double-click starts from the type the previous one left,
    // and the fourth closes the circle at "Event". The captions call a "Multi" record a list.
    for (const auto& [type, title, button] : expected) {
        commands.doubleClicked(ListColumn::Type);
        EXPECT_EQ(state.table.field(0, field::Type), type);
        EXPECT_EQ(list.cell(ListColumn::Type, 0), type);
        EXPECT_EQ(list.menuTitle(), title);
        EXPECT_EQ(list.editButtonCaption(), button);
    }
}

// An unknown type has no successor and falls back to "Event", whereas "alarm" is recognized in
// lower case and moves on to "Task" in its normal spelling.
TEST_F(ListCommandsTest, TypeDoubleClickOnAnUnknownOrLowerCaseType) {
    load({listRecord("a", "Gadget"), listRecord("b", "alarm")});
    commands.doubleClicked(ListColumn::Type);
    EXPECT_EQ(state.table.field(0, field::Type), "Event");
    selectRow(1);
    commands.doubleClicked(ListColumn::Type);
    EXPECT_EQ(state.table.field(1, field::Type), "Task");
}

TEST_F(ListCommandsTest, PropertiesOpensTheEditorOfTheTypeUnderTheHold) {
    load({listRecord("a", "Multi"), listRecord("b", "Gadget")});
    // Changes the record the way a user would in the open editor, so the check on the cell below
    // proves that the list is refreshed after the editor closes.
    windows.editorAction = [&] { state.table.setField(0, field::Description, "edited"); };
    commands.doubleClicked(ListColumn::Description);
    EXPECT_EQ(windows.editorsOpened, (std::vector<RecordKind>{RecordKind::Multi}));
    EXPECT_TRUE(windows.editInProgressSeen);
    EXPECT_FALSE(state.editInProgress);
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "edited");

    selectRow(1);
    windows.editorAction = nullptr;
    // An unknown type opens the event editor and is also written back to the record as "Event".
    commands.doubleClicked(ListColumn::Number);
    EXPECT_EQ(windows.editorsOpened.back(), RecordKind::Event);
    EXPECT_EQ(state.table.field(1, field::Type), "Event");
    // The Type cell is not refreshed by Properties.
    EXPECT_EQ(list.cell(ListColumn::Type, 1), "Gadget");
}

TEST_F(ListCommandsTest, TimeOpensTheTimeEditorUnderTheRecordsType) {
    load({listRecord("a", "Alarm")});
    // The edit sets the day code and the mode together, and the cell then has to be worked out
    // anew from both.
    windows.editorAction = [&] {
        state.table.setField(0, field::DayCode, "7");
        state.table.setField(0, field::ScheduleMode, "By Day");
    };
    commands.doubleClicked(ListColumn::When);
    EXPECT_EQ(windows.timeEditorCaptions, (std::vector<std::string>{"When to run this Alarm"}));
    EXPECT_TRUE(windows.editInProgressSeen);
    EXPECT_FALSE(state.editInProgress);
    EXPECT_EQ(list.cell(ListColumn::When, 0), "Everyday at ::");
}

// Each column's double-click: "#" and "Description" open the properties
// editor, "When" the time editor, "Enable" and "Type" change the record in
// place and open nothing.
TEST_F(ListCommandsTest, EachColumnOpensItsEditorOrChangesTheRecordInPlace) {
    struct Case {
        ListColumn column;
        ColumnEditor editor;
        std::size_t propertiesOpened;
        std::size_t timeEditorsOpened;
        const char* enabledAfter;
        const char* typeAfter;
    };
    const Case cases[] = {
        {ListColumn::Number, ColumnEditor::Properties, 1, 0, "On", "Alarm"},
        {ListColumn::Description, ColumnEditor::Properties, 1, 0, "On", "Alarm"},
        {ListColumn::When, ColumnEditor::Time, 0, 1, "On", "Alarm"},
        {ListColumn::Enable, ColumnEditor::None, 0, 0, "Off", "Alarm"},
        {ListColumn::Type, ColumnEditor::None, 0, 0, "On", "Task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(listColumnInfo(c.column).caption));
        EXPECT_EQ(editorOpenedBy(c.column), c.editor);
        load({listRecord("a", "Alarm", "On")});
        // The doubles live as long as the fixture, so their lists are emptied before each case to
        // make the sizes count one double-click.
        windows.editorsOpened.clear();
        windows.timeEditorCaptions.clear();
        commands.doubleClicked(c.column);
        EXPECT_EQ(windows.editorsOpened.size(), c.propertiesOpened);
        EXPECT_EQ(windows.timeEditorCaptions.size(), c.timeEditorsOpened);
        EXPECT_EQ(state.table.field(0, field::Enabled), c.enabledAfter);
        EXPECT_EQ(state.table.field(0, field::Type), c.typeAfter);
    }
}

TEST_F(ListCommandsTest, RestrictedEditingAsksForThePasswordInsteadOfEveryDoubleClick) {
    load({listRecord("a", "Event", "On")});
    restrictEditing();
    for (ListColumn column : {ListColumn::Description, ListColumn::Enable, ListColumn::Type,
                              ListColumn::When, ListColumn::Number}) {
        // One refusal is scripted per attempt. Five columns and the direct call to the time
        // command make the six password windows expected below.
        protectedWindow.passwordAnswers = {false};
        commands.doubleClicked(column);
    }
    protectedWindow.passwordAnswers = {false};
    commands.time();
    EXPECT_EQ(protectedWindow.passwordWindowsOpened, 6);
    EXPECT_TRUE(windows.editorsOpened.empty());
    EXPECT_TRUE(windows.timeEditorCaptions.empty());
    EXPECT_EQ(state.table.record(0), listRecord("a", "Event", "On"));
    EXPECT_TRUE(state.protectionActive);
}

TEST_F(ListCommandsTest, RightPasswordFromADoubleClickLiftsTheProtectionOnly) {
    load({listRecord("a", "Event", "On")});
    restrictEditing();
    protectedWindow.passwordAnswers = {true};
    // The accepted password uses up this double-click: the protection goes but the switch stays
    // "On". It takes the second double-click to turn it "Off".
    commands.doubleClicked(ListColumn::Enable);
    EXPECT_FALSE(state.protectionActive);
    EXPECT_TRUE(protection.isEnabled(Control::EventAdd));
    EXPECT_EQ(state.table.field(0, field::Enabled), "On");  // nothing else happens
    commands.doubleClicked(ListColumn::Enable);
    EXPECT_EQ(state.table.field(0, field::Enabled), "Off");
}

TEST_F(ListCommandsTest, NoListCommandMarksTheDataChanged) {
    load({listRecord("a"), listRecord("b")});
    commands.copy();
    // Three answers serve paste, clear and remove. Add and the double-clicks ask nothing, so the
    // final check that the script is used up also fixes the number of questions.
    host.answers = {true, true, true};
    commands.paste();
    commands.clear();
    commands.add();
    commands.remove();
    commands.doubleClicked(ListColumn::Enable);
    commands.doubleClicked(ListColumn::Type);
    EXPECT_FALSE(state.dataChanged);
    EXPECT_TRUE(host.scriptUsedUp());
}

// Builds on the list fixture, whose members are constructed first, so the name editor can safely
// take references to them.
class NameEditorTest : public ListCommandsTest {
  protected:
    NameEditor names{state, pump, list, protection};
};

TEST_F(NameEditorTest, EnterWritesTheTypedName) {
    load({listRecord("old")});
    EXPECT_EQ(names.begin(), "old");
    names.textChanged("new name");
    names.commit();
    EXPECT_EQ(state.table.field(0, field::Description), "new name");
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "new name");
    EXPECT_FALSE(names.editing());
    names.focusLost();  // the focus loss that follows writes nothing more
    EXPECT_EQ(state.table.field(0, field::Description), "new name");
}

TEST_F(NameEditorTest, EscapeLeavesTheNameUnchanged) {
    load({listRecord("old")});
    names.begin();
    names.textChanged("typed");
    names.cancel();
    // Focus is lost after Escape as well. The cancelled text must already be dropped by then, or
    // this call would store "typed".
    names.focusLost();
    EXPECT_EQ(state.table.field(0, field::Description), "old");
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "old");
}

TEST_F(NameEditorTest, ClickingAnotherRowKeepsTheTypedNameOnTheEditedRecord) {
    load({listRecord("first"), listRecord("second")});
    names.begin();
    names.textChanged("renamed");
    // The selection moves before the focus is lost, so the editor must remember the record it
    // began with. Writing to the selected row would rename "second" instead.
    list.select(1);
    names.focusLost();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"renamed", "second"}));
    EXPECT_EQ(list.cell(ListColumn::Description, 0), "renamed");
    EXPECT_EQ(list.cell(ListColumn::Description, 1), "second");
    EXPECT_EQ(state.selectedPosition, 1);
}

TEST_F(NameEditorTest, SpaceStartsEditingOnlyWhileEditNameIsEnabled) {
    load({listRecord("old")});
    restrictEditing();
    // No value means that editing didn't start; otherwise the result is the current name to fill
    // the box with.
    EXPECT_EQ(names.spacePressed(), std::nullopt);
    EXPECT_FALSE(names.editing());
    state.protectionActive = false;
    protection.applyRestrictions();
    EXPECT_EQ(names.spacePressed(), "old");
}

}  // namespace
}  // namespace zelvaret
