/*
 * Drives MainWindowPresenter with the calls a view would make and reads the outcome from the
 * shared AppState and from fakes that record questions, runs, opened windows and password
 * requests. Tests that give commands first call loaded() and then activated(). Answers, file picks
 * and password replies are queued in the fakes before the command that uses them up. Protection
 * and other starting state are set before loaded(). Two tests at the edges need no fixture: one
 * checks the error line's text alone, the other a presenter built without its optional parts.
 */
#include <gtest/gtest.h>

#include "log/DateTimeText.h"
#include "presenters/PresenterFakes.h"
#include "support/TempDir.h"
#include "ui/presenters/ErrorLine.h"
#include "ui/presenters/MainWindowPresenter.h"

namespace zelvaret {
namespace {

using testing::listRecord;

// The test framework builds a new fixture for each test, so the recorded calls and queued answers
// never carry over from one test to the next.
class MainWindowPresenterTest : public ::testing::Test {
  protected:
    // This body runs after window has been constructed, so the three rows arrive between its
    // construction and the test's call of loaded().
    MainWindowPresenterTest() {
        state.table.replaceAll({listRecord("a"), listRecord("b"), listRecord("c")});
        state.settings.eventSort = 3;
    }

    // Starts from settings that allow everything and overrides only the entries given, so a test
    // names just the restrictions it is about. Call it before loaded().
    void protect(std::vector<std::pair<int, const char*>> entries) {
        state.passwordSettings = testing::allowingPasswordSettings();
        for (const auto& [entry, value] : entries) state.passwordSettings[entry] = value;
        state.protectionActive = true;
    }

    // The callbacks are matched by position. Each one adds its word to opened, which therefore
    // shows both which dialogs were asked for and in what order.
    MainWindowDialogs dialogs() {
        return {[this] { opened.push_back("timer"); },
                [this] { opened.push_back("password options"); },
                [this] { opened.push_back("log"); }, [this] { opened.push_back("help"); }};
    }

