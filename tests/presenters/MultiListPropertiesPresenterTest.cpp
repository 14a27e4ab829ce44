/*
 * Tests the Multi-event properties dialog from opening a record to running what it saved. A test
 * adds records, selects a Multi and opens the presenter, which loads the record into
 * state.editBuffer and settles its values there. Edits then go to that buffer or to the dialog's
 * event list, and ok() writes the result to the table. The event chooser is a separate presenter
 * that hands its row back through state.eventChooserRow. The last tests pass a saved record to the
 * Multi runner and compare the log, so the stored text and condition codes must agree on both
 * sides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Selection.h"
#include "engine/EngineFixture.h"
#include "engine/EventRunner.h"
#include "engine/MultiList.h"
#include "engine/MultiRunner.h"
#include "engine/TaskRunner.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/presenters/EventChooserPresenter.h"
#include "ui/presenters/MultiListPropertiesPresenter.h"
#include "ui/presenters/RecordSummary.h"

namespace zelvaret::testing {
namespace {

using Fields = std::initializer_list<std::pair<int, std::string>>;

// In a stored list this follows each row number, the last one included, after a leading "<ML>".
// Rows 0 and 1 are thus "<ML>0", separator, "1", separator.
const std::string kSep(kMultiListSeparator);

// A table of records with the Multi under edit selected in the main list.
class MultiListPropertiesPresenterTest : public EngineFixture {
  protected:
    // Adds the Multi record and selects it (after any records added before).
    int selectMulti(Fields fields) {
        // The row number doubles as the position in the main list. That holds only while
        // displayOrder maps each position to itself, so a test that reorders the list has to set
        // selectedPosition itself.
        const int row = addRecord("Multi", fields);
        growDisplayOrder(state);
        state.selectedPosition = row;
        return row;
    }
    // Constructing the presenter already changes state.editBuffer, so a test that needs the buffer
    // as it was on opening must copy it after this call. The dialog works on the fixture's state,
    // host and windows, which outlive it.
    MultiListPropertiesPresenter open() {
        return MultiListPropertiesPresenter(state, host, windows);
    }
    // Takes a field constant as the index and returns a reference into the live buffer, so a later
    // edit shows through it. It reads the unsaved values; saved ones come from state.table.
    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }
    // An "Add to Event List" window in which the user clicks a line and
    // presses Add (or Cancel, for -1).
    MultiListPropertiesPresenter::EventChooserOpener chooser(int line) {
        // The opener returns nothing: the chosen row reaches the dialog through the shared state,
        // and cancel() leaves -1 there. The line passed in must not be a Multi record, since add()
        // would then return a refusal and the expectation inside would fail.
        return [this, line] {
            EventChooserPresenter list(state);
            if (line < 0) {
                list.cancel();
                return;
            }
            list.lineClicked(line);
            EXPECT_FALSE(list.add().has_value());
        };
    }
    // Compares lines by row number because one record may stand in the list more than once, and a
    // row that has left the table has no text to tell it by.
    static std::vector<int> rowsOf(const MultiListPropertiesPresenter& dialog) {
        std::vector<int> rows;
        for (const MultiListLine& line : dialog.lines()) rows.push_back(line.row);
        return rows;
    }

    // Records the windows opened and the help lines shown, and runs windowListAction in place of
    // the user's choice. A test sets that action before the double-click that needs it.
    ScriptedEditorWindows windows;
};

// A switch counts as on only for its exact word: "T" for ask-first and run-if, "ExitWin" for
// cancel-if. Other text, such as "t" or "exitwin", turns it off and is replaced by the off word.
TEST_F(MultiListPropertiesPresenterTest, OpeningShowsTheRecordAndSettlesItsSwitchesAndCodes) {
    struct Case {
        const char* askFirst;
        const char* runIfSwitch;
        const char* cancelSwitch;
        const char* runIfCode;
        const char* cancelCode;
        // what the buffer holds afterwards, and the entries chosen
        const char* askFirstAfter;
        const char* runIfSwitchAfter;
        const char* cancelSwitchAfter;
        int runIfChosen;
        int cancelChosen;
    };
    // Run-if codes go from 0 to 5 and cancel-if codes from 0 to 6, so "9" and "7" both fall back
    // to 0, as do "-1" and "abc". A readable number is rounded and rewritten in plain form: "2.6"
    // becomes 3 and "03" becomes 3.
    const Case cases[] = {
        {"T", "T", "ExitWin", "3", "4", "T", "T", "ExitWin", 3, 4},
        {"F", "F", "SendKey", "5", "6", "F", "F", "SendKey", 5, 6},
        {"t", "x", "exitwin", "9", "7", "F", "F", "SendKey", 0, 0},
        {"", "", "", "", "", "F", "F", "SendKey", 0, 0},
        {"T", "T", "ExitWin", "-1", "03", "T", "T", "ExitWin", 0, 3},
        {"T", "T", "RunCPLA", "2.6", "abc", "T", "T", "SendKey", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.runIfCode) + " / " + c.cancelCode);
        // Emptying the table makes the new Multi row 0 in each case, so the position set by
        // selectMulti stays valid from one case to the next.
        records.clear();
        const int row = selectMulti({{field::Description, "Morning run"},
                                     {field::AskFirst, c.askFirst},
                                     {field::PlayWave, c.runIfSwitch},
                                     {field::TaskFunction, c.cancelSwitch},
                                     {field::Style, c.runIfCode},
                                     {field::TaskArgument, c.cancelCode}});
        const EventRecord before = state.table.record(row);
        MultiListPropertiesPresenter dialog = open();
        EXPECT_EQ(dialog.description(), "Morning run");
        EXPECT_EQ(dialog.askFirst(), std::string(c.askFirstAfter) == "T");
        EXPECT_EQ(dialog.runIf().enabled(), std::string(c.runIfSwitchAfter) == "T");
        EXPECT_EQ(dialog.cancelIf().enabled(), std::string(c.cancelSwitchAfter) == "ExitWin");
        EXPECT_EQ(dialog.runIf().code(), c.runIfChosen);
        EXPECT_EQ(dialog.cancelIf().code(), c.cancelChosen);
        // The buffer is checked apart from the controls because OK saves the buffer. A code
        // corrected only on screen would still reach the table in its old form.
        EXPECT_EQ(buffer(field::AskFirst), c.askFirstAfter);
        EXPECT_EQ(buffer(field::PlayWave), c.runIfSwitchAfter);
        EXPECT_EQ(buffer(field::TaskFunction), c.cancelSwitchAfter);
        EXPECT_EQ(buffer(field::Style), std::to_string(c.runIfChosen));
        EXPECT_EQ(buffer(field::TaskArgument), std::to_string(c.cancelChosen));
        EXPECT_EQ(state.table.record(row), before) << "opening writes only the buffer";
    }
}

// The position of an entry is the code stored in the record, so reordering or inserting entries
// would change the meaning of saved records.
TEST_F(MultiListPropertiesPresenterTest, TheConditionListsHoldTheirEntriesInCodeOrder) {
    selectMulti({});
    MultiListPropertiesPresenter dialog = open();
    const auto entries = [](const MultiConditionEditor& editor) {
        return std::vector<std::string>(editor.choices().begin(), editor.choices().end());
    };
    EXPECT_EQ(entries(dialog.runIf()),
              (std::vector<std::string>{"Window Exists", "File Exists", "File Contains",
                                        "Phys Memory", "Virt Memory", "Disk Space"}));
    // "Event Error" takes code 0 here, which moves the shared conditions up by one against the
    // run-if list. Disk space is 5 for run-if but 6 for cancel-if.
    EXPECT_EQ(
        entries(dialog.cancelIf()),
        (std::vector<std::string>{"Event Error", "Window Exists", "File Exists", "File Contains",
                                  "Phys Memory", "Virt Memory", "Disk Space"}));
}

// The operand row of each condition, for a record whose operands are all set.
TEST_F(MultiListPropertiesPresenterTest, EachConditionShowsItsOperandRow) {
    // The files must exist before the dialog opens, because a file operand is shown only when the
    // file is found. The record says "TRACE.LOG" while the disk has "trace.log": the lookup
    // ignores case, and the name is shown as stored.
    dir.write("notes.txt", "the backup is done\r\n");
    dir.write("trace.log", "started\r\n");
    selectMulti({{field::CloseWindowTitle, "Mail"},
                 {field::ReloadFile, "notes.txt"},
                 {field::ReloadDir, dir.dir()},
                 {field::ProgramDir, "backup"},
                 {field::KeyDelay, "64"},
                 {field::AlarmText, "1"},
                 {field::TargetWindow, "Alert"},
                 {field::WaveFile, "TRACE.LOG"},
                 {field::WaveDir, dir.dir()},
                 {field::ProgramFile, "failed"},
                 {field::ReloadDelay, "5000"},
                 {field::ExitKeystrokes, "0"}});
    MultiListPropertiesPresenter dialog = open();
    struct Case {
        ConditionSide side;
        int code;
        const char* caption;
        ConditionLayout layout;
        const char* operand;
        const char* search;  // the "Text" box, for File Contains
        int boundIndex;
        int maximum;
        int smallStep;
        int largeStep;
        int amount;
    };
    // The operands sit in the record side by side, so choosing another condition only changes
    // which field is read. The two file conditions share one name field and the amounts share
    // another. The stored 5000 is over the 256 limit for memory, so the arrows stand at 256 while
    // the text still reads "5000"; for disk space, with its limit of 10000, both give 5000.
    const Case cases[] = {
        {ConditionSide::RunIf, 0, "Window Title", ConditionLayout::Title, "Mail", "", 0, 0, 0, 0,
         0},
        {ConditionSide::RunIf, 1, "File Name", ConditionLayout::Title, "notes.txt", "", 0, 0, 0, 0,
         0},
        {ConditionSide::RunIf, 2, "File", ConditionLayout::FileAndText, "notes.txt", "backup", 0, 0,
         0, 0, 0},
        {ConditionSide::RunIf, 3, "Phys Memory (MB)", ConditionLayout::Amount, "64", "", 1, 256, 1,
         10, 64},
        {ConditionSide::RunIf, 4, "Virt Memory (MB)", ConditionLayout::Amount, "64", "", 1, 256, 1,
         10, 64},
        {ConditionSide::RunIf, 5, "Disk Free (Meg)", ConditionLayout::Amount, "64", "", 1, 10000,
         10, 100, 64},
        {ConditionSide::CancelIf, 0, "", ConditionLayout::Hidden, "", "", 0, 0, 0, 0, 0},
        {ConditionSide::CancelIf, 1, "Window Title", ConditionLayout::Title, "Alert", "", 0, 0, 0,
         0, 0},
        {ConditionSide::CancelIf, 2, "File Name", ConditionLayout::Title, "TRACE.LOG", "", 0, 0, 0,
         0, 0},
        {ConditionSide::CancelIf, 3, "File", ConditionLayout::FileAndText, "TRACE.LOG", "failed", 0,
         0, 0, 0, 0},
        {ConditionSide::CancelIf, 4, "Phys Memory (MB)", ConditionLayout::Amount, "5000", "", 0,
         256, 1, 10, 256},
        {ConditionSide::CancelIf, 6, "Disk Free (Meg)", ConditionLayout::Amount, "5000", "", 0,
         10000, 10, 100, 5000},
    };
    for (const Case& c : cases) {
        const bool runIf = c.side == ConditionSide::RunIf;
        SCOPED_TRACE(std::string(runIf ? "run if " : "cancel if ") + std::to_string(c.code));
        MultiConditionEditor& editor = runIf ? dialog.runIf() : dialog.cancelIf();
        // One dialog serves the whole table, so choose() has to rebuild the caption, layout and
        // ranges completely. Anything left from the previous condition would show up in the next
        // case.
        editor.choose(c.code);
        EXPECT_EQ(buffer(runIf ? field::Style : field::TaskArgument), std::to_string(c.code));
        EXPECT_EQ(editor.caption(), c.caption);
        EXPECT_EQ(editor.layout(), c.layout);
        EXPECT_EQ(editor.operandText(), c.operand);
        if (c.layout == ConditionLayout::FileAndText) {
            EXPECT_EQ(editor.searchText(), c.search);
        }
        // The bound, range and arrows are compared only for amount rows; for other layouts the
        // zeros in the table are not checked.
        if (c.layout == ConditionLayout::Amount) {
            EXPECT_EQ(editor.boundIndex(), c.boundIndex);
            EXPECT_EQ(editor.amountRange().minimum, 1);
            EXPECT_EQ(editor.amountRange().maximum, c.maximum);
            EXPECT_EQ(editor.amountRange().smallStep, c.smallStep);
            EXPECT_EQ(editor.amountRange().largeStep, c.largeStep);
            EXPECT_EQ(editor.amountValue(), c.amount);
        }
    }
}

// Hiding a missing file is a matter of display only. The buffer must keep the stored name, or
// opening the dialog and pressing OK while a watched file happens to be absent would erase the
// condition.
TEST_F(MultiListPropertiesPresenterTest, AFileThatIsNotThereIsNotShownButStaysStored) {
    selectMulti({{field::Style, "1"},
                 {field::ReloadFile, "flag.txt"},
                 {field::ReloadDir, dir.dir()},
                 {field::TaskArgument, "3"},
                 {field::WaveFile, "gone.txt"},
                 {field::WaveDir, "/nonexistent/"}});
    MultiListPropertiesPresenter dialog = open();
    EXPECT_EQ(dialog.runIf().operandText(), "");
    EXPECT_EQ(dialog.cancelIf().operandText(), "");
    dialog.ok();
    // The Multi is the only record here, hence row 0.
    EXPECT_EQ(state.table.field(0, field::ReloadFile), "flag.txt");
    EXPECT_EQ(state.table.field(0, field::WaveFile), "gone.txt");
}

// ProgramDir and ProgramFile serve as the run-if and cancel-if search texts in a Multi, but name a
// program in an Event. When the two together lead to an existing file, as here, they are taken for
// a program and both text boxes start empty. Typing then replaces the fields one at a time.
TEST_F(MultiListPropertiesPresenterTest, AnEventsProgramInFieldsOneAndTwoIsNoSearchText) {
    dir.write("editor", "");
    selectMulti({{field::Style, "2"},
                 {field::TaskArgument, "3"},
                 {field::ProgramDir, dir.dir()},
                 {field::ProgramFile, "editor"}});
    MultiListPropertiesPresenter dialog = open();
    EXPECT_EQ(dialog.runIf().searchText(), "");
    EXPECT_EQ(dialog.cancelIf().searchText(), "");
    dialog.runIf().searchTextChanged("backup done");
    dialog.cancelIf().searchTextChanged("failed");
    EXPECT_EQ(buffer(field::ProgramDir), "backup done");
    EXPECT_EQ(buffer(field::ProgramFile), "failed");
}

// The two ends of the range behave differently. Above the maximum, both the stored and the shown
// text become the limit. Below the minimum, or for text that is no number, 1 is stored but the box
// keeps what was typed, so the user can clear it and go on typing.
TEST_F(MultiListPropertiesPresenterTest, TypedAmountsAreClampedToTheirRange) {
    struct Case {
        ConditionSide side;
        int code;
        const char* typed;
        const char* stored;
        const char* shown;
        int arrows;
    };
    // The limit follows the condition: 300 is cut to 256 for memory but kept for disk space, where
    // 20000 is cut to 10000. A fraction within the range is stored as typed and only the arrows
    // round it, so "12.7" puts them at 13.
    const Case cases[] = {
        {ConditionSide::RunIf, 3, "300", "256", "256", 256},
        {ConditionSide::RunIf, 3, "256", "256", "256", 256},
        {ConditionSide::RunIf, 4, "257", "256", "256", 256},
        {ConditionSide::RunIf, 3, "150", "150", "150", 150},
        {ConditionSide::RunIf, 3, "0", "1", "0", 1},
        {ConditionSide::RunIf, 3, "abc", "1", "abc", 1},
        {ConditionSide::RunIf, 4, "-5", "1", "-5", 1},
        {ConditionSide::RunIf, 3, "", "1", "", 1},
        {ConditionSide::RunIf, 3, "12.7", "12.7", "12.7", 13},
        {ConditionSide::RunIf, 5, "20000", "10000", "10000", 10000},
        {ConditionSide::RunIf, 5, "10000", "10000", "10000", 10000},
        {ConditionSide::RunIf, 5, "300", "300", "300", 300},
        {ConditionSide::CancelIf, 4, "300", "256", "256", 256},
        {ConditionSide::CancelIf, 5, "150", "150", "150", 150},
        {ConditionSide::CancelIf, 4, "0", "1", "0", 1},
        {ConditionSide::CancelIf, 6, "20000", "10000", "10000", 10000},
    };
    selectMulti({});
    MultiListPropertiesPresenter dialog = open();
    for (const Case& c : cases) {
        const bool runIf = c.side == ConditionSide::RunIf;
        SCOPED_TRACE(std::string(runIf ? "run if " : "cancel if ") + std::to_string(c.code) +
                     " typed \"" + c.typed + "\"");
        MultiConditionEditor& editor = runIf ? dialog.runIf() : dialog.cancelIf();
        // The condition is chosen before typing because it decides the maximum, and both amounts
        // of a side share one field. Each case overwrites what the case before it stored there.
        editor.choose(c.code);
        editor.operandChanged(c.typed);
        EXPECT_EQ(buffer(runIf ? field::KeyDelay : field::ReloadDelay), c.stored);
        EXPECT_EQ(editor.operandText(), c.shown);
        EXPECT_EQ(editor.amountValue(), c.arrows);
    }
}

// Both directions have to agree: typing moves the arrows, and moving the arrows rewrites the text.
// Code 5 is disk space for run-if, so 4200 is within its range, while cancel-if code 4 is physical
// memory, which ends at 256.
TEST_F(MultiListPropertiesPresenterTest, TheArrowsWriteTheAmountAndShowIt) {
    selectMulti({{field::Style, "5"}, {field::TaskArgument, "4"}});
    MultiListPropertiesPresenter dialog = open();
    dialog.runIf().amountMoved(4200);
    dialog.cancelIf().amountMoved(40);
    EXPECT_EQ(buffer(field::KeyDelay), "4200");
    EXPECT_EQ(dialog.runIf().operandText(), "4200");
    EXPECT_EQ(buffer(field::ReloadDelay), "40");
    EXPECT_EQ(dialog.cancelIf().operandText(), "40");
}

// Compares the whole buffer rather than one field, so an operand that also spilled into a
// neighbouring field would be caught.
TEST_F(MultiListPropertiesPresenterTest, TypedOperandsGoToTheFieldOfTheChosenCondition) {
    struct Case {
        ConditionSide side;
        int code;
        int field;
    };
    const Case cases[] = {
        {ConditionSide::RunIf, 0, field::CloseWindowTitle},
        {ConditionSide::RunIf, 1, field::ReloadFile},
        {ConditionSide::RunIf, 2, field::ReloadFile},
        {ConditionSide::CancelIf, 1, field::TargetWindow},
        {ConditionSide::CancelIf, 2, field::WaveFile},
        {ConditionSide::CancelIf, 3, field::WaveFile},
    };
    for (const Case& c : cases) {
        const bool runIf = c.side == ConditionSide::RunIf;
        SCOPED_TRACE(std::string(runIf ? "run if " : "cancel if ") + std::to_string(c.code));
        records.clear();
        selectMulti({});
        MultiListPropertiesPresenter dialog = open();
        MultiConditionEditor& editor = runIf ? dialog.runIf() : dialog.cancelIf();
        editor.choose(c.code);
        // The copy is taken after choose(), which has just written the condition code. Taken
        // earlier, it would differ in that field as well as in the operand.
        EventRecord expected = state.editBuffer;
        expected[static_cast<std::size_t>(c.field)] = "Inbox - Mail";
        editor.operandChanged("Inbox - Mail");
        EXPECT_EQ(state.editBuffer, expected);
    }
    selectMulti({});
    MultiListPropertiesPresenter dialog = open();
    // Code 0 on the cancel side maps to no operand field, so typed text must be dropped instead of
    // landing in the field of some other condition.
    dialog.cancelIf().choose(0);
    const EventRecord before = state.editBuffer;
    dialog.cancelIf().operandChanged("anything");
    EXPECT_EQ(state.editBuffer, before) << "an event error has no operand";
}

// The cancel switch has words of its own, "ExitWin" and "SendKey", where the other two use "T" and
// "F". Both directions are tested because the off state is written out as a word and not left
// empty.
TEST_F(MultiListPropertiesPresenterTest, TheSwitchesWriteTheirWords) {
    selectMulti({});
    MultiListPropertiesPresenter dialog = open();
    dialog.askFirstToggled(true);
    dialog.runIf().setEnabled(true);
    dialog.cancelIf().setEnabled(true);
    EXPECT_EQ(buffer(field::AskFirst), "T");
    EXPECT_EQ(buffer(field::PlayWave), "T");
    EXPECT_EQ(buffer(field::TaskFunction), "ExitWin");
    dialog.askFirstToggled(false);
    dialog.runIf().setEnabled(false);
    dialog.cancelIf().setEnabled(false);
    EXPECT_EQ(buffer(field::AskFirst), "F");
    EXPECT_EQ(buffer(field::PlayWave), "F");
    EXPECT_EQ(buffer(field::TaskFunction), "SendKey");
}

// Index 0 stands for a minimum and 1 for a maximum. A stored value other than "0" or "1", such as
// "7" or an empty field, is settled to 0 in the buffer as soon as the dialog opens.
TEST_F(MultiListPropertiesPresenterTest, TheBoundIsShownAsStoredOrAtLeast) {
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"7", 0}, {"", 0}};
    for (const auto& [stored, index] : cases) {
        SCOPED_TRACE(stored);
        records.clear();
        selectMulti({{field::Style, "3"},
                     {field::AlarmText, stored},
                     {field::TaskArgument, "6"},
                     {field::ExitKeystrokes, stored}});
        MultiListPropertiesPresenter dialog = open();
        EXPECT_EQ(dialog.runIf().boundIndex(), index);
        EXPECT_EQ(dialog.cancelIf().boundIndex(), index);
        EXPECT_EQ(buffer(field::AlarmText), std::to_string(index));
        EXPECT_EQ(buffer(field::ExitKeystrokes), std::to_string(index));
    }
    // Reopens the record of the last case, whose bounds were empty and therefore start at 0, so
    // that choosing 1 is a real change on both sides.
    MultiListPropertiesPresenter dialog = open();
    dialog.runIf().boundChosen(1);
    dialog.cancelIf().boundChosen(1);
    EXPECT_EQ(buffer(field::AlarmText), "1");
    EXPECT_EQ(buffer(field::ExitKeystrokes), "1");
}

TEST_F(MultiListPropertiesPresenterTest, DoubleClickOnAWindowTitleOpensTheWindowList) {
    selectMulti({{field::Style, "0"}, {field::TaskArgument, "1"}});
    // The window list reports its choice by writing straight into the edit buffer, not by a return
    // value. The editor therefore has to read its operand again after the window closes, or the
    // box would keep the old title. The target tells the two sides apart.
    windows.windowListAction = [this](WindowListTarget target) {
        state.editBuffer[target == WindowListTarget::CloseFirst ? field::CloseWindowTitle
                                                                : field::TargetWindow] =
            "Inbox - Mail";
    };
    MultiListPropertiesPresenter dialog = open();
    dialog.runIf().operandDoubleClicked();
    EXPECT_EQ(dialog.runIf().operandText(), "Inbox - Mail");
    dialog.cancelIf().operandDoubleClicked();
    EXPECT_EQ(dialog.cancelIf().operandText(), "Inbox - Mail");
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"window list 10", "window list 28"}));
    EXPECT_EQ(buffer(field::CloseWindowTitle), "Inbox - Mail");
    EXPECT_EQ(buffer(field::TargetWindow), "Inbox - Mail");
}

// File conditions keep folder and name in two fields, and the picker must receive both as its
// starting point and replace both together. A new name with the old folder would point to another
// file.
TEST_F(MultiListPropertiesPresenterTest, DoubleClickOnAFileOpensThePicker) {
    selectMulti({{field::Style, "1"},
                 {field::ReloadDir, "/srv/"},
                 {field::ReloadFile, "flag"},
                 {field::TaskArgument, "3"},
                 {field::WaveDir, "/var/log/"},
                 {field::WaveFile, "backup.log"}});
    // The answers are used in the order of the requests: the run-if side picks a file, and the
    // cancel-if side gets no value, which means the user cancelled.
    host.picks = {PickedFile{"/tmp/", "ready"}, std::nullopt};
    MultiListPropertiesPresenter dialog = open();
    dialog.runIf().operandDoubleClicked();
    dialog.cancelIf().operandDoubleClicked();
    ASSERT_EQ(host.pickRequests.size(), 2u);
    for (const FilePickRequest& request : host.pickRequests) {
        EXPECT_EQ(request.mode, FilePickRequest::Mode::ConditionFile);
        EXPECT_FALSE(request.tracksDir);
        EXPECT_FALSE(request.saveMode());
    }
    EXPECT_EQ(host.pickRequests[0].startDir, "/srv/");
    EXPECT_EQ(host.pickRequests[0].startName, "flag");
    EXPECT_EQ(host.pickRequests[1].startDir, "/var/log/");
    EXPECT_EQ(host.pickRequests[1].startName, "backup.log");
    EXPECT_EQ(buffer(field::ReloadDir), "/tmp/");
    EXPECT_EQ(buffer(field::ReloadFile), "ready");
    // The picked name is shown although this test creates no such file on disk.
    EXPECT_EQ(dialog.runIf().operandText(), "ready");
    EXPECT_EQ(buffer(field::WaveDir), "/var/log/") << "Cancel keeps the start values";
    EXPECT_EQ(buffer(field::WaveFile), "backup.log");
}

// Virtual memory and event error have nothing to pick from, so neither the window list nor the
// file picker may open.
TEST_F(MultiListPropertiesPresenterTest, DoubleClickOnAnAmountOpensNothing) {
    selectMulti({{field::Style, "4"}, {field::TaskArgument, "0"}});
    MultiListPropertiesPresenter dialog = open();
    dialog.runIf().operandDoubleClicked();
    dialog.cancelIf().operandDoubleClicked();
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_TRUE(host.pickRequests.empty());
}

// The list keeps row numbers and looks up the descriptions. Row 9 is beyond the three records but
// stays as an empty line, so the user can see it and delete it.
TEST_F(MultiListPropertiesPresenterTest, TheListShowsTheDescriptionsOfItsRows) {
    addRecord("Task", {{field::Description, "Tidy"}});
    addRecord("Alarm", {{field::Description, "Stand up"}});
    const int multi =
        selectMulti({{field::Keystrokes, "<ML>1" + kSep + "0" + kSep + "9" + kSep + "1"}});
    MultiListPropertiesPresenter dialog = open();
    ASSERT_EQ(dialog.lines().size(), 3u) << "the piece after the last separator is no item";
    EXPECT_EQ(rowsOf(dialog), (std::vector<int>{1, 0, 9}));
    EXPECT_EQ(dialog.lines()[0].text, "Stand up");
    EXPECT_EQ(dialog.lines()[1].text, "Tidy");
    EXPECT_EQ(dialog.lines()[2].text, "") << "a row the table no longer has";
    EXPECT_EQ(dialog.selectedLine(), -1);
    // OK builds the text again from the lines. The trailing "1", which no separator followed, was
    // never read as an item and so is gone from the saved text, while row 9 is kept.
    dialog.ok();
    EXPECT_EQ(state.table.field(multi, field::Keystrokes),
              "<ML>1" + kSep + "0" + kSep + "9" + kSep);
}

// Text without the "<ML>" mark is not read as a list. It is also not preserved: pressing OK
// replaces it, and an empty list is written as an empty field with no bare mark in it.
TEST_F(MultiListPropertiesPresenterTest, ATextThatIsNoListGivesAnEmptyList) {
    for (const char* text : {"", "Keys{ENTER}", "<ml>0\xC2\xA4"}) {
        SCOPED_TRACE(text);
        records.clear();
        const int multi = selectMulti({{field::Keystrokes, text}});
        MultiListPropertiesPresenter dialog = open();
        EXPECT_TRUE(dialog.lines().empty());
        dialog.ok();
        EXPECT_EQ(state.table.field(multi, field::Keystrokes), "")
            << "OK with an empty list writes an empty field 4";
    }
}

TEST_F(MultiListPropertiesPresenterTest, AddEventInsertsAfterTheSelectedLine) {
    addRecord("Task", {{field::Description, "Tidy"}});
    addRecord("Alarm", {{field::Description, "Stand up"}});
    addRecord("Event", {{field::Description, "Edit"}, {field::ProgramFile, "editor"}});
    const std::string list = "<ML>0" + kSep + "1" + kSep + "0" + kSep;
    struct Case {
        int selected;
        int chosen;  // -1: the chooser is cancelled
        std::vector<int> rows;
        int selectedAfter;
    };
    const Case cases[] = {
        {-1, 2, {2, 0, 1, 0}, 0}, {0, 2, {0, 2, 1, 0}, 1}, {1, 2, {0, 1, 2, 0}, 2},
        {2, 1, {0, 1, 0, 1}, 3},  {1, -1, {0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected) + ", chosen " +
                     std::to_string(c.chosen));
        // Drops the Multi of the previous case and keeps the three records the list refers to, so
        // the new Multi is row 3 each time.
        records.resize(3);
        selectMulti({{field::Keystrokes, list}});
        MultiListPropertiesPresenter dialog = open();
        dialog.selectLine(c.selected);
        dialog.addEvent(chooser(c.chosen));
        EXPECT_EQ(rowsOf(dialog), c.rows);
        EXPECT_EQ(dialog.selectedLine(), c.selectedAfter);
        if (c.chosen >= 0) {
            EXPECT_EQ(dialog.lines()[static_cast<std::size_t>(c.selectedAfter)].text,
                      state.table.field(c.chosen, field::Description));
        }
    }
}

TEST_F(MultiListPropertiesPresenterTest, DelEventSelectsTheLineBefore) {
    addRecord("Task", {{field::Description, "Tidy"}});
    addRecord("Alarm", {{field::Description, "Stand up"}});
    const std::string list = "<ML>0" + kSep + "1" + kSep + "0" + kSep;
    struct Case {
        int selected;
        std::vector<int> rows;
        int selectedAfter;
    };
    const Case cases[] = {
        {0, {1, 0}, -1},
        {1, {0, 0}, 0},
        {2, {0, 1}, 1},
        {-1, {0, 1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        records.resize(2);
        selectMulti({{field::Keystrokes, list}});
        MultiListPropertiesPresenter dialog = open();
        dialog.selectLine(c.selected);
        dialog.deleteEvent();
        EXPECT_EQ(rowsOf(dialog), c.rows);
        EXPECT_EQ(dialog.selectedLine(), c.selectedAfter);
    }
}

TEST_F(MultiListPropertiesPresenterTest, ASelectedLineTellsWhatItsRecordDoes) {
    struct Case {
        std::vector<std::pair<int, std::string>> fields;
        std::optional<std::string> summary;
    };
    // The type decides which fields count: ProgramFile matters for an Event but is ignored for an
    // Alarm. An Event without a program falls back to its type name, and a SendKey task without a
    // target drops the "to" part. Type words are case-sensitive, so "multi" is unknown and yields
    // no value, which differs from an empty summary.
    const Case cases[] = {
        {{{field::Type, "Event"}, {field::ProgramFile, "editor"}}, "Runs editor"},
        {{{field::Type, "Event"}}, "Event"},
        {{{field::Type, "Alarm"}, {field::ProgramFile, "editor"}}, "Alarm"},
        {{{field::Type, "Task"},
          {field::TaskFunction, "ExitWin"},
          {field::TaskArgument, "Reboot Windows"}},
         "Reboot Windows"},
        {{{field::Type, "Task"},
          {field::TaskFunction, "RunCPLA"},
          {field::TaskArgument, "Display"}},
         "Display"},
        {{{field::Type, "Task"}, {field::TaskFunction, "SendKey"}, {field::TargetWindow, "Mail"}},
         "SendKeys to Mail"},
        {{{field::Type, "Task"}, {field::TaskFunction, "SendKey"}}, "SendKeys"},
        {{{field::Type, "Multi"}}, "Multi"},
        {{{field::Type, "multi"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EventRecord record{};
        for (const auto& [number, value] : c.fields)
            record[static_cast<std::size_t>(number)] = value;
        SCOPED_TRACE(record[field::Type] + " " + record[field::TaskFunction]);
        EXPECT_EQ(recordSummary(record), c.summary);
    }

    addRecord("Event", {{field::ProgramFile, "editor"}});
    addRecord("Other", {});
    selectMulti({{field::Keystrokes, "<ML>0" + kSep + "1" + kSep}});
    MultiListPropertiesPresenter dialog = open();
    EXPECT_EQ(dialog.selectedSummary(), "");
    dialog.selectLine(0);
    EXPECT_EQ(dialog.selectedSummary(), "Runs editor");
    // Row 1 has the type "Other", for which recordSummary gives no value. The dialog then leaves
    // the earlier summary standing instead of clearing it.
    dialog.selectLine(1);
    EXPECT_EQ(dialog.selectedSummary(), "Runs editor") << "a record of no known type";
}

// The record is saved whole from the buffer, so fields the dialog has no control for, such as
// CommandLine and Hour, must have been loaded on opening or OK would blank them.
TEST_F(MultiListPropertiesPresenterTest, OkWritesEveryFieldToTheRowSelectedNow) {
    addRecord("Task", {{field::Description, "Tidy"}});
    const int multi = selectMulti({{field::Description, "Morning"},
                                   {field::DayCode, "1*-01001"},
                                   {field::Hour, "07"},
                                   {field::Enabled, "On"},
                                   {field::CommandLine, "kept"}});
    addRecord("Task", {{field::Description, "Other"}});
    growDisplayOrder(state);
    MultiListPropertiesPresenter dialog = open();
    dialog.descriptionChanged("Evening");
    dialog.runIf().setEnabled(true);
    dialog.runIf().choose(3);
    dialog.runIf().operandChanged("300");
    dialog.addEvent(chooser(0));
    // Builds the full expected record from the buffer and sets the list text by hand: one added
    // item, row 0. dataChanged is still false here because edits alone do not count as a change to
    // the table.
    EventRecord expected = state.editBuffer;
    expected[field::Keystrokes] = "<ML>0" + kSep;
    EXPECT_FALSE(state.dataChanged);
    // The main list was re-sorted while the dialog was open: the record is
    // now shown at position 0.
    std::swap(state.displayOrder[0], state.displayOrder[static_cast<std::size_t>(multi)]);
    // After the swap, position 0 leads to row 1, the Multi. OK has to go through displayOrder at
    // the moment of saving; using the old position 1 would now reach row 0 and overwrite "Tidy",
    // which the last check guards against.
    state.selectedPosition = 0;
    dialog.ok();
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.record(multi), expected);
    EXPECT_EQ(state.table.field(multi, field::Description), "Evening");
    EXPECT_EQ(state.table.field(multi, field::CommandLine), "kept");
    EXPECT_EQ(state.table.field(multi, field::Hour), "07");
    EXPECT_EQ(state.table.field(multi, field::KeyDelay), "256");
    EXPECT_EQ(state.table.field(0, field::Description), "Tidy");
}

// The stored "9" and "x" are values that opening corrects, so the test also shows that these
// corrections stay in the buffer. Letting the dialog go out of scope without ok() must save
// nothing and leave dataChanged false.
TEST_F(MultiListPropertiesPresenterTest, WithoutOkTheTableIsUntouched) {
    addRecord("Task", {{field::Description, "Tidy"}});
    selectMulti({{field::Description, "Morning"}, {field::Style, "9"}, {field::AskFirst, "x"}});
    const std::vector<EventRecord> before = state.table.records();
    {
        MultiListPropertiesPresenter dialog = open();
        dialog.descriptionChanged("Evening");
        dialog.cancelIf().setEnabled(true);
        dialog.addEvent(chooser(0));
    }
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(MultiListPropertiesPresenterTest, EveryControlExplainsItselfOnTheHelpLine) {
    // Both sides are set to File Contains, which fixes the wording of the choice and operand help
    // below.
    selectMulti({{field::Style, "2"}, {field::TaskArgument, "3"}});
    MultiListPropertiesPresenter dialog = open();
    // An empty text and no value are different answers: the background has an empty help text,
    // while the last three controls have none at all. The strings are compared exactly, so their
    // spacing counts too.
    const std::pair<MultiControl, std::optional<std::string>> cases[] = {
        {MultiControl::Background, ""},
        {MultiControl::DescriptionLabel, "Assigns a descriptive name to this Multi-Event"},
        {MultiControl::Description, "Assigns a descriptive name to this Multi-Event"},
        {MultiControl::AskFirst,
         "Check to display confirmation dialog before running this Multi-Event.  Note: no events "
         "will be run while the confirmation dialog is active!"},
        {MultiControl::Ok, "Exit Multi-Event editor (save changes) and return to main screen."},
        {MultiControl::Cancel,
         "Exit Multi-Event editor (don't save changes) and return to main screen."},
        {MultiControl::RunIfSwitch,
         "Check here to enable conditional execution.  Events will only start running if the "
         "specified condition is TRUE"},
        {MultiControl::CancelIfSwitch,
         "Check here to enable conditional cancellation.  Events will stop running if the "
         "specified condition is TRUE"},
        {MultiControl::EventList,
         "List of events to run in sequence.  Click \"Add\" and \"Delete\" to edit the list."},
        {MultiControl::ListFrame,
         "List of events to run in sequence.  Click \"Add\" and \"Delete\" to edit the list."},
        {MultiControl::ConditionsFrame, "Conditions for the execution of these events"},
        {MultiControl::AddEvent, "Add an event to the EventList"},
        {MultiControl::DeleteEvent, "Remove highligted event"},
        {MultiControl::RunIfChoice,
         "Only run this event list if File Contains text  as specified below."},
        {MultiControl::CancelIfChoice,
         "Cancel running this event list if File Contains text as specified below."},
        {MultiControl::RunIfOperand, "Double-click to select file"},
        {MultiControl::CancelIfOperand, "Double-click to select file"},
        {MultiControl::RunIfBound, std::nullopt},
        {MultiControl::RunIfText, std::nullopt},
        {MultiControl::CancelIfAmount, std::nullopt},
    };
    for (const auto& [control, text] : cases) {
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(dialog.helpText(control), text);
    }
    // Removes anything recorded earlier, so that only the two showHelp() calls below decide the
    // result.
    windows.helpLine.clear();
    dialog.showHelp(MultiControl::AddEvent);
    dialog.showHelp(MultiControl::RunIfBound);
    EXPECT_EQ(windows.helpLine, std::vector<std::string>{"Add an event to the EventList"})
        << "a control without help leaves the line as it was";
}

// The help is put together from the current choice and bound, so it has to be asked for again
// after either changes. Bound 0 gives "minimum" and bound 1 "maximum" for the amounts. An event
// error has its own sentence and no operand help.
TEST_F(MultiListPropertiesPresenterTest, TheConditionHelpFollowsTheChosenEntryAndBound) {
    selectMulti({});
    MultiListPropertiesPresenter dialog = open();
    struct Case {
        ConditionSide side;
        int code;
        int bound;
        const char* choiceHelp;
        std::optional<std::string> operandHelp;
    };
    const Case cases[] = {
        {ConditionSide::RunIf, 0, 0,
         "Only run this event list if Window Exists as specified below.",
         "Double-click to select Window Title from current running programs."},
        {ConditionSide::RunIf, 1, 0, "Only run this event list if File Exists as specified below.",
         "Double-click to select program"},
        {ConditionSide::RunIf, 3, 0, "Only run this event list if Phys Memory as specified below.",
         "Enter PHYSICAL memory amount minimum (in Megabytes)"},
        {ConditionSide::RunIf, 4, 1, "Only run this event list if Virt Memory as specified below.",
         "Enter VIRTUAL memory amount maximum (in Megabytes)"},
        {ConditionSide::RunIf, 5, 1, "Only run this event list if Disk Space as specified below.",
         "Enter disk space maximum (in Megabytes)"},
        {ConditionSide::CancelIf, 0, 0, "Cancel running this event list if any event error occurs.",
         std::nullopt},
        {ConditionSide::CancelIf, 1, 0,
         "Cancel running this event list if Window Exists as specified below.",
         "Double-click to select Window Title from current running programs."},
        {ConditionSide::CancelIf, 2, 0,
         "Cancel running this event list if File Exists as specified below.",
         "Double-click to select program"},
        {ConditionSide::CancelIf, 4, 1,
         "Cancel running this event list if Phys Memory as specified below.",
         "Enter PHYSICAL memory amount maximum (in Megabytes)"},
        {ConditionSide::CancelIf, 6, 0,
         "Cancel running this event list if Disk Space as specified below.",
         "Enter disk space minimum (in Megabytes)"},
    };
    for (const Case& c : cases) {
        const bool runIf = c.side == ConditionSide::RunIf;
        SCOPED_TRACE(std::string(runIf ? "run if " : "cancel if ") + std::to_string(c.code));
        MultiConditionEditor& editor = runIf ? dialog.runIf() : dialog.cancelIf();
        editor.choose(c.code);
        // The bound is set after the condition and in every case, even where the condition has
        // none, so that a 1 left by the previous case cannot carry over into the next amount help.
        editor.boundChosen(c.bound);
        EXPECT_EQ(dialog.helpText(runIf ? MultiControl::RunIfChoice : MultiControl::CancelIfChoice),
                  c.choiceHelp);
        EXPECT_EQ(
            dialog.helpText(runIf ? MultiControl::RunIfOperand : MultiControl::CancelIfOperand),
            c.operandHelp);
    }
}

// The "Add to Event List" window.
class EventChooserPresenterTest : public MultiListPropertiesPresenterTest {
  protected:
    // Rows 0, 1 and 2 are a task, a Multi and an event; the tests below rely on this order, with
    // row 1 as the one that must be refused. The display order is not extended here, so a test
    // that opens the dialog has to do that first.
    EventChooserPresenterTest() {
        addRecord("Task", {{field::Description, "Tidy"}, {field::TaskFunction, "SendKey"}});
        addRecord("Multi", {{field::Description, "Morning"}});
        addRecord("Event", {{field::Description, "Edit"}, {field::ProgramFile, "editor"}});
    }
};

TEST_F(EventChooserPresenterTest, ListsEveryRowInTableOrder) {
    EventChooserPresenter list(state);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"Tidy", "Morning", "Edit"}));
}

// The chosen row lives in the shared state and not in the window, so each block below stands for
// one opening that finds what the previous one left. A successful add keeps the row, while cancel
// sets it to -1.
TEST_F(EventChooserPresenterTest, TheChosenRowIsKeptBetweenOpeningsUntilCancel) {
    {
        EventChooserPresenter list(state);
        EXPECT_EQ(list.chosenRow(), 0) << "row 0 before any use";
        EXPECT_EQ(list.chosenLine(), 0);
        EXPECT_TRUE(list.canAdd());
        EXPECT_EQ(list.summary(), "SendKeys");
        list.lineClicked(2);
        EXPECT_EQ(list.summary(), "Runs editor");
        EXPECT_FALSE(list.add().has_value());
    }
    {
        EventChooserPresenter list(state);
        EXPECT_EQ(list.chosenLine(), 2);
        EXPECT_EQ(list.summary(), "Runs editor");
        list.cancel();
        EXPECT_EQ(state.eventChooserRow, -1);
    }
    {
        EventChooserPresenter list(state);
        EXPECT_EQ(list.chosenRow(), -1);
        EXPECT_EQ(list.chosenLine(), std::nullopt);
        EXPECT_FALSE(list.canAdd()) << "Add waits for a click after a Cancel";
        list.lineClicked(0);
        EXPECT_TRUE(list.canAdd());
    }
    // A kept row can outlive its record, for example when the table shrinks between openings. With
    // three records row 7 is out of range, so Add has to stay off until a valid line is clicked.
    state.eventChooserRow = 7;
    EventChooserPresenter list(state);
    EXPECT_FALSE(list.canAdd()) << "a row the table no longer has";
}

// A refusal comes back as a notice for the caller to show, whereas an empty result means the add
// was accepted. The chosen row stays at 1, so the user can pick another line in the same window.
TEST_F(EventChooserPresenterTest, AMultiRecordIsRefusedAndTheWindowStaysOpen) {
    EventChooserPresenter list(state);
    list.lineClicked(1);
    const std::optional<NoticeText> refusal = list.add();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, "Bad Idea");
    EXPECT_EQ(refusal->text,
              "Sorry, but I can't run another multi-event from within a multi-event.\n\n"
              "Doing so could cause a devastating chain reaction, ending all life as we know it.  "
              "This is not exactly my definition of a good time.");
    EXPECT_EQ(list.chosenRow(), 1);
}

TEST_F(EventChooserPresenterTest, AddEventAfterARefusalAndCancelAddsNothing) {
    // Rebuilds the order from nothing so that positions match rows, which makes position 1 the
    // "Morning" record, the Multi to edit.
    state.displayOrder.clear();
    growDisplayOrder(state);
    state.selectedPosition = 1;
    MultiListPropertiesPresenter dialog = open();
    // After the refusal the shared row still holds 1. The cancel must reset it to -1, or the
    // dialog would take the refused Multi for a valid choice and add it to the list.
    dialog.addEvent([this] {
        EventChooserPresenter list(state);
        list.lineClicked(1);
        EXPECT_TRUE(list.add().has_value());
        list.cancel();
    });
    EXPECT_TRUE(dialog.lines().empty());
}

// The list and conditions built through the dialog, run by the Multi runner.
class MultiListRunTest : public MultiListPropertiesPresenterTest {
  protected:
    // Runs the record as it stands in the table, so the dialog must have saved it with ok() first.
    // The event and task runners are named locals because they have to live until run() returns;
    // the callback passed last does nothing.
    void run(int row) {
        state.runRow = row;
        EventRunner events(context, queue);
        TaskRunner tasks(context);
        MultiRunner(context, events, tasks, queue, [] {}).run();
    }
    // Gives the log lines one finished task contributes: a heading with time and name, the end
    // mark and an empty line.
    std::vector<std::string> taskGroup(const std::string& at, const std::string& name) const {
        return {stamp(at) + " (" + name + ")", "End Log", ""};
    }
};

TEST_F(MultiListRunTest, TheRunnerReadsTheListAndConditionsTheDialogWrote) {
    dir.write("status.txt", "phase 1\r\nbackup done\r\n");
    addRecord("Task", {{field::Description, "Tidy"}, {field::TaskFunction, "None"}});
    addRecord("Task", {{field::Description, "Sweep"}, {field::TaskFunction, "None"}});
    addRecord("Task", {{field::Description, "Polish"}, {field::TaskFunction, "None"}});
    // The stored "x" is no list, so the dialog starts with an empty one and OK replaces the text.
    const int multi = selectMulti({{field::Description, "Morning"}, {field::Keystrokes, "x"}});
    host.picks = {PickedFile{dir.dir(), "STATUS.TXT"}};
    {
        MultiListPropertiesPresenter dialog = open();
        dialog.runIf().setEnabled(true);
        dialog.runIf().choose(2);
        dialog.runIf().operandDoubleClicked();
        dialog.runIf().searchTextChanged("backup done");
        dialog.cancelIf().setEnabled(true);
        dialog.cancelIf().choose(1);
        dialog.cancelIf().operandChanged("Alert");
        // Row 2 and then row 1 are added, each below the one before, giving 2, 1. Clearing the
        // selection sends row 0 to the front, which makes the order 0, 2, 1.
        dialog.addEvent(chooser(2));
        dialog.addEvent(chooser(1));
        dialog.selectLine(-1);
        dialog.addEvent(chooser(0));
        ASSERT_EQ(rowsOf(dialog), (std::vector<int>{0, 2, 1}));
        dialog.ok();
    }
    // The cancel condition arises while the second item runs.
    time.scheduleBackground(1500, [this] {
        // The first item starts at 09:00:00 and the second at 09:00:01, so a window due at 1500
        // appears after the second has begun and before the third. The title "Red Alert" satisfies
        // the condition "Alert", so a partial match is enough.
        WindowSpec spec;
        spec.title = "Red Alert";
        desktop.addWindow(spec);
    });
    run(multi);
    // "Polish" still finishes and logs its end, since the cancel condition takes effect between
    // items; "Sweep" is missing because the run stops before it. The file condition holds although
    // the picked name is in capitals and the file on disk is not.
    std::vector<std::string> expected{
        "===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
        "Condition text (backup done) found in file (STATUS.TXT), running (Morning)"};
    for (const std::string& line : taskGroup("09:00:00", "Tidy")) expected.push_back(line);
    for (const std::string& line : taskGroup("09:00:01", "Polish")) expected.push_back(line);
    for (const std::string& line :
         {std::string("Cancellation condition (Window: Alert) detected, Multi-event execution "
                      "cancelled."),
          std::string(""), std::string("")})
        expected.push_back(line);
    EXPECT_EQ(logLines(), expected);
}

// The typed 300 is stored as 256, and the runner must compare against that stored value. Free
// memory of 12,500,000 is reported as 12.50 MB, so a megabyte is a million bytes here. With bound
// 1 the test is "at most", and 12.50 <= 256 lets the list run; as a minimum, the same amount would
// fail.
TEST_F(MultiListRunTest, AClampedAmountIsTheRunnersBound) {
    desktop.setFreePhysicalMemory(12'500'000);
    addRecord("Task", {{field::Description, "Tidy"}, {field::TaskFunction, "None"}});
    const int multi = selectMulti({{field::Description, "Morning"}});
    {
        MultiListPropertiesPresenter dialog = open();
        dialog.runIf().setEnabled(true);
        dialog.runIf().choose(3);
        dialog.runIf().boundChosen(1);
        dialog.runIf().operandChanged("300");
        dialog.addEvent(chooser(0));
        dialog.ok();
    }
    run(multi);
    std::vector<std::string> expected{
        "===> Multi-event <===" + stamp("09:00:00") + " (Morning)",
        "Condition physical memory <= 256 MB True (12.50 MB), running  (Morning)"};
    for (const std::string& line : taskGroup("09:00:00", "Tidy")) expected.push_back(line);
    // A run that reaches its end closes with one more empty line after the last task's own.
    expected.push_back("");
    EXPECT_EQ(logLines(), expected);
}

}  // namespace
}  // namespace zelvaret::testing
