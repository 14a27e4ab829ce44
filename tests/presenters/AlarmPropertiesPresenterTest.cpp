/*
 * Drives the Alarm editor's presenter without a real window and checks what it does to the shared
 * application state. Opening copies the selected record into state.editBuffer, edits change only
 * that buffer, and ok() writes it back to the table and sets dataChanged. The file picker, error
 * reports and help line are scripted or recorded by the host and windows objects, so the tests can
 * inspect each request. The last test passes edited records on to AlarmController to show that the
 * alarm window understands the stored values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/DataFile.h"
#include "engine/AlarmController.h"
#include "engine/EngineFixture.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/presenters/AlarmPropertiesPresenter.h"

namespace zelvaret::testing {
namespace {

using Control = AlarmControl;

// A table of two records shown in reverse order: list position 0 is row 1,
// the Alarm under edit; row 0 is another record that no edit may touch.
class AlarmPropertiesPresenterTest : public EngineFixture {
  protected:
    // Each test starts with the default records; a test that needs other values calls setAlarm
    // again before it opens the dialog.
    AlarmPropertiesPresenterTest() { setAlarm({}); }

    // Rebuilds both records, the display order and the selection from scratch. The given fields
    // are applied after the defaults, so they win over them. A dialog that is already open keeps
    // its old edit buffer.
    void setAlarm(std::initializer_list<std::pair<int, std::string>> fields) {
        records.clear();
        addRecord("Event", {{field::Description, "Other record"}, {field::Style, "2"}});
        EventRecord alarm{};
        alarm[field::Type] = "Alarm";
        alarm[field::Description] = "Stand up";
        alarm[field::AlarmText] = "Time to stretch";
        alarm[field::Style] = "1";
        alarm[field::MaxRunMinutes] = "05";
        alarm[field::DayCode] = "8*-01001";
        for (const auto& [number, value] : fields) alarm[static_cast<std::size_t>(number)] = value;
        records.push_back(alarm);
        state.table.replaceAll(records);
        // Each entry maps a list position to a table row, so position 0 leads to row 1. A
        // presenter that mistook the position for the row would edit the other record.
        state.displayOrder = {{1}, {0}};
        state.selectedPosition = 0;
    }

    // The constructor does the work of opening: it loads the edit buffer and reports load errors,
    // so the state has to be prepared before this call.
    AlarmPropertiesPresenter open() { return AlarmPropertiesPresenter(state, host, windows); }

    // The edit buffer lives in the shared state and not in the presenter, so it can still be read
    // after the dialog is gone.
    const std::string& buffer(int number) const {
        return state.editBuffer[static_cast<std::size_t>(number)];
    }
    // Reads the alarm's row in the table, which edits must not reach before ok().
    std::string_view stored(int number) const { return state.table.field(1, number); }

    ScriptedEditorWindows windows;
};

TEST_F(AlarmPropertiesPresenterTest, OpensOnTheRecordAtTheSelectedListPosition) {
    setAlarm({{field::PlayWave, "T"},
              {field::WaveFile, "bell.wav"},
              {field::WaveDir, "/nowhere/"},
              {field::Style, "4"}});
    // The editors share one buffer, so a value left in a field this dialog does not show would end
    // up in the alarm on ok() unless opening replaced the whole record.
    state.editBuffer[field::TaskFunction] = "left from an earlier editor";
    AlarmPropertiesPresenter dialog = open();
    EXPECT_EQ(state.editBuffer, state.table.record(1)) << "all 30 fields are copied";
    EXPECT_EQ(dialog.description(), "Stand up");
    EXPECT_EQ(dialog.message(), "Time to stretch");
    EXPECT_EQ(dialog.waveFileName(), "bell.wav") << "shown although it does not exist";
    EXPECT_TRUE(dialog.playWave());
    // The selection is a list position and not the code: code 4 is OnTop/Flash, the sixth entry,
    // at position 5.
    EXPECT_EQ(dialog.styleSelection(), 5);
    EXPECT_TRUE(host.errorLines.empty());
}

TEST_F(AlarmPropertiesPresenterTest, OnlyACapitalTPlaysTheWave) {
    // The comparison is exact, so a lower-case t and an empty field both count as off.
    const std::pair<const char*, bool> cases[] = {
        {"T", true}, {"t", false}, {"F", false}, {"", false}};
    for (const auto& [value, checked] : cases) {
        SCOPED_TRACE(value);
        setAlarm({{field::PlayWave, value}});
        EXPECT_EQ(open().playWave(), checked);
    }
}

TEST_F(AlarmPropertiesPresenterTest, TheStyleListStoresTheAlarmWindowsCodes) {
    // Both the order and the codes matter, because a choice arrives as a position and is stored as
    // a code. The two differ: position 3 stores 7 and position 4 stores 0.
    const std::vector<std::pair<std::string_view, std::string_view>> expected{
        {"Simple", "1"},          {"Flashing", "2"},        {"Loop Wave", "3"},
        {"Flash/Loop Wave", "7"}, {"Always On Top", "0"},   {"OnTop/Flash", "4"},
        {"OnTop/Loop Wave", "5"}, {"OnTop/Flash/Loop", "6"}};
    const auto& entries = AlarmPropertiesPresenter::styleEntries();
    ASSERT_EQ(entries.size(), expected.size());
    AlarmPropertiesPresenter dialog = open();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].code, expected[i].second);
        dialog.styleChosen(static_cast<int>(i));
        EXPECT_EQ(buffer(field::Style), expected[i].second);
        EXPECT_EQ(dialog.styleSelection(), static_cast<int>(i));
    }
    // Valid positions run from 0 to 7. Position 8 is ignored, so the buffer keeps the 6 stored by
    // the last pass of the loop.
    dialog.styleChosen(8);
    EXPECT_EQ(buffer(field::Style), "6") << "no such entry";
}

TEST_F(AlarmPropertiesPresenterTest, OpeningSelectsTheStyleByItsCodeAndStoresIt) {
    struct Case {
        const char* code;
        int position;
        const char* stored;
    };
    // Codes are matched as text, not as numbers: "07" and " 2" are unknown although they would
    // parse as 7 and 2. An unknown or empty code selects position 0 and puts its code, 1, into the
    // buffer.
    const Case cases[] = {
        {"7", 3, "7"}, {"0", 4, "0"}, {"6", 7, "6"},  {"1", 0, "1"},
        {"9", 0, "1"}, {"", 0, "1"},  {"07", 0, "1"}, {" 2", 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setAlarm({{field::Style, c.code}});
        AlarmPropertiesPresenter dialog = open();
        EXPECT_EQ(dialog.styleSelection(), c.position);
        EXPECT_EQ(buffer(field::Style), c.stored);
    }
}

TEST_F(AlarmPropertiesPresenterTest, EachEditWritesItsOwnFieldAtOnce) {
    AlarmPropertiesPresenter dialog = open();
    // The copy is taken after opening, so it already holds whatever opening itself changed.
    EventRecord expected = state.editBuffer;
    dialog.descriptionChanged("Lunch");
    expected[field::Description] = "Lunch";
    dialog.messageChanged("Eat\nsomething");
    expected[field::AlarmText] = "Eat\nsomething";
    dialog.styleChosen(2);
    expected[field::Style] = "3";
    dialog.playWaveChanged(true);
    expected[field::PlayWave] = "T";
    // Comparing the whole record also catches an edit that lands in a second field by mistake.
    EXPECT_EQ(state.editBuffer, expected);
    dialog.playWaveChanged(false);
    // Switching the option off stores an F and does not empty the field.
    EXPECT_EQ(buffer(field::PlayWave), "F");
    EXPECT_EQ(stored(field::Description), "Stand up") << "not before OK";
}

TEST_F(AlarmPropertiesPresenterTest, SetAsksThePickerForAWaveFileFromTheStoredOne) {
    setAlarm({{field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd/"}});
    AlarmPropertiesPresenter dialog = open();
    // The description is edited first to show that the picker receives the text in the buffer,
    // Lunch, and not the one still in the table.
    dialog.descriptionChanged("Lunch");
    // The host answers picker requests from this list, so it has to be filled before setWaveFile()
    // is called.
    host.picks = {PickedFile{"/usr/share/sounds/", "gong.wav"}};
    dialog.setWaveFile();
    ASSERT_EQ(host.pickRequests.size(), 1u);
    const FilePickRequest& request = host.pickRequests[0];
    EXPECT_EQ(request.mode, FilePickRequest::Mode::WaveFile);
    EXPECT_EQ(request.startDir, "/snd/");
    EXPECT_EQ(request.startName, "bell.wav");
    EXPECT_FALSE(request.tracksDir);
    EXPECT_FALSE(request.saveMode());
    EXPECT_EQ(request.description, "Lunch");
    // Folder and name go into separate fields, and the folder keeps its trailing slash.
    EXPECT_EQ(buffer(field::WaveDir), "/usr/share/sounds/");
    EXPECT_EQ(buffer(field::WaveFile), "gong.wav");
    EXPECT_EQ(dialog.waveFileName(), "gong.wav");
}

TEST_F(AlarmPropertiesPresenterTest, CancelInThePickerKeepsTheWaveFile) {
    setAlarm({{field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd/"}});
    AlarmPropertiesPresenter dialog = open();
    // An empty optional is the scripted answer for a cancelled picker.
    host.picks = {std::nullopt};
    dialog.setWaveFile();
    EXPECT_EQ(buffer(field::WaveDir), "/snd/");
    EXPECT_EQ(buffer(field::WaveFile), "bell.wav");
    // Without this check the test would also pass if the picker had never been asked.
    EXPECT_TRUE(host.scriptUsedUp());
}

TEST_F(AlarmPropertiesPresenterTest, ClearEmptiesTheWaveFileButNotPlayWave) {
    setAlarm({{field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd/"}, {field::PlayWave, "T"}});
    AlarmPropertiesPresenter dialog = open();
    dialog.clearWaveFile();
    EXPECT_EQ(buffer(field::WaveDir), "");
    EXPECT_EQ(buffer(field::WaveFile), "");
    EXPECT_EQ(dialog.waveFileName(), "");
    // The option and the file are independent fields, so an alarm can be saved with playing
    // switched on and no file to play.
    EXPECT_TRUE(dialog.playWave());
    dialog.ok();
    EXPECT_EQ(stored(field::PlayWave), "T");
    EXPECT_EQ(stored(field::WaveFile), "");
}

TEST_F(AlarmPropertiesPresenterTest, OkWritesAllFieldsToTheRowSelectedNow) {
    const EventRecord other = state.table.record(0);
    AlarmPropertiesPresenter dialog = open();
    dialog.messageChanged("Line one\nLine two");
    dialog.styleChosen(3);
    dialog.playWaveChanged(true);
    // Edits alone do not mark the data as changed; only the write to the table does.
    EXPECT_FALSE(state.dataChanged);
    dialog.ok();
    EXPECT_TRUE(state.dataChanged);
    // The expectation starts from the record as it was before editing, so fields the dialog does
    // not show, such as DayCode, must come through unchanged.
    EventRecord expected = records[1];
    expected[field::AlarmText] = "Line one\nLine two";
    expected[field::Style] = "7";
    expected[field::PlayWave] = "T";
    EXPECT_EQ(state.table.record(1), expected);
    EXPECT_EQ(state.table.record(0), other);
}

TEST_F(AlarmPropertiesPresenterTest, LineBreaksStayUntilTheDataFileJoinsThem) {
    AlarmPropertiesPresenter dialog = open();
    // Both kinds of line break are used, since the message may hold either.
    dialog.messageChanged("Line one\nLine two\r\nLine three");
    dialog.ok();
    EXPECT_EQ(stored(field::AlarmText), "Line one\nLine two\r\nLine three");
    state.dataFileDir = dir.dir();
    state.dataFileName = "Event.dat";
    ASSERT_TRUE(writeDataFile(state, host).ok());
    // Reading the file back replaces the table's content, so the checks below see what was really
    // written to disk.
    ASSERT_EQ(readDataFile(state, host), DataFileLoad::Read);
    // The break characters are removed and nothing takes their place, so the words on either side
    // run together.
    EXPECT_EQ(stored(field::AlarmText), "Line oneLine twoLine three");
    EXPECT_EQ(stored(field::Description), "Stand up") << "each field on its own line still";
}

TEST_F(AlarmPropertiesPresenterTest, WithoutOkTheTableStaysAsItWas) {
    // The empty style makes opening write 1 into the buffer, a change made without any edit by the
    // user.
    setAlarm({{field::WaveFile, "bell.wav"}, {field::WaveDir, "/snd/"}, {field::Style, ""}});
    const std::vector<EventRecord> before = state.table.records();
    {
        // The dialog is destroyed at the end of this block without ok(), so its destructor must
        // not save anything either.
        AlarmPropertiesPresenter dialog = open();
        host.picks = {PickedFile{"/other/", "gong.wav"}};
        dialog.setWaveFile();
        dialog.messageChanged("changed");
    }
    EXPECT_EQ(state.table.records(), before) << "also the style that opening turned into 1";
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(AlarmPropertiesPresenterTest, WithNoSelectedRecordTheLoadErrorIsReportedAndOkWritesNothing) {
    // With an empty display order, position 0 leads to no row, which makes loading fail.
    state.displayOrder.clear();
    const std::vector<EventRecord> before = state.table.records();
    AlarmPropertiesPresenter dialog = open();
    const std::string error = " Error #9 Subscript out of range In frmAlarm.Load";
    // Comparing the whole list shows that the error is reported exactly once.
    EXPECT_EQ(host.errorLines, std::vector<std::string>{error});
    EXPECT_EQ(state.persistentError, error);
    // With no row to write to, ok() must neither change the table nor set dataChanged.
    dialog.ok();
    EXPECT_EQ(state.table.records(), before);
    EXPECT_FALSE(state.dataChanged);
}

TEST_F(AlarmPropertiesPresenterTest, TheHelpLineExplainsEachControl) {
    const std::string t1 = "Assigns a descriptive name to this Alarm";
    const std::string t2 =
        "Enter the message you want to display for this Alarm.  Maximum of 250 charachters.";
    const std::string l5 = "Sets the message and wave playback options.";
    const std::string c1 = "Selects whether or not this alarm will play a wave file.";
    const std::string b2 = "Selects a wave file to be played when this alarm goes off.";
    const std::string b1 = "Clear selection";
    const std::string ok = "Exit Alarm editor (save changes) and return to main screen.";
    const std::string ex = "Exit Alarm editor (don't save changes) and return to main screen.";
    const std::optional<std::string> none;
    // An empty optional means that the event leaves the help line alone. An empty string means
    // that one call is made with empty text, as for the background, where it wipes the previous
    // help.
    struct Case {
        Control control;
        std::optional<std::string> hover;
        std::optional<std::string> focus;
    };
    // Captions and labels answer only to the mouse, as they take no focus. The style list is the
    // reverse: its help comes on focus, and the mouse finds the same text on its caption.
    const Case cases[] = {
        {Control::DescriptionCaption, t1, none},
        {Control::Description, t1, t1},
        {Control::MessageCaption, none, none},
        {Control::Message, t2, t2},
        {Control::StyleCaption, l5, none},
        {Control::StyleList, none, l5},
        {Control::PlayWave, c1, c1},
        {Control::WaveFileLabel, b2, none},
        {Control::SetWaveFile, b2, b2},
        {Control::ClearWaveFile, b1, b1},
        {Control::Ok, ok, ok},
        {Control::Cancel, ex, ex},
        {Control::Background, "", none},
    };
    AlarmPropertiesPresenter dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        // Texts add up in this list, so it is emptied before each event to show just what that
        // event sent.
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

TEST_F(AlarmPropertiesPresenterTest, AFocusedFieldMarksItsCaption) {
    // Both wave file buttons mark the same label, the check box is its own caption, and the two
    // closing buttons mark nothing.
    const std::pair<Control, std::optional<Control>> cases[] = {
        {Control::Description, Control::DescriptionCaption},
        {Control::Message, Control::MessageCaption},
        {Control::StyleList, Control::StyleCaption},
        {Control::PlayWave, Control::PlayWave},
        {Control::SetWaveFile, Control::WaveFileLabel},
        {Control::ClearWaveFile, Control::WaveFileLabel},
        {Control::Ok, std::nullopt},
        {Control::Cancel, std::nullopt},
    };
    AlarmPropertiesPresenter dialog = open();
    for (const auto& [control, caption] : cases) {
        SCOPED_TRACE(static_cast<int>(control));
        dialog.focusGained(control);
        EXPECT_EQ(dialog.markedCaption(), caption);
        dialog.focusLost(control);
        // The mark must be gone before the next control gains focus, or a stale one could hide a
        // missing one.
        EXPECT_EQ(dialog.markedCaption(), std::nullopt);
    }
}

// Records what the alarm controller tells its window.
class RecordingAlarmSurface : public AlarmSurface {
  public:
    explicit RecordingAlarmSurface(WindowId id) : id_(id) {}
    // The text arrives as a view, so it is copied to remain valid after the call.
    void setCaption(std::string_view value) override { caption = value; }
    void setText(std::string_view value) override { text = value; }
    void setTextColour(Rgb colour) override { colours.push_back(colour); }
    void setHeights(int, int, int) override {}
    void centreOnScreen() override {}
    // The controller gets the id of the simulated window here, which lets the test look up
    // flashing and topmost state under the same id.
    WindowId window() override { return id_; }
    void close() override {}
    void stopTimers() override {}

    std::string caption, text;
    std::vector<Rgb> colours;

  private:
    WindowId id_;
};

// Edited here, shown by the alarm window's controller on the simulated
// desktop: the values are in the form the alarm window reads.
TEST_F(AlarmPropertiesPresenterTest, AnEditedAlarmShowsWithItsTextAndSoundSettings) {
    struct Case {
        int style;
        bool flashes, loops, onTop;
    };
    // The first column is a list position and not a stored code. Position 3, for example, stores
    // code 7, which must make the window flash and the wave loop without staying on top.
    const Case cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, true, true, false},   {4, false, false, true}, {5, true, false, true},
        {6, false, true, true},   {7, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The records are reset so that the edits of the previous pass cannot satisfy this one.
        setAlarm({});
        {
            AlarmPropertiesPresenter dialog = open();
            dialog.descriptionChanged("Tea");
            dialog.messageChanged("The tea is ready");
            dialog.styleChosen(c.style);
            dialog.playWaveChanged(true);
            host.picks = {PickedFile{"/snd/", "kettle.wav"}};
            dialog.setWaveFile();
            dialog.ok();
        }
        // Each pass gets its own window, so the flash count and the topmost state start fresh.
        const WindowId window = desktop.addWindow(WindowSpec{.title = "alarm"});
        // The desktop keeps its sound calls across passes, so only those after this point belong
        // to the current alarm.
        const std::size_t soundsBefore = desktop.soundCalls().size();
        // This is a table row and not a list position: the edited alarm is in row 1.
        state.alarmRow = 1;
        RecordingAlarmSurface surface(window);
        AlarmController controller(context, surface);
        controller.load();
        // One tick is enough to tell the styles apart: after loading and this tick, a looping
        // alarm has made two sound calls and the others one.
        controller.onSecondTimer();
        EXPECT_EQ(surface.caption, "Tea");
        EXPECT_EQ(surface.text, "The tea is ready");
        ASSERT_GT(desktop.soundCalls().size(), soundsBefore);
        // The alarm window joins the two stored fields directly, which is why the folder needs its
        // trailing slash.
        EXPECT_EQ(desktop.soundCalls()[soundsBefore].path, "/snd/kettle.wav");
        EXPECT_EQ(desktop.soundCalls().size() - soundsBefore, c.loops ? 2u : 1u);
        EXPECT_EQ(desktop.flashCount(window), c.flashes ? 1 : 0);
        EXPECT_EQ(desktop.isWindowTopmost(window), c.onTop);
        controller.closed();
    }
    // In none of the eight passes may the bell stand in for the wave file.
    EXPECT_EQ(desktop.beeps(), 0);
}

}  // namespace
}  // namespace zelvaret::testing
