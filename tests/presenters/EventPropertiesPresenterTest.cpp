/*
 * Drives the event property dialog without a real window: scripted file pickers and editor windows
 * supply the answers, and the checks read the shared state. Opening copies the selected record
 * into an edit buffer, controls and sub-windows change that buffer, and ok() copies it whole into
 * the table; cancelling is simply destroying the dialog. A test therefore looks at the buffer for
 * what a control did and at the table for what was saved. Scripted answers are queued before the
 * call that asks for them, and the record is prepared before the dialog opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "presenters/ScriptedEditorWindows.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "ui/presenters/EventPropertiesPresenter.h"
#include "ui/presenters/FieldHelp.h"

namespace zelvaret {
namespace {

using testing::ScriptedEditorWindows;
using testing::ScriptedHost;
using testing::TempDir;
using Box = EventPropertiesPresenter::Box;
using Part = EventPropertiesPresenter::Part;
using Mode = FilePickRequest::Mode;

// Three rows shown in reverse order; the list selects position 1, which is
// table row 1, and the record under edit is an Event with every field set.
class EventPropertiesPresenterTest : public ::testing::Test {
  protected:
    // Each field first gets a text made from its own number, such as f10 for field 10, so a
    // control that reads the wrong field shows up at once. Type, the three list values and the ask
    // flag are then replaced by values the dialog can interpret: 10, 3 and 45 select positions 3,
    // 2 and 6.
    EventPropertiesPresenterTest() {
        EventRecord other = blankRecord();
        other[field::Description] = "Other";
        record = blankRecord();
        for (int f = 0; f < kFieldCount; ++f)
            record[static_cast<std::size_t>(f)] = "f" + std::to_string(f);
        record[field::Type] = "Event";
        record[field::KeyDelay] = "10";
        record[field::Style] = "3";
        record[field::ReloadDelay] = "45";
        record[field::AskFirst] = "T";
        state.table.replaceAll({other, record, other});
        state.displayOrder = {{2}, {1}, {0}};
        state.selectedPosition = 1;
    }

    // Builds a new presenter on the current state; make_unique finishes before the assignment
    // destroys the previous one. A reference from an earlier call dangles after that, so each
    // round of a loop takes a new one.
    EventPropertiesPresenter& open() {
        dialog = std::make_unique<EventPropertiesPresenter>(state, host, windows);
        return *dialog;
    }
    void setField(int number, std::string value) {
        // The record is kept equal to table row 1 so that tests can use it as the expected value.
        // It takes a copy here, because the next line moves the value away.
        record[static_cast<std::size_t>(number)] = value;
        state.table.setField(1, number, std::move(value));
    }
    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }
    std::string_view stored(int number) const { return state.table.field(1, number); }

    EventRecord record;
    AppState state;
    ScriptedHost host;
    ScriptedEditorWindows windows;
    // Declared last so that it is destroyed first, while the state, host and windows passed to it
    // still exist.
    std::unique_ptr<EventPropertiesPresenter> dialog;
};

TEST_F(EventPropertiesPresenterTest, OpeningShowsTheSelectedRecord) {
    setField(field::CommandLine, "--new file");
    auto& d = open();
    EXPECT_EQ(state.editBuffer, record);
    EXPECT_EQ(d.boxText(Box::Description), "f0");
    EXPECT_EQ(d.boxText(Box::CommandLine), "--new file");
    EXPECT_EQ(d.boxText(Box::Keystrokes), "f4");
    EXPECT_EQ(d.boxText(Box::WindowToClose), "f10");
    EXPECT_EQ(d.boxText(Box::ExitKeystrokes), "f20");
    EXPECT_EQ(d.boxText(Box::WorkingDir), "f23");
    EXPECT_EQ(d.reloadName(), "f11");
    EXPECT_EQ(d.programName(), "") << "no file f1f2 exists";
    EXPECT_TRUE(d.askFirst());
    EXPECT_EQ(d.keyDelaySelection(), 3);
    EXPECT_EQ(d.windowStyleSelection(), 2);
    EXPECT_EQ(d.reloadDelaySelection(), 6);
    EXPECT_TRUE(host.pickRequests.empty());
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(EventPropertiesPresenterTest, TheListsSelectTheirValueOrTheFirstEntryAndStoreIt) {
    // Opening turns a stored text into a list position by exact comparison, with position 0 when
    // nothing matches, and ok() stores the text of the selected entry. Opening and confirming can
    // therefore change a value: a reload delay of 90 is not in its list, selects 0 and comes back
    // as 01, while the same 90 is key delay entry 8 and stays.
    const struct {
        const char* keyDelay;
        const char* style;
        const char* reloadDelay;
        int keyPosition, stylePosition, reloadPosition;
        const char* keyStored;
        const char* styleStored;
        const char* reloadStored;
    } cases[] = {
        {"", "", "", 0, 0, 0, "01", "1", "01"},             // a new record
        {"960", "7", "60", 12, 3, 7, "960", "7", "60"},     // the last entries
        {"90", "5", "90", 8, 0, 0, "90", "1", "01"},        // 5 is no style; 90 no reload delay
        {"1", "0", "1", 0, 4, 0, "01", "0", "01"},          // exact text only: "1" is not "01"
        {"02 ", "Normal", "10", 0, 0, 3, "01", "1", "10"},  // no trimming, names are not codes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyDelay) + "|" + c.style + "|" + c.reloadDelay);
        setField(field::KeyDelay, c.keyDelay);
        setField(field::Style, c.style);
        setField(field::ReloadDelay, c.reloadDelay);
        auto& d = open();
        EXPECT_EQ(d.keyDelaySelection(), c.keyPosition);
        EXPECT_EQ(d.windowStyleSelection(), c.stylePosition);
        EXPECT_EQ(d.reloadDelaySelection(), c.reloadPosition);
        d.ok();
        EXPECT_EQ(stored(field::KeyDelay), c.keyStored);
        EXPECT_EQ(stored(field::Style), c.styleStored);
        EXPECT_EQ(stored(field::ReloadDelay), c.reloadStored);
    }
}

TEST_F(EventPropertiesPresenterTest, ChoosingEntriesWritesTheirStoredForms) {
    auto& d = open();
    const auto& codes = EventPropertiesPresenter::windowStyleCodes();
    // The codes do not follow the positions: 0 belongs to the last entry and 7 to position 3, so a
    // position must be translated and never stored as it is.
    const std::vector<std::string> expected{"1", "2", "3", "7", "0"};
    for (int position = 0; position < 5; ++position) {
        d.windowStyleChosen(position);
        EXPECT_EQ(buffer(field::Style), expected[static_cast<std::size_t>(position)]);
        EXPECT_EQ(codes[static_cast<std::size_t>(position)],
                  expected[static_cast<std::size_t>(position)]);
    }
    EXPECT_EQ(EventPropertiesPresenter::windowStyleEntries()[3], "Background");
    d.keyDelayChosen(12);
    EXPECT_EQ(buffer(field::KeyDelay), "960");
    d.reloadDelayChosen(7);
    EXPECT_EQ(buffer(field::ReloadDelay), "60");
    d.reloadDelayChosen(8);  // past the list: nothing changes
    EXPECT_EQ(buffer(field::ReloadDelay), "60");
    EXPECT_EQ(d.reloadDelaySelection(), 7);
}

TEST_F(EventPropertiesPresenterTest, TheAskBoxIsOnlyOnForTAndWritesOnlyWhenClicked) {
    const struct {
        const char* value;
        bool checked;
    } cases[] = {{"T", true}, {"F", false}, {"t", false}, {"", false}, {"Yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setField(field::AskFirst, c.value);
        auto& d = open();
        EXPECT_EQ(d.askFirst(), c.checked);
        // Unlike the lists, the box does not rewrite an unrecognised value on OK: Yes shows as
        // unchecked but stays Yes and does not become F.
        d.ok();
        EXPECT_EQ(stored(field::AskFirst), c.value) << "kept until the box is clicked";
        d.askFirstClicked(!c.checked);
        EXPECT_EQ(buffer(field::AskFirst), c.checked ? "F" : "T");
        d.askFirstClicked(c.checked);
        EXPECT_EQ(buffer(field::AskFirst), c.checked ? "T" : "F");
    }
}

TEST_F(EventPropertiesPresenterTest, EveryBoxWritesItsField) {
    const std::pair<Box, int> boxes[] = {
        {Box::Description, field::Description},       {Box::CommandLine, field::CommandLine},
        {Box::Keystrokes, field::Keystrokes},         {Box::WindowToClose, field::CloseWindowTitle},
        {Box::ExitKeystrokes, field::ExitKeystrokes}, {Box::WorkingDir, field::WorkingDir},
    };
    auto& d = open();
    for (const auto& [box, number] : boxes) {
        SCOPED_TRACE(number);
        d.boxChanged(box, "typed " + std::to_string(number));
        EXPECT_EQ(buffer(number), "typed " + std::to_string(number));
        EXPECT_EQ(d.boxText(box), "typed " + std::to_string(number));
        // An empty text is a change like any other and must not be taken for a box left untouched.
        d.boxChanged(box, "");
        EXPECT_EQ(buffer(number), "");
    }
    EXPECT_EQ(state.table.record(1), record) << "nothing reaches the table before OK";
}

TEST_F(EventPropertiesPresenterTest, AMultiListInTheKeystrokesStaysUntilTheBoxIsTouched) {
    // For a list value the box shows an empty text while the buffer keeps the list. The two differ
    // until the box reports something: leaving it with the empty text it shows overwrites the list
    // with nothing, and typing abc replaces it. Leaving the description or title box does not
    // touch the list.
    const std::string list = "<ML>3,5,7";
    const struct {
        const char* name;
        std::function<void(EventPropertiesPresenter&)> action;
        std::string stored;
    } cases[] = {
        {"untouched", [](EventPropertiesPresenter&) {}, list},
        {"focus passed through",
         [](EventPropertiesPresenter& d) { d.focusLost(Part::KeystrokesBox, ""); }, ""},
        {"typed", [](EventPropertiesPresenter& d) { d.boxChanged(Box::Keystrokes, "abc"); }, "abc"},
        {"other boxes left",
         [](EventPropertiesPresenter& d) {
             d.focusLost(Part::DescriptionBox, "f0");
             d.focusLost(Part::TitleBox, "f10");
         },
         list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setField(field::Keystrokes, list);
        auto& d = open();
        EXPECT_EQ(d.boxText(Box::Keystrokes), "");
        c.action(d);
        d.ok();
        EXPECT_EQ(stored(field::Keystrokes), c.stored);
    }
}

TEST_F(EventPropertiesPresenterTest, LeavingABoxWritesItsTextAgain) {
    auto& d = open();
    d.focusLost(Part::DescriptionBox, "Backup");
    d.focusLost(Part::TitleBox, "Editor");
    d.focusLost(Part::CommandLineBox, "ignored: written on change only");
    EXPECT_EQ(buffer(field::Description), "Backup");
    EXPECT_EQ(buffer(field::CloseWindowTitle), "Editor");
    EXPECT_EQ(buffer(field::CommandLine), "f3");
}

TEST_F(EventPropertiesPresenterTest, TheProgramNameShowsOnlyWhenTheFileExists) {
    TempDir dir;
    dir.write("editor", "");
    // Directory and file name are joined as they stand, so a directory without its final separator
    // names another path and the file is not found. Case is ignored in the search, but the name
    // shown is the stored one: EDITOR stays EDITOR although the file is editor. An empty name
    // shows nothing even though the directory exists.
    const struct {
        std::string programDir, programFile, shown;
    } cases[] = {
        {dir.dir(), "editor", "editor"},
        {dir.dir(), "EDITOR", "EDITOR"},  // letter case aside, as the name is compared
        {dir.dir(), "gone", ""},
        {dir.dir().substr(0, dir.dir().size() - 1), "editor", ""},  // the directory lacks its "/"
        {dir.dir(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir + c.programFile);
        setField(field::ProgramDir, c.programDir);
        setField(field::ProgramFile, c.programFile);
        auto& d = open();
        EXPECT_EQ(d.programName(), c.shown);
        d.ok();
        EXPECT_EQ(stored(field::ProgramDir), c.programDir) << "a missing file is kept";
        EXPECT_EQ(stored(field::ProgramFile), c.programFile);
    }
}

TEST_F(EventPropertiesPresenterTest, TheProgramAndReloadPickersWriteTheirFieldsOrKeepThemOnCancel) {
    // Member pointers take both pickers through the same steps; the mode, the pair of fields and
    // the shown name are what differs.
    const struct {
        const char* name;
        Mode mode;
        int dirField, fileField;
        void (EventPropertiesPresenter::*set)();
        const std::string& (EventPropertiesPresenter::*shown)() const;
    } uses[] = {
        {"program", Mode::Program, field::ProgramDir, field::ProgramFile,
         &EventPropertiesPresenter::setProgram, &EventPropertiesPresenter::programName},
        {"reload", Mode::ReloadProgram, field::ReloadDir, field::ReloadFile,
         &EventPropertiesPresenter::setReloadProgram, &EventPropertiesPresenter::reloadName},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        host.pickRequests.clear();
        setField(use.dirField, "/opt/old/");
        setField(use.fileField, "old");
        auto& d = open();
        // Queued before the call, which takes its answer from the script; the nullopt queued
        // further down means cancel.
        host.picks.push_back(PickedFile{"/usr/bin/", "vim"});
        (d.*use.set)();
        ASSERT_EQ(host.pickRequests.size(), 1u);
        EXPECT_EQ(host.pickRequests[0].mode, use.mode);
        EXPECT_EQ(host.pickRequests[0].startDir, "/opt/old/");
        EXPECT_EQ(host.pickRequests[0].startName, "old");
        EXPECT_FALSE(host.pickRequests[0].tracksDir);
        EXPECT_FALSE(host.pickRequests[0].saveMode());
        EXPECT_EQ(host.pickRequests[0].description, "f0");
        EXPECT_EQ(buffer(use.dirField), "/usr/bin/");
        EXPECT_EQ(buffer(use.fileField), "vim");
        EXPECT_EQ((d.*use.shown)(), "vim") << "shown without an existence test";

        host.picks.push_back(std::nullopt);
        (d.*use.set)();
        // The second picker starts at /usr/bin/, which so far stands in the buffer alone; the
        // table row still has /opt/old/.
        EXPECT_EQ(host.pickRequests[1].startDir, "/usr/bin/");
        EXPECT_EQ(buffer(use.dirField), "/usr/bin/");
        EXPECT_EQ(buffer(use.fileField), "vim");
        EXPECT_TRUE(host.scriptUsedUp());
    }
}

TEST_F(EventPropertiesPresenterTest, ClearButtonsEmptyTheirFieldsAndNames) {
    auto& d = open();
    d.clearProgram();
    d.clearReloadProgram();
    d.clearWindowToClose();
    // Directory and name have to go together: a reload directory left alone would later stop the
    // window list from filling in the reload program.
    for (int number : {field::ProgramDir, field::ProgramFile, field::ReloadDir, field::ReloadFile,
                       field::CloseWindowTitle}) {
        EXPECT_EQ(buffer(number), "") << number;
    }
    EXPECT_EQ(d.programName(), "");
    EXPECT_EQ(d.reloadName(), "");
    EXPECT_EQ(d.boxText(Box::WindowToClose), "");
    EXPECT_EQ(buffer(field::ExitKeystrokes), "f20") << "the exit keystrokes have no Clear";
}

TEST_F(EventPropertiesPresenterTest, TheCommandLinePickerStartsAtTheFirstFileNamed) {
    // The start is found in the text alone. The name runs from the blank or separator before the
    // first dot to at most three characters after it: view /docs/report.html gives /docs/ and
    // report.htm. The working directory is used when the word has no directory of its own, as with
    // readme.txt, but an empty line gives an empty directory even with /work/ set.
    const struct {
        const char* commandLine;
        const char* workDir;
        const char* dir;
        const char* name;
    } cases[] = {
        {"notepad /docs/a.txt -p", "", "/docs/", "a.txt"},
        {"/docs/a.txt", "", "/docs/", "a.txt"},
        {"view /docs/report.html", "", "/docs/", "report.htm"},  // three characters of extension
        {"/docs/a.c", "", "/docs/", "a.c"},
        {"/docs/a.", "", "/docs/", "a."},
        {"/home/me/", "", "/home/me/", ""},  // no "." at all: the whole line is the directory
        {"", "/work/", "", ""},
        {"prog x /tmp/one two.txt", "/work/", "/work/", "two.txt"},  // the last word only
        {"readme.txt", "/work/", "/work/", "readme.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const CommandLinePickStart start = commandLinePickStart(c.commandLine, c.workDir);
        EXPECT_EQ(start.dir, c.dir);
        EXPECT_EQ(start.name, c.name);
    }
}

TEST_F(EventPropertiesPresenterTest, TheCommandLinePickerReplacesTheWholeLine) {
    TempDir docs;
    docs.write("B.TXT", "");
    // The directory text of TempDir ends in a separator; cutting it off checks that the stored
    // path gets it back.
    const std::string dirNoSeparator = docs.dir().substr(0, docs.dir().size() - 1);
    // The chosen file replaces the line completely, so notepad and -p are gone after a pick that
    // is not cancelled. If the name matches a file with case ignored, the file's own spelling is
    // stored: b.txt becomes B.TXT. If nothing matches, as with c.txt, the directory with its
    // separator is stored instead.
    const struct {
        const char* name;
        std::optional<PickedFile> pick;
        std::string stored;
    } cases[] = {
        {"an existing file", PickedFile{docs.dir(), "B.TXT"}, docs.path("B.TXT")},
        {"typed in other case: the entry's spelling", PickedFile{docs.dir(), "b.txt"},
         docs.path("B.TXT")},
        {"a directory without separator", PickedFile{dirNoSeparator, "B.TXT"}, docs.path("B.TXT")},
        {"no such file: the directory alone", PickedFile{dirNoSeparator, "c.txt"}, docs.dir()},
        {"no name: the directory alone", PickedFile{docs.dir(), ""}, docs.dir()},
        {"cancelled", std::nullopt, "notepad " + docs.path("A.TXT") + " -p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.pickRequests.clear();
        setField(field::CommandLine, "notepad " + docs.path("A.TXT") + " -p");
        auto& d = open();
        host.picks.push_back(c.pick);
        d.pickCommandLine();
        ASSERT_EQ(host.pickRequests.size(), 1u);
        EXPECT_EQ(host.pickRequests[0].mode, Mode::CommandLineFile);
        EXPECT_EQ(host.pickRequests[0].startDir, docs.dir());
        // A.TXT was never created: the start comes from the text of the command line, not from the
        // disk.
        EXPECT_EQ(host.pickRequests[0].startName, "A.TXT");
        EXPECT_TRUE(host.pickRequests[0].tracksDir);
        EXPECT_EQ(buffer(field::CommandLine), c.stored);
        EXPECT_EQ(d.boxText(Box::CommandLine), c.stored);
    }
}

TEST_F(EventPropertiesPresenterTest, TheWorkingDirectoryPickerWritesTheDirectoryOrKeepsIt) {
    setField(field::WorkingDir, "/srv/");
    auto& d = open();
    // Both answers are queued at once and used in order; the file name of the first is dropped,
    // since the field holds a directory.
    host.picks.push_back(PickedFile{"/var/tmp/", "ignored"});
    host.picks.push_back(std::nullopt);
    d.pickWorkingDirectory();
    EXPECT_EQ(host.pickRequests[0].mode, Mode::WorkingDirectory);
    EXPECT_EQ(host.pickRequests[0].startDir, "/srv/");
    EXPECT_EQ(host.pickRequests[0].startName, "");
    EXPECT_TRUE(host.pickRequests[0].tracksDir);
    EXPECT_EQ(buffer(field::WorkingDir), "/var/tmp/");
    d.pickWorkingDirectory();
    EXPECT_EQ(host.pickRequests[1].startDir, "/var/tmp/");
    EXPECT_EQ(d.boxText(Box::WorkingDir), "/var/tmp/");
}

TEST_F(EventPropertiesPresenterTest, TheWindowListFillsInTheReloadProgramWhenNoneIsSet) {
    // The reload fields are filled when both are empty and the program of the chosen window has a
    // separator. The text is split after the last one: /opt/App/Editor gives /opt/App/ and Editor.
    // A bare gedit gives nothing, and one field already set, be it the name or the directory,
    // blocks both. Cancelling the list keeps the old title but does not hold back the program, so
    // the second case fills the fields all the same.
    const struct {
        const char* name;
        const char* reloadFile;
        const char* reloadDir;
        const char* program;
        bool listOk;
        const char* storedFile;
        const char* storedDir;
    } cases[] = {
        {"both empty", "", "", "/usr/bin/gedit", true, "gedit", "/usr/bin/"},
        {"cancelled after a selection", "", "", "/usr/bin/gedit", false, "gedit", "/usr/bin/"},
        {"letter case kept", "", "", "/opt/App/Editor", true, "Editor", "/opt/App/"},
        {"file set", "vim", "", "/usr/bin/gedit", true, "vim", ""},
        {"dir set", "", "/opt/", "/usr/bin/gedit", true, "", "/opt/"},
        {"no separator", "", "", "gedit", true, "", ""},
        {"no program", "", "", "", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setField(field::ReloadFile, c.reloadFile);
        setField(field::ReloadDir, c.reloadDir);
        setField(field::CloseWindowTitle, "Old title");
        auto& d = open();
        windows.opened.clear();
        // The scripted window list answers through the shared state: the program goes into a
        // member of its own, the title directly into the edit buffer. The lambda holds c by
        // reference, so it is replaced in each round.
        windows.windowListAction = [&](WindowListTarget) {
            state.windowListProgram = c.program;
            if (c.listOk) state.editBuffer[field::CloseWindowTitle] = "New title";
        };
        d.chooseWindowToClose();
        EXPECT_EQ(windows.opened, std::vector<std::string>{"window list 10"});
        EXPECT_EQ(d.boxText(Box::WindowToClose), c.listOk ? "New title" : "Old title");
        EXPECT_EQ(buffer(field::ReloadFile), c.storedFile);
        EXPECT_EQ(buffer(field::ReloadDir), c.storedDir);
        EXPECT_EQ(d.reloadName(), c.storedFile);
    }
}

TEST_F(EventPropertiesPresenterTest, TheKeystrokeEditorsResultIsShown) {
    setField(field::Keystrokes, "<ML>1,2");
    auto& d = open();
    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "{F5}~"; };
    d.editKeystrokes();
    EXPECT_EQ(d.boxText(Box::Keystrokes), "{F5}~");
    d.openKeystrokeReference();
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"keystrokes", "reference"}));
}

TEST_F(EventPropertiesPresenterTest, OkWritesTheWholeBufferToTheRowSelectedNow) {
    auto& d = open();
    d.boxChanged(Box::Description, "Edited");
    state.editBuffer[field::Hour] = "07";  // a field no control of this dialog shows
    // Position 1 led to row 1 when the dialog opened and leads to row 2 now. The row is looked up
    // when ok() runs, so the whole buffer lands in row 2, Type included, and row 1 keeps f0.
    state.displayOrder = {{0}, {2}, {1}};  // the list was re-sorted meanwhile
    d.ok();
    EXPECT_TRUE(state.dataChanged);
    EXPECT_EQ(state.table.field(2, field::Description), "Edited");
    EXPECT_EQ(state.table.field(2, field::Hour), "07");
    EXPECT_EQ(state.table.field(2, field::Type), "Event");
    EXPECT_EQ(state.table.field(1, field::Description), "f0");
}

TEST_F(EventPropertiesPresenterTest, CancelLeavesTheRecordAsItWas) {
    auto& d = open();
    // Four answers for the four pickers below, taken in the order of the calls: program, reload
    // program, working directory, command line.
    host.picks = {PickedFile{"/a/", "b"}, PickedFile{"/c/", "d"}, PickedFile{"/e/", ""},
                  PickedFile{"/g/", "h"}};
    windows.windowListAction = [&](WindowListTarget) {
        state.editBuffer[field::CloseWindowTitle] = "T";
    };
    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "x"; };
    d.setProgram();
    d.setReloadProgram();
    d.pickWorkingDirectory();
    d.pickCommandLine();
    d.chooseWindowToClose();
    d.editKeystrokes();
    d.boxChanged(Box::Description, "changed");
    d.askFirstClicked(false);
    d.keyDelayChosen(0);
    // Cancel is the dialog closing without ok().
    dialog.reset();
    // The edits above went to the buffer, so the table row still equals the record and nothing is
    // marked as changed.
    EXPECT_EQ(state.table.record(1), record);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(EventPropertiesPresenterTest, HoverAndFocusExplainTheFields) {
    const auto code = [](const char* c) { return fieldHelpText("Event Properties", c); };
    // A marker put in the help line before each event, to tell a part that sets no help from one
    // that sets an empty text: hovering over Background clears the line, while focus leaves it
    // alone.
    const std::string unchanged = "(unchanged)";
    const struct {
        Part part;
        std::string onHover, onFocus;
    } cases[] = {
        {Part::DescriptionCaption, code("T1"), unchanged},
        {Part::DescriptionBox, code("T1"), code("T1")},
        {Part::AskFirstBox, code("C1"), code("C1")},
        {Part::ProgramCaption, code("B2"), unchanged},
        {Part::ProgramName, code("B2"), unchanged},
        {Part::ProgramSet, code("B2"), code("B2")},
        {Part::ProgramClear, code("B1"), code("B1")},
        {Part::WindowStyleCaption, std::string(EventPropertiesPresenter::windowStyleHelp()),
         unchanged},
        {Part::WindowStyleList, unchanged, unchanged},
        {Part::CommandLineBox, code("T2"), code("T2")},
        {Part::WorkDirBox, std::string(EventPropertiesPresenter::workDirHelp()), unchanged},
        {Part::KeystrokesCaption, code("T5"), unchanged},
        {Part::KeystrokesBox, code("T4"), code("T4")},
        {Part::KeyDelayCaption, code("L5"), unchanged},
        {Part::KeyDelayList, unchanged, code("L5")},
        {Part::KillFrame, std::string(EventPropertiesPresenter::killFrameHelp()), unchanged},
        {Part::TitleBox, code("T3"), code("T3")},
        {Part::TitleSet, code("T3"), code("T3")},
        {Part::TitleClear, code("B1"), code("B1")},
        {Part::ExitKeystrokesBox, std::string(EventPropertiesPresenter::exitKeystrokesHelp()),
         unchanged},
        {Part::ReloadName, std::string(EventPropertiesPresenter::reloadNameHelp()), unchanged},
        {Part::ReloadSet, std::string(EventPropertiesPresenter::reloadSetHelp()), unchanged},
        {Part::ReloadClear, code("B1"), code("B1")},
        {Part::ReloadDelayCaption, std::string(EventPropertiesPresenter::reloadDelayHelp()),
         unchanged},
        {Part::ReloadDelayList, unchanged, unchanged},
        {Part::OkButton, "Exit Event editor (save changes) and return to main screen.", code("OK")},
        {Part::CancelButton, "Exit Event editor (don't save changes) and return to main screen.",
         code("EX")},
        {Part::Background, "", unchanged},
    };
    auto& d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        windows.helpLine = {unchanged};
        d.hovered(c.part);
        EXPECT_EQ(windows.lastHelp(), c.onHover);
        // Reset between the two events; otherwise the text left by hovering would pass for one set
        // by focus.
        windows.helpLine = {unchanged};
        d.focusGained(c.part);
        EXPECT_EQ(windows.lastHelp(), c.onFocus);
    }
    // Many rows above take their expected text from fieldHelpText itself, so one literal shows
    // that the lookup finds real text.
    EXPECT_EQ(code("B2"), "Select program to launch with this Event.");
}

TEST_F(EventPropertiesPresenterTest, TheFocusedFieldMarksItsCaption) {
    // An empty optional means that no caption is marked, as for the two closing buttons. The
    // mapping is not uniform and has to be kept part by part: TitleClear marks the title caption
    // but TitleSet marks nothing, and AskFirstBox marks itself.
    const struct {
        Part focused;
        std::optional<Part> marked;
    } cases[] = {
        {Part::DescriptionBox, Part::DescriptionCaption},
        {Part::AskFirstBox, Part::AskFirstBox},
        {Part::ProgramSet, Part::ProgramCaption},
        {Part::ProgramClear, Part::ProgramCaption},
        {Part::WindowStyleList, Part::WindowStyleCaption},
        {Part::CommandLineBox, Part::CommandLineCaption},
        {Part::WorkDirBox, Part::WorkDirCaption},
        {Part::KeystrokesBox, Part::KeystrokesCaption},
        {Part::KeyDelayList, Part::KeyDelayCaption},
        {Part::TitleBox, Part::TitleCaption},
        {Part::TitleSet, std::nullopt},
        {Part::TitleClear, Part::TitleCaption},
        {Part::ExitKeystrokesBox, Part::ExitKeystrokesCaption},
        {Part::ReloadSet, Part::ReloadFrame},
        {Part::ReloadClear, Part::ReloadFrame},
        {Part::ReloadDelayList, Part::ReloadDelayCaption},
        {Part::OkButton, std::nullopt},
        {Part::CancelButton, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.focused));
        EXPECT_EQ(EventPropertiesPresenter::markedCaption(c.focused), c.marked);
    }
}

}  // namespace
}  // namespace zelvaret
