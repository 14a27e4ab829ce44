/*
 * Tests the Task editor's presenter on a real table and edit buffer, with ScriptedEditorWindows in
 * place of its sub-windows. Opening a presenter copies the selected record into state.editBuffer
 * and replaces values that the chosen function's lists do not hold. Edits and function switches
 * then change that buffer, and ok() writes it to the table and sets dataChanged. setTask()
 * therefore has to run before open(), since an open presenter works on the buffer filled at its
 * start. The final group of tests passes the edited row to TaskRunner, to show that the editor's
 * texts are the ones the runner acts on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/TaskRunner.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/presenters/TaskPropertiesPresenter.h"

namespace zelvaret::testing {
namespace {

using Control = TaskControl;
using Function = TaskFunction;

// A table of two records shown in reverse order: list position 0 is row 1,
// the Task under edit; row 0 is another record that no edit may touch.
class TaskPropertiesPresenterTest : public EngineFixture {
  protected:
    TaskPropertiesPresenterTest() { setTask({}); }

    // Rebuilds both records from scratch, so a loop can call it again for each case. The given
    // fields are laid over the defaults below and may replace them. The edit buffer and
    // dataChanged are left as they are.
    void setTask(std::initializer_list<std::pair<int, std::string>> fields) {
        records.clear();
        addRecord("Event",
                  {{field::Description, "Other record"}, {field::TaskFunction, "SendKey"}});
        EventRecord task{};
        task[field::Type] = "Task";
        task[field::Description] = "Morning keys";
        task[field::DayCode] = "2*-01001";
        task[field::Hour] = "08";
        for (const auto& [number, value] : fields) task[static_cast<std::size_t>(number)] = value;
        records.push_back(task);
        state.table.replaceAll(records);
        // Position 0 leads to row 1 and position 1 to row 0. Code that took the list position for
        // the row number would read or overwrite the other record, and the tests would notice.
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
    }

    // Loading happens in the constructor, so the buffer is already filled when this returns. The
    // presenter is built directly in the caller's variable, without a copy or move.
    TaskPropertiesPresenter open() { return TaskPropertiesPresenter(state, host, windows); }

    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }
    // Reads what OK has written, while buffer() reads the edit still in progress. The view owns no
    // text, so it should be compared at once and not kept across a change to the table.
    std::string_view stored(int number) const { return state.table.field(1, number); }

    static std::string selectedMode(const TaskPropertiesPresenter& dialog) {
        const int at = dialog.modeSelection();
        // A negative selection means that nothing is selected. It has to be caught before the
        // cast, which would turn -1 into a huge index.
        return at < 0 ? "(none)" : std::string(dialog.modeEntries()[static_cast<std::size_t>(at)]);
    }
    static std::string selectedArgument(const TaskPropertiesPresenter& dialog) {
        const int at = dialog.argumentSelection();
        return at < 0 ? "(none)"
                      : std::string(dialog.argumentEntries()[static_cast<std::size_t>(at)]);
    }

    ScriptedEditorWindows windows;
};

TEST_F(TaskPropertiesPresenterTest, OpensOnTheRecordAtTheSelectedListPosition) {
    // A valid function and a delay from the list are needed here. With an empty delay, opening
    // would put "01" into the buffer, and the comparison of the whole record would fail.
    setTask({{field::Keystrokes, "abc{ENTER}"},
             {field::TargetWindow, "Notepad"},
             {field::TaskFunction, "SendKey"},
             {field::KeyDelay, "10"},
             {field::AskFirst, "T"}});
    // The record has no command line, so this leftover disappears only if the load copies empty
    // fields too.
    state.editBuffer[field::CommandLine] = "left from an earlier editor";
    TaskPropertiesPresenter dialog = open();
    EXPECT_EQ(state.editBuffer, state.table.record(1)) << "all 30 fields are copied";
    EXPECT_EQ(dialog.description(), "Morning keys");
    EXPECT_EQ(dialog.keystrokes(), "abc{ENTER}");
    EXPECT_EQ(dialog.targetWindow(), "Notepad");
    EXPECT_TRUE(dialog.askFirst());
    EXPECT_EQ(dialog.function(), Function::SendKeystrokes);
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(TaskPropertiesPresenterTest, OnlyACapitalTAsksFirst) {
    const std::pair<const char*, bool> cases[] = {
        {"T", true}, {"t", false}, {"F", false}, {"", false}, {"True", false}};
    for (const auto& [value, checked] : cases) {
        SCOPED_TRACE(value);
        setTask({{field::AskFirst, value}});
        EXPECT_EQ(open().askFirst(), checked);
    }
}

TEST_F(TaskPropertiesPresenterTest, TheStoredCodeChoosesTheFunctionComparedExactly) {
    // The last three rows match no known code and fall back to the Control Panel. The buffer takes
    // over that choice immediately: "Multi" has become "RunCPLA" before any edit is made.
    const std::pair<const char*, Function> cases[] = {
        {"ExitWin", Function::ExitRestart},  {"SendKey", Function::SendKeystrokes},
        {"RunCPLA", Function::ControlPanel}, {"", Function::ControlPanel},
        {"exitwin", Function::ControlPanel}, {"Multi", Function::ControlPanel},
    };
    for (const auto& [code, function] : cases) {
        SCOPED_TRACE(code);
        setTask({{field::TaskFunction, code}});
        TaskPropertiesPresenter dialog = open();
        EXPECT_EQ(dialog.function(), function);
        EXPECT_EQ(buffer(field::TaskFunction), TaskPropertiesPresenter::functionCode(function));
    }
}

TEST_F(TaskPropertiesPresenterTest, EachFunctionShowsItsOwnControlsAndLists) {
    struct Case {
        Function function;
        bool modeList, windowBox, argumentList, keystrokes;
        const char* modeCaption;
        std::size_t modeCount;
        const char* firstMode;
        const char* argumentCaption;
        std::size_t argumentCount;
        const char* lastArgument;
    };
    // The 13 entries for keystrokes are delays in seconds. The 21 for the Control Panel are
    // "Default" and the tabs 1 to 20. ExitRestart has no second list, hence the empty caption and
    // the count of 0.
    const Case cases[] = {
        {Function::ExitRestart, true, false, false, false, "Exit Mode", 5, "Log Off Windows", "", 0,
         ""},
        {Function::SendKeystrokes, false, true, true, true, "", 0, "",
         "Delay                   Seconds", 13, "960"},
        {Function::ControlPanel, true, false, true, true, "CP Applet", 14, "Control Panel", "Tab #",
         21, "20"},
    };
    // One presenter goes through all three functions, so captions or entries left over from the
    // previous function would show up as errors.
    TaskPropertiesPresenter dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TaskPropertiesPresenter::functionCaption(c.function)));
        dialog.chooseFunction(c.function);
        EXPECT_EQ(dialog.showsModeList(), c.modeList);
        EXPECT_EQ(dialog.showsWindowBox(), c.windowBox);
        EXPECT_EQ(dialog.showsArgumentList(), c.argumentList);
        EXPECT_EQ(dialog.showsKeystrokes(), c.keystrokes);
        EXPECT_EQ(dialog.modeCaption(), c.modeCaption);
        // Stops the test on a wrong count, because front() on an empty list is undefined.
        ASSERT_EQ(dialog.modeEntries().size(), c.modeCount);
        if (c.modeCount > 0) {
            EXPECT_EQ(dialog.modeEntries().front(), c.firstMode);
        }
        EXPECT_EQ(dialog.argumentCaption(), c.argumentCaption);
        ASSERT_EQ(dialog.argumentEntries().size(), c.argumentCount);
        if (c.argumentCount > 0) {
            EXPECT_EQ(dialog.argumentEntries().back(), c.lastArgument);
        }
    }
}

TEST_F(TaskPropertiesPresenterTest, TheListsHoldTheEntriesTheRunnerKnows) {
    TaskPropertiesPresenter dialog = open();
    dialog.chooseFunction(Function::ExitRestart);
    // Order matters as much as wording: modeChosen() takes a position, so moving an entry would
    // change what a position such as 4, "Exit Zelvaret", stores. The text itself goes into field
    // 27.
    EXPECT_EQ(
        std::vector<std::string_view>(dialog.modeEntries()),
        (std::vector<std::string_view>{"Log Off Windows", "Shut Down Windows", "Reboot Windows",
                                       "Power Off System", "Exit Zelvaret"}));
    dialog.chooseFunction(Function::SendKeystrokes);
    EXPECT_EQ(std::vector<std::string_view>(dialog.argumentEntries()),
              (std::vector<std::string_view>{"01", "02", "05", "10", "15", "30", "45", "60", "90",
                                             "120", "240", "480", "960"}));
    dialog.chooseFunction(Function::ControlPanel);
    EXPECT_EQ(std::vector<std::string_view>(dialog.modeEntries()),
              (std::vector<std::string_view>{
                  "Control Panel", "Regional Settings", "Mouse Properties", "System Properties",
                  "Date/Time Properties", "Multimedia Properties", "Network Properties",
                  "Password Properties", "Tweak UI Properties", "Internet Properties",
                  "Display Properties", "Modem Properties", "Add/Remove Programs",
                  "Accessibility Properties"}));
    // "Default" takes position 0, so from 1 on a position equals its tab number.
    for (int tab = 1; tab <= 20; ++tab)
        EXPECT_EQ(dialog.argumentEntries()[static_cast<std::size_t>(tab)], std::to_string(tab));
    EXPECT_EQ(dialog.argumentEntries()[0], "Default");
}

TEST_F(TaskPropertiesPresenterTest, OpeningSelectsTheStoredEntriesAndStoresWhatItSelects) {
    struct Case {
        const char* function;
        const char* argument;  // field 27
        const char* delay;     // field 13
        const char* mode;      // selected in the mode list, and field 27 afterwards
        const char* selectedArgument;
        const char* field13;  // afterwards
    };
    // Mode texts must match exactly, case included, or the first entry is taken. Delays must match
    // as text too: "5" is not "05" and becomes "01". Tabs are read as a leading number instead, so
    // "05" gives 5 and "3 tabs" gives 3. Text without a number, zero, negative values and those
    // above 20 give "Default"; 20.7 is already above 20 and is not cut down to 20.
    const Case cases[] = {
        {"ExitWin", "Shut Down Windows", "30", "Shut Down Windows", "(none)", "30"},
        {"ExitWin", "Exit Zelvaret", "", "Exit Zelvaret", "(none)", ""},
        {"ExitWin", "shut down windows", "", "Log Off Windows", "(none)", ""},
        {"ExitWin", "Display Properties", "", "Log Off Windows", "(none)", ""},
        {"SendKey", "Display Properties", "30", "(none)", "30", "30"},
        {"SendKey", "", "960", "(none)", "960", "960"},
        {"SendKey", "", "5", "(none)", "01", "01"},
        {"SendKey", "", "", "(none)", "01", "01"},
        {"RunCPLA", "Display Properties", "2", "Display Properties", "2", "2"},
        {"RunCPLA", "Accessibility Properties", "20", "Accessibility Properties", "20", "20"},
        {"", "", "", "Control Panel", "Default", "Default"},
        {"RunCPLA", "Exit Zelvaret", "Default", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "21", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "30", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "05", "Control Panel", "5", "5"},
        {"RunCPLA", "", "3 tabs", "Control Panel", "3", "3"},
        {"RunCPLA", "", "tab", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "-2", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "20.7", "Control Panel", "Default", "Default"},
        {"RunCPLA", "", "0", "Control Panel", "Default", "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " / " + c.argument + " / " + c.delay);
        setTask({{field::TaskFunction, c.function},
                 {field::TaskArgument, c.argument},
                 {field::KeyDelay, c.delay}});
        TaskPropertiesPresenter dialog = open();
        EXPECT_EQ(selectedMode(dialog), c.mode);
        EXPECT_EQ(selectedArgument(dialog), c.selectedArgument);
        // Without a mode list, as with SendKey, field 27 keeps its old text, even an applet name
        // that means nothing to this function. Likewise field 13 keeps its text under ExitWin,
        // which has no argument list.
        EXPECT_EQ(buffer(field::TaskArgument),
                  std::string(c.mode) == "(none)" ? c.argument : c.mode);
        EXPECT_EQ(buffer(field::KeyDelay), c.field13);
    }
}

TEST_F(TaskPropertiesPresenterTest, SwitchingFunctionsConvertsTheStoredValues) {
    // The buffer contents expected after a switch; the steps of a case build on one another.
    struct Step {
        Function to;
        const char* field27;
        const char* field13;
    };
    struct Case {
        const char* name;
        const char* function;
        const char* argument;
        const char* delay;
        std::vector<Step> steps;
    };
    // A switch rereads the shared fields under the new function's rules, and what does not fit is
    // lost. In the first case 30 is above the highest tab and turns into "Default", which is no
    // delay, so going back gives "01" and not 30. In the last case tab 4 is no delay and becomes
    // "01", which is then read as tab 1. The mode survives there because SendKeystrokes does not
    // use field 27.
    const Case cases[] = {
        {"a delay of 30 is no tab",
         "SendKey",
         "",
         "30",
         {{Function::ControlPanel, "Control Panel", "Default"},
          {Function::SendKeystrokes, "Control Panel", "01"}}},
        {"a delay of 05 is tab 5, and 5 no delay",
         "SendKey",
         "",
         "05",
         {{Function::ControlPanel, "Control Panel", "5"},
          {Function::SendKeystrokes, "Control Panel", "01"}}},
        {"an applet is no exit mode",
         "ExitWin",
         "Shut Down Windows",
         "",
         {{Function::ControlPanel, "Control Panel", "Default"},
          {Function::ExitRestart, "Log Off Windows", "Default"}}},
        {"the exit mode keeps the delay",
         "SendKey",
         "",
         "45",
         {{Function::ExitRestart, "Log Off Windows", "45"},
          {Function::SendKeystrokes, "Log Off Windows", "45"}}},
        {"the tab keeps the applet",
         "RunCPLA",
         "Mouse Properties",
         "4",
         {{Function::SendKeystrokes, "Mouse Properties", "01"},
          {Function::ControlPanel, "Mouse Properties", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTask({{field::TaskFunction, c.function},
                 {field::TaskArgument, c.argument},
                 {field::KeyDelay, c.delay}});
        // Opening must not alter the values the first step starts from, so the starting delays and
        // modes are ones that the lists hold, or sit in a field the function does not use.
        TaskPropertiesPresenter dialog = open();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(TaskPropertiesPresenter::functionCaption(step.to)));
            dialog.chooseFunction(step.to);
            EXPECT_EQ(buffer(field::TaskFunction), TaskPropertiesPresenter::functionCode(step.to));
            EXPECT_EQ(buffer(field::TaskArgument), step.field27);
            EXPECT_EQ(buffer(field::KeyDelay), step.field13);
        }
    }
}

TEST_F(TaskPropertiesPresenterTest, HiddenFieldsKeepTheirValues) {
    setTask({{field::TaskFunction, "SendKey"},
             {field::Keystrokes, "hello~"},
             {field::TargetWindow, "Notepad"}});
    TaskPropertiesPresenter dialog = open();
    // This function shows neither the window box nor the keystrokes. Hiding them must not empty
    // their fields, because ok() writes the whole buffer and would erase the texts in the table.
    dialog.chooseFunction(Function::ExitRestart);
    EXPECT_EQ(dialog.keystrokes(), "hello~");
    EXPECT_EQ(dialog.targetWindow(), "Notepad");
    dialog.ok();
    EXPECT_EQ(stored(field::Keystrokes), "hello~");
    EXPECT_EQ(stored(field::TargetWindow), "Notepad");
    EXPECT_EQ(stored(field::TaskFunction), "ExitWin");
}

TEST_F(TaskPropertiesPresenterTest, EachEditWritesItsOwnFieldAtOnce) {
    setTask({{field::TaskFunction, "RunCPLA"}, {field::AskFirst, "T"}});
    TaskPropertiesPresenter dialog = open();
    // Copied after opening, not taken from the record: opening has already filled the empty mode
    // and tab with "Control Panel" and "Default". From here on, a write to a wrong field breaks
    // the comparison below.
    EventRecord expected = state.editBuffer;
    dialog.descriptionChanged("Dim the screen");
    expected[field::Description] = "Dim the screen";
    dialog.keystrokesChanged("{TAB 2}");
    expected[field::Keystrokes] = "{TAB 2}";
    dialog.targetWindowChanged("Display");
    expected[field::TargetWindow] = "Display";
    dialog.askFirstChanged(false);
    // Unchecking stores "F" and not an empty text.
    expected[field::AskFirst] = "F";
    dialog.modeChosen(10);
    expected[field::TaskArgument] = "Display Properties";
    dialog.argumentChosen(3);
    expected[field::KeyDelay] = "3";
    EXPECT_EQ(state.editBuffer, expected);
    dialog.askFirstChanged(true);
    EXPECT_EQ(buffer(field::AskFirst), "T");
    // The 14 applets have positions 0 to 13, so 14 is just past the end. It and the -1 below must
    // be ignored, leaving the earlier choices in the buffer.
    dialog.modeChosen(14);
    dialog.argumentChosen(-1);
    EXPECT_EQ(buffer(field::TaskArgument), "Display Properties") << "no such entry";
    EXPECT_EQ(buffer(field::KeyDelay), "3");
    EXPECT_EQ(state.table.row(1)[field::Description], "Morning keys") << "not before OK";
}

TEST_F(TaskPropertiesPresenterTest, OkWritesAllFieldsToTheRowSelectedNow) {
    setTask({{field::TaskFunction, "SendKey"}, {field::KeyDelay, "02"}});
    const EventRecord other = state.table.record(0);
    TaskPropertiesPresenter dialog = open();
    dialog.descriptionChanged("Save often");
    dialog.keystrokesChanged("^s");
    dialog.targetWindowChanged("Editor");
    // Position 3 in the delay list is "10", which replaces the stored "02".
    dialog.argumentChosen(3);
    dialog.askFirstChanged(true);
    // Edits so far have reached the buffer alone, so there is nothing to save yet; ok() is what
    // marks the data as changed.
    EXPECT_FALSE(state.dataChanged);
    dialog.ok();
    EXPECT_TRUE(state.dataChanged);
    // Starts from the record as it was stored, so fields without an edit, such as the day code and
    // hour, must come through ok() unchanged.
    EventRecord expected = records[1];
    expected[field::Description] = "Save often";
    expected[field::Keystrokes] = "^s";
    expected[field::TargetWindow] = "Editor";
    expected[field::KeyDelay] = "10";
    expected[field::AskFirst] = "T";
    EXPECT_EQ(state.table.record(1), expected);
    EXPECT_EQ(state.table.record(0), other);
}

TEST_F(TaskPropertiesPresenterTest, AnEmptyFunctionIsStoredAsTheControlPanelDefaults) {
    TaskPropertiesPresenter dialog = open();
    // Even with no edit made, OK changes this record: opening put the defaults for the empty
    // function into the buffer, and ok() stores them.
    dialog.ok();
    EXPECT_EQ(stored(field::TaskFunction), "RunCPLA");
    EXPECT_EQ(stored(field::TaskArgument), "Control Panel");
    EXPECT_EQ(stored(field::KeyDelay), "Default");
}

TEST_F(TaskPropertiesPresenterTest, WithoutOkTheTableStaysAsItWas) {
    const std::vector<EventRecord> before = state.table.records();
    {
        // The inner block ends the presenter's life before the checks, so a write made on closing
        // would be caught as well.
        TaskPropertiesPresenter dialog = open();
        dialog.descriptionChanged("changed");
        dialog.chooseFunction(Function::ExitRestart);
        dialog.modeChosen(4);
    }
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(TaskPropertiesPresenterTest, WithNoSelectedRecordTheLoadErrorIsReportedAndOkWritesNothing) {
    // The display order has just positions 0 and 1, so no row can be found for 5.
    state.selectedPosition = 5;
    const std::vector<EventRecord> before = state.table.records();
    TaskPropertiesPresenter dialog = open();
    const std::string error = " Error #9 Subscript out of range In Task Editor Load";
    // The failed load is reported through the host and does not throw out of the constructor. The
    // leading space belongs to the expected text.
    EXPECT_EQ(host.errorLines, std::vector<std::string>{error});
    EXPECT_EQ(state.persistentError, error);
    EXPECT_EQ(dialog.function(), Function::ControlPanel) << "the later steps still run";
    dialog.ok();
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(TaskPropertiesPresenterTest, TheSubWindowsWorkOnTheEditBuffer) {
    setTask({{field::TaskFunction, "SendKey"}, {field::TargetWindow, "Note"}});
    TaskPropertiesPresenter dialog = open();
    dialog.targetWindowChanged("Notepad");
    std::string preselected;
    // Runs while the list is open. It first notes what the buffer holds at that moment, which
    // shows that typed text arrives there before the window opens, and then writes the user's pick
    // as the list would.
    windows.windowListAction = [&](WindowListTarget) {
        preselected = state.editBuffer[field::TargetWindow];
        state.editBuffer[field::TargetWindow] = "Untitled - Notepad";
    };
    dialog.openWindowList();
    EXPECT_EQ(preselected, "Notepad") << "the list opens on what the box holds";
    EXPECT_EQ(dialog.targetWindow(), "Untitled - Notepad");

    // With no action set, the scripted window notes the opening and leaves the buffer alone, so
    // the box must keep its text.
    windows.windowListAction = nullptr;  // Cancel
    dialog.openWindowList();
    EXPECT_EQ(dialog.targetWindow(), "Untitled - Notepad");

    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "{F5}"; };
    dialog.openKeystrokeEditor();
    EXPECT_EQ(dialog.keystrokes(), "{F5}");
    dialog.openKeystrokeReference();
    // The number tells which field the list was opened for: 28 here, not the 10 noted for
    // CloseFirst. The cancelled opening counts too.
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"window list 28", "window list 28",
                                                        "keystrokes", "reference"}));
}

TEST_F(TaskPropertiesPresenterTest, TheHelpLineExplainsEachControlForTheChosenFunction) {
    const std::string t1 = "Assigns a descriptive name to this Task";
    const std::string c1 =
        "Check to display confirmation dialog before running this Task.  Note: no events will be "
        "run while the confirmation dialog is active!";
    const std::string l5 =
        "Delay before sending the keystrokes specified above.  Can give the program time to "
        "finish doing something before sending it keystrokes.  Values range from 1 second to 16 "
        "minutes.";
    const std::string t4 =
        "Keystrokes to send to the selected window after it loads.  Double-click here to open an "
        "enlarged editing window.";
    const std::string t5 =
        "Keystrokes to send to the selected window after it loads.  Click here to open a "
        "keystroke reference.";
    const std::string ok = "Exit Task editor (save changes) and return to main screen.";
    const std::string ex = "Exit Task editor (don't save changes) and return to main screen.";
    // These three texts come from the presenter itself, so their rows check which text is shown
    // and when, not its wording.
    const std::string window(TaskPropertiesPresenter::windowHelp());
    const std::string tabHover(TaskPropertiesPresenter::tabHoverHelp());
    const std::string tabFocus(TaskPropertiesPresenter::tabFocusHelp());
    const std::string appletKeys = "Keystrokes to send to the Control Panel applet selected above";
    const std::string appletBox =
        "Keystrokes to send to the Control Panel applet selected above. Double click for an "
        "enlarged keystroke editing window.";
    const std::optional<std::string> none;

    struct Case {
        Function function;
        Control control;
        std::optional<std::string> hover;
        std::optional<std::string> focus;
    };
    // An empty optional means that the help line is not written at all, while "" means that it is
    // written with empty text, as the background does to clear it. Captions give help on hover
    // alone, the lists on focus alone.
    const Case cases[] = {
        {Function::SendKeystrokes, Control::DescriptionCaption, t1, none},
        {Function::SendKeystrokes, Control::Description, t1, t1},
        {Function::ControlPanel, Control::AskFirst, c1, c1},
        {Function::SendKeystrokes, Control::ExitRestartOption,
         "Task function : Allows you to quit Windows, restart windows, or reboot your machine.",
         "Task function : Allows you to quit Windows, restart windows, or reboot your machine."},
        {Function::SendKeystrokes, Control::SendKeystrokesOption,
         "Task function : Send keystrokes to any open program window.",
         "Task function : Send keystrokes to any open program window."},
        {Function::ExitRestart, Control::ControlPanelOption,
         "Task function : Allows you to launch control panel applets",
         "Task function : Allows you to launch control panel applets"},
        {Function::ExitRestart, Control::ModeCaption, "Exit Method", none},
        {Function::ExitRestart, Control::ModeList, none, "Exit Method"},
        {Function::ControlPanel, Control::ModeCaption, "Control Panel Applet to open", none},
        {Function::ControlPanel, Control::ModeList, none, "Control Panel Applet to open"},
        {Function::SendKeystrokes, Control::WindowCaption, window, none},
        {Function::SendKeystrokes, Control::WindowBox, window, none},
        {Function::SendKeystrokes, Control::ArgumentCaption, l5, none},
        {Function::SendKeystrokes, Control::ArgumentList, none, l5},
        {Function::ControlPanel, Control::ArgumentCaption, tabHover, none},
        {Function::ControlPanel, Control::ArgumentList, none, tabFocus},
        {Function::SendKeystrokes, Control::KeystrokesCaption, t5, none},
        {Function::SendKeystrokes, Control::Keystrokes, t4, t4},
        {Function::ControlPanel, Control::KeystrokesCaption, appletKeys, none},
        {Function::ControlPanel, Control::Keystrokes, appletBox, appletBox},
        {Function::ExitRestart, Control::Ok, ok, ok},
        {Function::ExitRestart, Control::Cancel, ex, ex},
        {Function::SendKeystrokes, Control::Background, "", none},
    };
    TaskPropertiesPresenter dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TaskPropertiesPresenter::functionCaption(c.function)) + " #" +
                     std::to_string(static_cast<int>(c.control)));
        dialog.chooseFunction(c.function);
        // Cleared after the switch, so that text shown by chooseFunction() could not be mistaken
        // for the hover help.
        windows.helpLine.clear();
        dialog.mouseOver(c.control);
        EXPECT_EQ(windows.helpLine,
                  c.hover ? std::vector<std::string>{*c.hover} : std::vector<std::string>{});
        windows.helpLine.clear();
        dialog.focusGained(c.control);
        EXPECT_EQ(windows.helpLine,
                  c.focus ? std::vector<std::string>{*c.focus} : std::vector<std::string>{});
        dialog.focusLost(c.control);
    }
}

TEST_F(TaskPropertiesPresenterTest, AFocusedFieldMarksItsCaption) {
    // A box or list marks the caption beside it, the options and the check box mark themselves,
    // and the two buttons mark nothing.
    const std::pair<Control, std::optional<Control>> cases[] = {
        {Control::Description, Control::DescriptionCaption},
        {Control::AskFirst, Control::AskFirst},
        {Control::ExitRestartOption, Control::ExitRestartOption},
        {Control::ControlPanelOption, Control::ControlPanelOption},
        {Control::SendKeystrokesOption, Control::SendKeystrokesOption},
        {Control::ModeList, Control::ModeCaption},
        {Control::WindowBox, Control::WindowCaption},
        {Control::ArgumentList, Control::ArgumentCaption},
        {Control::Keystrokes, Control::KeystrokesCaption},
        {Control::Ok, std::nullopt},
        {Control::Cancel, std::nullopt},
    };
    TaskPropertiesPresenter dialog = open();
    for (const auto& [control, caption] : cases) {
        SCOPED_TRACE(static_cast<int>(control));
        dialog.focusGained(control);
        EXPECT_EQ(dialog.markedCaption(), caption);
        dialog.focusLost(control);
        EXPECT_EQ(dialog.markedCaption(), std::nullopt);
    }
    // The loss reported here is for a control that does not hold the focus. It must not remove the
    // mark, or a late event from the previous control would unmark the one just entered.
    dialog.focusGained(Control::Description);
    dialog.focusLost(Control::Keystrokes);
    EXPECT_EQ(dialog.markedCaption(), Control::DescriptionCaption)
        << "another control's focus loss leaves the mark";
}

// Edited here, run by the Task runner on the simulated desktop: the values
// are in the form the runner reads.
class TaskEditedAndRunTest : public TaskPropertiesPresenterTest {
  protected:
    // Points the runner at table row 1, the row the dialog edits. Call it after ok(), as edits are
    // not in the table before that.
    void runTask() {
        state.runRow = 1;
        TaskRunner(context).run();
    }
};

TEST_F(TaskEditedAndRunTest, SendKeystrokesTypesIntoTheNamedWindowAfterTheChosenDelay) {
    WindowSpec spec;
    // The Task names just "Notepad", so this longer title shows that part of a title is enough to
    // find the window. The second window gives the runner a wrong one to choose.
    spec.title = "Untitled - Notepad";
    spec.process = desktop.addProcess("/usr/bin/notepad");
    const WindowId notepad = desktop.addWindow(spec);
    desktop.addWindow(WindowSpec{.title = "Other"});
    {
        TaskPropertiesPresenter dialog = open();
        dialog.descriptionChanged("Type notes");
        dialog.chooseFunction(Function::SendKeystrokes);
        dialog.targetWindowChanged("Notepad");
        dialog.keystrokesChanged("abc");
        dialog.argumentChosen(1);  // "02"
        dialog.ok();
    }
    const std::int64_t start = time.elapsedMilliseconds();
    runTask();
    // The delay "02" has to pass as exactly two seconds. Taking the difference leaves out any time
    // that went by before the run.
    EXPECT_EQ(time.elapsedMilliseconds() - start, 2000);
    EXPECT_EQ(desktop.keysTypedInto(notepad), std::vector<KeySequence>{keysOf("abc")});
    // The activation is logged with the text from the Task, the sending with the full title of the
    // window that was found.
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{stamp("09:00:00") + " (Type notes)", "Activate: Notepad",
                                        "Send: abc to Untitled - Notepad", "End Log", ""}));
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(TaskEditedAndRunTest, ControlPanelOpensTheChosenPanelOnTheChosenTab) {
    desktop.scriptSettingsPanel("Desk.cpl", std::nullopt, "Display Settings");
    {
        TaskPropertiesPresenter dialog = open();
        // No function is chosen first: the Task's empty code has already opened as the Control
        // Panel, so position 10 refers to the applet list.
        dialog.modeChosen(10);     // "Display Properties"
        dialog.argumentChosen(2);  // tab "2"
        dialog.ok();
    }
    runTask();
    ASSERT_EQ(desktop.settingsPanelCalls().size(), 1u);
    EXPECT_EQ(desktop.settingsPanelCalls()[0].applet, "Desk.cpl");
    EXPECT_EQ(desktop.settingsPanelCalls()[0].tab, 2);
    EXPECT_EQ(logLines()[1], "Running Display Properties");
}

TEST_F(TaskEditedAndRunTest, EveryExitModeReachesItsSessionExit) {
    // The fifth mode, "Exit Zelvaret", is left out because it ends the program and not the
    // session; the next test covers it.
    const std::pair<int, SessionExit> cases[] = {
        {0, SessionExit::LogOff},
        {1, SessionExit::ShutDown},
        {2, SessionExit::Reboot},
        {3, SessionExit::PowerOff},
    };
    for (const auto& [position, how] : cases) {
        SCOPED_TRACE(position);
        // Puts the unedited Task back, so no case starts from the mode stored by the one before.
        setTask({});
        TaskPropertiesPresenter dialog = open();
        dialog.chooseFunction(Function::ExitRestart);
        dialog.modeChosen(position);
        dialog.ok();
        runTask();
        ASSERT_FALSE(desktop.sessionExits().empty());
        // The desktop keeps the exits of earlier cases, so the newest one is compared. The total
        // of 4 at the end shows that no run caused a second exit.
        EXPECT_EQ(desktop.sessionExits().back(), how);
    }
    EXPECT_EQ(desktop.sessionExits().size(), 4u);
}

TEST_F(TaskEditedAndRunTest, ExitZelvaretAsksAboutTheEditJustMade) {
    {
        TaskPropertiesPresenter dialog = open();
        dialog.chooseFunction(Function::ExitRestart);
        dialog.modeChosen(4);  // "Exit Zelvaret"
        dialog.ok();
    }
    // Must be set before the run, which asks the question on its way. The question comes up
    // because ok() marked the data as changed, and after the answer No the program still ends.
    host.threeWayAnswers = {Answer::No};
    runTask();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].title, "Unsaved Data");
    EXPECT_EQ(host.endProgramCalls, 1);
}

}  // namespace
}  // namespace zelvaret::testing