    // Members are initialized in the order they are declared and destroyed in reverse. The fakes
    // take state, and window takes state and the fakes, so state must stay first and window last.
    AppState state;
    testing::PresenterHost host;
    testing::CountingPump pump;
    testing::RecordingRunners runners{state};
    testing::RecordingWindows windows{state};
    testing::RecordingProtectedWindow protectedWindow;
    DateTimeText formats{"C"};
    std::vector<std::string> opened;
    std::vector<std::string> written;
    MainWindowPresenter window{state,
                               host,
                               pump,
                               scheduleTextSource(formats),
                               {runners, windows, protectedWindow},
                               {[this] {
                                    // Only the data writer is supplied. It records the call and
                                    // reports success, so written shows whether a command tried to
                                    // save.
                                    written.push_back("data");
                                    return Status::success();
                                },
                                nullptr, nullptr},
                               dialogs()};
};

TEST_F(MainWindowPresenterTest, LoadSelectsTheFirstRowAndTheFirstActivationEndsThat) {
    // Starts on another row, so that the 0 expected after loaded() cannot simply be the starting
    // value.
    state.selectedPosition = 2;
    window.loaded();
    EXPECT_EQ(state.selectedPosition, 0);
    window.activated();
    window.activated();
    // Two activations leave one entry in applied: only the first one applies the protection and
    // ends the first build.
    EXPECT_EQ(protectedWindow.applied.size(), 1u);
    EXPECT_FALSE(window.list().inFirstBuild());

    // With the first build over, a rebuild keeps the chosen row 2 instead of going back to row 0.
    window.list().select(2);
    window.list().rebuild();
    EXPECT_EQ(state.selectedPosition, 2);
}

TEST_F(MainWindowPresenterTest, RestrictedCommandsAreRefused) {
    protect({{passwordEntry::Edit, "DisEdit"}, {passwordEntry::Run, "DisRun"}});
    window.loaded();
    window.activated();
    for (MenuCommand command :
         {MenuCommand::Add, MenuCommand::Remove, MenuCommand::Clear, MenuCommand::Paste,
          MenuCommand::Properties, MenuCommand::RunNow, MenuCommand::EditName,
          MenuCommand::StartupNormal, MenuCommand::PasswordOptions, MenuCommand::Secure,
          MenuCommand::ViewLog, MenuCommand::LogOff})
        EXPECT_FALSE(window.perform(command)) << static_cast<int>(command);
    EXPECT_FALSE(window.toolbarClicked(4));
    // A refusal has to come before any effect: the three rows are still there, no question was
    // asked and no dialog opened.
    EXPECT_EQ(state.table.rowCount(), 3);
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(opened.empty());

    // Time stays enabled and asks for the password instead.
    protectedWindow.passwordAnswers = {false};
    // True means that the command was taken up, not that it was completed: the password is
    // refused, so the time editor stays closed.
    EXPECT_TRUE(window.perform(MenuCommand::Time));
    EXPECT_EQ(protectedWindow.passwordWindowsOpened, 1);
    EXPECT_TRUE(windows.timeEditorCaptions.empty());
}

TEST_F(MainWindowPresenterTest, NeverRestrictedCommandsWorkUnderFullProtection) {
    // All seven entries are overridden, so what still works below does not depend on any of them.
    protect({{passwordEntry::File, ""},
             {passwordEntry::Edit, ""},
             {passwordEntry::Run, ""},
             {passwordEntry::ShowData, ""},
             {passwordEntry::Size, ""},
             {passwordEntry::ShowWindow, ""},
             {passwordEntry::Exit, ""}});
    window.loaded();
    window.activated();
    EXPECT_TRUE(window.perform(MenuCommand::TimerOptions));
    EXPECT_TRUE(window.toolbarClicked(5));
    EXPECT_TRUE(window.perform(MenuCommand::Overview));
    // "help" stands here twice, once for the toolbar button and once for Overview.
    EXPECT_EQ(opened, (std::vector<std::string>{"timer", "help", "help"}));
    EXPECT_FALSE(window.perform(MenuCommand::Exit));
}

TEST_F(MainWindowPresenterTest, ExitButtonWorksWhileOnlyTheFileMenuIsRestricted) {
    // Exit has an entry of its own, so restricting File leaves the command enabled and only stops
    // the saving that would go with it.
    protect({{passwordEntry::File, "DisFile"}});
    window.loaded();
    window.activated();
    host.answers = {true};
    EXPECT_TRUE(window.perform(MenuCommand::Exit));
    EXPECT_EQ(host.endProgramCalls, 1);
    EXPECT_TRUE(written.empty());  // File restricted: nothing is written
}

TEST_F(MainWindowPresenterTest, ToolbarCopyAndPasteActOnTheSelectedRecord) {
    window.loaded();
    window.activated();
    // Row 0 is selected after loading, so this copies "a". The paste below then goes over row 2,
    // whose description changes from "c" to "a".
    EXPECT_TRUE(window.toolbarClicked(2));
    window.list().select(2);
    host.answers = {true};
    EXPECT_TRUE(window.toolbarClicked(3));
    EXPECT_EQ(state.table.field(2, field::Description), "a");
    EXPECT_FALSE(window.toolbarClicked(6));
}

TEST_F(MainWindowPresenterTest, EditNameTellsTheViewWhereTheBoxGoes) {
    window.loaded();
    window.activated();
    window.list().select(1);
    std::vector<std::pair<int, std::string>> begun;
    // The listener has to be set before the command, which reports the position and the current
    // text while it is being performed.
    window.names().setBeginListener(
        [&](int position, const std::string& text) { begun.emplace_back(position, text); });
    EXPECT_TRUE(window.perform(MenuCommand::EditName));
    EXPECT_EQ(begun, (std::vector<std::pair<int, std::string>>{{1, "b"}}));
}

TEST_F(MainWindowPresenterTest, PopupRunNowStartsOnlyAfterThePopupHasClosed) {
    window.loaded();
    window.activated();
    // Choosing the item only notes the request and returns true. The question and the run wait for
    // popupClosed(), which is why the answer is queued only afterwards.
    EXPECT_TRUE(window.popupItemChosen(MenuCommand::RunNow));
    EXPECT_TRUE(host.questions.empty());
    host.answers = {true};
    window.popupClosed();
    ASSERT_EQ(runners.runs.size(), 1u);
    window.popupClosed();  // the request is used up
    EXPECT_EQ(runners.runs.size(), 1u);

    EXPECT_TRUE(window.popupItemChosen(MenuCommand::Add));  // the others act at once
    // The fourth row is there without another popupClosed().
    EXPECT_EQ(state.table.rowCount(), 4);
}

TEST_F(MainWindowPresenterTest, OptionsCommandsSetTheSettings) {
    window.loaded();
    window.activated();
    // The commands must reach the settings in the shared state, with the same values that the
    // option functions store.
    EXPECT_TRUE(window.perform(MenuCommand::StartupMinimized));
    EXPECT_EQ(state.settings.windowStyle, "Minimized");
    EXPECT_TRUE(window.perform(MenuCommand::LogOn));
    EXPECT_EQ(state.settings.keepLog, -1);
}

TEST_F(MainWindowPresenterTest, OpeningAnotherDataFileRebuildsTheList) {
    testing::TempDir dir;
    std::string file;
    for (const char* name : {"one", "two"}) {
        EventRecord record = blankRecord();
        record[field::Description] = name;
        // A data file is the records' fields one after another, each ended by CR LF, with nothing
        // between the records. Every field is written, blank ones too, since a reader can tell
        // them apart only by position.
        for (const std::string& value : record) file += value + "\r\n";
    }
    dir.write("Two.dat", file);
    state.appDir = dir.dir();
    window.loaded();
    window.activated();
    window.list().select(2);

    host.answers = {false};  // do not save the current file first
    host.picks = {PickedFile{dir.dir(), "Two.dat"}};
    EXPECT_TRUE(window.perform(MenuCommand::Open));

    EXPECT_EQ(window.list().column(ListColumn::Description),
              (std::vector<std::string>{"one", "two"}));
    // Row 2 was selected, but the new file has only rows 0 and 1, so the last row is expected.
    EXPECT_EQ(window.list().selectedRow(), 1);
}

// Without the record editors, the columns and commands that would open one
// are refused and leave the record alone; the in-place columns still work.
TEST_F(MainWindowPresenterTest, WithoutTheRecordEditorsTheirColumnsAndCommandsAreRefused) {
    // The unusual type "Gadget" makes an unwanted change visible: it must survive the refused
    // columns and give way only when the Type column itself is activated.
    state.table.replaceAll({listRecord("a", "Gadget", "On")});
    window.setRecordEditorsBuilt(false);
    window.loaded();
    window.activated();
    EXPECT_FALSE(window.allowed(MenuCommand::Properties));
    EXPECT_FALSE(window.allowed(MenuCommand::Time));
    EXPECT_FALSE(window.perform(MenuCommand::Properties));
    EXPECT_TRUE(window.allowed(MenuCommand::Copy));

    for (ListColumn column : {ListColumn::Number, ListColumn::Description, ListColumn::When}) {
        SCOPED_TRACE(std::string(listColumnInfo(column).caption));
        // A refused column hands back the message to show. The columns that work in place return
        // nullopt, as there is nothing to tell.
        EXPECT_EQ(window.columnActivated(column), MainWindowPresenter::kRecordEditorsMissing);
    }
    EXPECT_TRUE(windows.editorsOpened.empty());
    EXPECT_TRUE(windows.timeEditorCaptions.empty());
    EXPECT_EQ(state.table.field(0, field::Type), "Gadget") << "Properties would settle it";

    // Enable flips "On" to "Off" and Type moves on to "Event", both directly in the table without
    // an editor.
    EXPECT_EQ(window.columnActivated(ListColumn::Enable), std::nullopt);
    EXPECT_EQ(state.table.field(0, field::Enabled), "Off");
    EXPECT_EQ(window.columnActivated(ListColumn::Type), std::nullopt);
    EXPECT_EQ(state.table.field(0, field::Type), "Event");
}

// While editing is restricted Time asks for the password instead of opening
// its editor, so it stays enabled without the editors; so does every
// column's double-click, which asks for it too.
TEST_F(MainWindowPresenterTest, UnderTheEditRestrictionTimeStaysEnabledWithoutTheEditors) {
    protect({{passwordEntry::Edit, "DisEdit"}});
    window.setRecordEditorsBuilt(false);
    window.loaded();
    window.activated();
    EXPECT_TRUE(window.allowed(MenuCommand::Time));
    EXPECT_FALSE(window.allowed(MenuCommand::Properties));

    // One refusal is for the Time command and one for the double-click on When, which gives the
    // two password windows counted below.
    protectedWindow.passwordAnswers = {false, false};
    EXPECT_TRUE(window.perform(MenuCommand::Time));
    // The password is asked for before the missing editors matter, so the result is nullopt and
    // not kRecordEditorsMissing.
    EXPECT_EQ(window.columnActivated(ListColumn::When), std::nullopt);
    EXPECT_EQ(protectedWindow.passwordWindowsOpened, 2);
    EXPECT_TRUE(windows.timeEditorCaptions.empty());

    window.setRecordEditorsBuilt(true);
    EXPECT_TRUE(window.allowed(MenuCommand::Time));
}

TEST_F(MainWindowPresenterTest, DoubleClickOnTheErrorLineRemovesTheStoredError) {
    // The error is held twice, in the state and in the settings. The double-click must clear both
    // and return the line's new, empty text.
    state.persistentError = " Error #53 File not found In Sub RunEvent";
    state.settings.errorMessage = state.persistentError;
    EXPECT_EQ(errorLineText(state),
              " Error #53 File not found In Sub RunEvent ->Double click to remove this message<-");
    EXPECT_EQ(window.errorLineDoubleClicked(), "");
    EXPECT_EQ(state.persistentError, "");
    EXPECT_EQ(state.settings.errorMessage, "") << "nothing left for the next settings write";
}

TEST(ErrorLineTest, AnErrorIsFollowedByTheRemovalHintAndNoErrorShowsNothing) {
    EXPECT_EQ(errorLineTextFor(""), "");
    // The hint is appended to the text as it stands, leading space included.
    EXPECT_EQ(errorLineTextFor(" Error #7 Out of memory"),
              " Error #7 Out of memory ->Double click to remove this message<-");
}

TEST(MainWindowPresenterWiringTest, AWindowThatIsNotWiredInShowsAsDisabled) {
    AppState state;
    testing::PresenterHost host;
    testing::CountingPump pump;
    testing::RecordingRunners runners{state};
    testing::RecordingWindows windows{state};
    testing::RecordingProtectedWindow protectedWindow;
    // There is no text source here, and the writers and dialogs are left empty. Commands that need
    // a dialog are then not allowed, while Add, which needs none, still is.
    MainWindowPresenter window{state, host, pump, nullptr, {runners, windows, protectedWindow},
                               {},    {}};
    window.loaded();
    window.activated();
    EXPECT_FALSE(window.allowed(MenuCommand::TimerOptions));
    EXPECT_FALSE(window.perform(MenuCommand::ViewLog));
    EXPECT_TRUE(window.allowed(MenuCommand::Add));

    // Exit without its writers does not claim to have saved: it asks first.
    host.answers = {true, false};
    // The first question is answered with yes and the second with no, so the program does not end.
    // The command still returns true, because it was carried out as far as the user let it.
    EXPECT_TRUE(window.perform(MenuCommand::Exit));
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.endProgramCalls, 0);
}

}  // namespace
}  // namespace zelvaret
