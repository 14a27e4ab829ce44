#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "engine/EventRunner.h"
#include "presenters/ScriptedEditorWindows.h"
#include "ui/presenters/EventPropertiesPresenter.h"

namespace zelvaret::testing {
namespace {

// An Event edited through its properties dialog runs as it was edited: the
// values the dialog stores are the forms the Event runner and the
// termination queue read.
class EventPropertiesRunTest : public EngineFixture {};

TEST_F(EventPropertiesRunTest, AnEditedEventStartsAsEditedAndReloadsTheProgramItClosed) {
    // The schedule editor has given the record a run time of one minute.
    const int row = addRecord("Event", {{field::Description, "Morning report"},
                                        {field::DayCode, "9"},
                                        {field::Enabled, "On"},
                                        {field::MaxRunMinutes, "1"}});
    state.displayOrder = {{row}};
    state.selectedPosition = 0;
    desktop.scriptProgram("/opt/app/editor", {.windowTitle = "Editor"});
    const ProcessId viewer = desktop.addProcess("/opt/app/viewer");
    desktop.addWindow({.title = "Old viewer", .process = viewer});

    ScriptedEditorWindows windows;
    windows.windowListAction = [&](WindowListTarget target) {
        EXPECT_EQ(target, WindowListTarget::CloseFirst);
        state.windowListProgram = "/opt/app/viewer";
        state.editBuffer[field::CloseWindowTitle] = "Old viewer";
    };
    windows.keystrokeEditorAction = [&] { state.editBuffer[field::Keystrokes] = "abc,{ENTER},"; };
    host.picks = {PickedFile{"/opt/app/", "editor"}, PickedFile{state.appDir, ""}};

    using Box = EventPropertiesPresenter::Box;
    EventPropertiesPresenter dialog(state, host, windows);
    dialog.setProgram();
    dialog.boxChanged(Box::CommandLine, "--new");
    dialog.pickWorkingDirectory();
    dialog.windowStyleChosen(2);  // Maximized
    dialog.keyDelayChosen(1);     // "02"
    dialog.editKeystrokes();
    dialog.chooseWindowToClose();
    dialog.ok();
    EXPECT_TRUE(state.dataChanged);
    EXPECT_TRUE(host.scriptUsedUp());

    state.runRow = row;
    EventRunner(context, queue).run();

    ASSERT_EQ(desktop.closeRequests().size(), 1u);
    EXPECT_EQ(desktop.findWindowByTitle("Old viewer"), kNoWindow);
    ASSERT_EQ(desktop.startCalls().size(), 1u);
    EXPECT_EQ(desktop.startCalls()[0].commandLine, "/opt/app/editor --new");
    EXPECT_EQ(desktop.startCalls()[0].showCode, 3);
    EXPECT_EQ(desktop.startCalls()[0].workingDirectory,
              state.appDir.substr(0, state.appDir.size() - 1));
    const WindowId editor = desktop.findWindowByTitle("Editor");
    EXPECT_EQ(desktop.keysTypedInto(editor),
              (std::vector<KeySequence>{keysOf("abc"), keysOf("{ENTER}")}));
    ASSERT_EQ(queue.countInUse(), 1);
    EXPECT_EQ(queue.entry(1).endTime, 9 * 3600 + 4 + 60) << "2 s key delay, then one minute";

    // When the minute is up the queue closes the editor and starts the
    // program of the window that was closed first, filled in from the list.
    startTick();
    time.runFor(70000);
    ASSERT_EQ(desktop.startCalls().size(), 2u);
    EXPECT_EQ(desktop.startCalls()[1].commandLine, "/opt/app/viewer");
    EXPECT_FALSE(state.queueActive);
    EXPECT_TRUE(host.errorLines.empty());
    const std::vector<std::string> log = logLines();
    EXPECT_EQ(log.at(1), "closed: Old viewer");
    EXPECT_EQ(log.at(2), "Opened: /opt/app/editor --new");
    EXPECT_NE(std::find(log.begin(), log.end(), "Opened : viewer"), log.end());
}

}  // namespace
}  // namespace zelvaret::testing
