/*
 * Drives the simulated desktop through its window, process, keyboard and pointer calls and checks
 * the state it reports afterwards. Each test scripts how windows or programs behave, makes the
 * request, then moves the shared virtual clock so that delayed effects can happen. Closing
 * windows, starting programs and typing keys also leave records that tests read back, including
 * those of attempts that failed. No real window, process or waiting is involved, so times can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimulatedDesktop.h"

namespace zelvaret {
namespace {

// Turns each character into one tap of its key, with no separate press or release events, so
// sequences can be compared as whole values.
KeySequence keys(std::u32string_view text) {
    KeySequence seq;
    for (char32_t c : text) seq.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return seq;
}

class SimulatedDesktopTest : public ::testing::Test {
  protected:
    // Has to be declared before the desktop, which is built from it: members are initialized in
    // the order of their declaration.
    SimulatedTime time;
    SimulatedDesktop desktop{time};
};

TEST_F(SimulatedDesktopTest, CloseRequestsFollowTheWindowsScript) {
    using Kind = CloseReaction::Kind;
    struct Case {
        const char* name;
        CloseReaction reaction;
        bool delivered;
        bool goneAtOnce;
        bool goneAfterASecond;
    };
    // The columns after the reaction give the return value of the request, whether the window is
    // gone right after it, and whether it is gone 1000 ms later.
    const Case cases[] = {
        {"closes at once", {Kind::CloseAtOnce}, true, true, true},
        {"closes after 300 ms", {Kind::CloseAfterDelay, 300}, true, false, true},
        {"refuses", {Kind::Refuse}, true, false, false},
        {"request cannot be delivered", {Kind::RequestFails}, false, false, false},
    };
    for (const auto& c : cases) {
        WindowId w = desktop.addWindow({.title = c.name, .onClose = c.reaction});
        // The result says whether the request was delivered, not whether the window closed: a
        // window that refuses still gives true.
        EXPECT_EQ(desktop.requestWindowClose(w), c.delivered) << c.name;
        EXPECT_EQ(!desktop.windowExists(w), c.goneAtOnce) << c.name;
        // 299 ms stops one short of the 300 ms delay, so the window must still be there; the next
        // 701 ms complete the second and pass the due time.
        time.sleepFor(299);
        EXPECT_EQ(!desktop.windowExists(w), c.goneAtOnce) << c.name;
        time.sleepFor(701);
        EXPECT_EQ(!desktop.windowExists(w), c.goneAfterASecond) << c.name;
        // The request is recorded even when it could not be delivered, as the last row shows.
        EXPECT_EQ(desktop.closeRequests().back().title, c.name);
    }
    EXPECT_FALSE(desktop.requestWindowClose(0xdead)) << "no such window";
}

// A delayed close happens during the caller's waits, whichever timers fire
// meanwhile; a caller polling in 100 ms slices sees it after the slice it fell in.
TEST_F(SimulatedDesktopTest, DelayedCloseHappensWhileEventsAreProcessed) {
    WindowId w = desktop.addWindow(
        {.title = "Slow", .onClose = {CloseReaction::Kind::CloseAfterDelay, 450}});
    int tickedAt = -1;
    // The timer falls inside the 450 ms delay, to show that firing it neither brings the close
    // forward nor loses it.
    time.startTimer(200, [&] { tickedAt = static_cast<int>(time.elapsedMilliseconds()); });
    ASSERT_TRUE(desktop.requestWindowClose(w));
    while (desktop.windowExists(w)) time.waitForEvents(100);
    EXPECT_EQ(time.elapsedMilliseconds(), 500) << "seen at the end of the slice that holds 450";
    EXPECT_EQ(tickedAt, 200);
}

TEST_F(SimulatedDesktopTest, QuestionOnCloseIsAnsweredByItsKeys) {
    ProcessId pid = desktop.addProcess("/usr/bin/editor");
    // The fields are the kind, a delay of 0, the title of the question window and the keys that
    // count as agreement to close.
    CloseReaction ask{CloseReaction::Kind::AskFirst, 0, "Save changes?", keys(U"n")};
    WindowId editor =
        desktop.addWindow({.title = "Notes - Editor", .process = pid, .onClose = ask});

    ASSERT_TRUE(desktop.requestWindowClose(editor));
    WindowId question = desktop.foregroundWindow();
    // The question takes the focus as it opens, which is how the test gets its id and why the keys
    // typed below reach it.
    ASSERT_NE(question, editor);
    EXPECT_EQ(desktop.windowTitle(question), "Save changes?");
    EXPECT_EQ(desktop.relatedWindow(question, WindowRelation::Owner), editor);
    EXPECT_EQ(desktop.windowProcess(question), pid);

    // A second request while the question is open asks no second question.
    ASSERT_TRUE(desktop.requestWindowClose(editor));
    // Two windows are left: the editor and its single question.
    EXPECT_EQ(desktop.listTopLevelWindows().size(), 2u);

    ASSERT_TRUE(desktop.typeKeys(keys(U"x")).ok());
    EXPECT_TRUE(desktop.windowExists(question)) << "wrong answer changes nothing";

    // Closing the question itself cancels; the next request asks again.
    ASSERT_TRUE(desktop.requestWindowClose(question));
    EXPECT_TRUE(desktop.windowExists(editor));
    EXPECT_EQ(desktop.foregroundWindow(), editor);
    ASSERT_TRUE(desktop.requestWindowClose(editor));
    // The question asked again is a new window, so its id has to be fetched again before any key
    // is checked against it.
    question = desktop.foregroundWindow();
    ASSERT_NE(question, editor);

    ASSERT_TRUE(desktop.typeKeys(keys(U"n")).ok());
    EXPECT_FALSE(desktop.windowExists(question));
    EXPECT_FALSE(desktop.windowExists(editor));
    // The record outlives the closed window. It holds only "n", because the "x" was typed into the
    // earlier question.
    EXPECT_EQ(desktop.keysTypedInto(question), (std::vector<KeySequence>{keys(U"n")}));
}

TEST_F(SimulatedDesktopTest, ProcessHandlesAreCountedAndReleasedOnce) {
    // The script is found by the program name, although the command line started below also
    // carries an argument.
    desktop.scriptProgram("worker", {.exitAfterMilliseconds = 500, .exitCode = 3});
    auto started = desktop.startProgram("worker --once", 1, "/tmp");
    ASSERT_TRUE(started.ok());
    ProcessHandle fromStart = started.value().handle;
    ProcessHandle opened = desktop.openProcess(started.value().pid);
    ASSERT_NE(fromStart, kNoProcess);
    ASSERT_NE(opened, fromStart);
    // Each handle counts by itself, even though both stand for the same process.
    EXPECT_EQ(desktop.openHandleCount(), 2);

    EXPECT_EQ(desktop.processExitCode(opened), kStillActive);
    time.sleepFor(500);
    EXPECT_EQ(desktop.processExitCode(opened), 3u);
    // Terminating needs a running process; the exit code 3 from the script is not replaced by the
    // 1 passed here.
    EXPECT_FALSE(desktop.terminateProcess(opened, 1)) << "already ended";
    ProcessHandle whileHeld = desktop.openProcess(started.value().pid);
    EXPECT_EQ(desktop.processExitCode(whileHeld), 3u) << "an ended process stays while held";

    desktop.releaseProcess(whileHeld);
    desktop.releaseProcess(opened);
    // This is the last of three handles. Once it is released, the ended process is forgotten and
    // its pid can no longer be opened.
    desktop.releaseProcess(fromStart);
    EXPECT_EQ(desktop.openHandleCount(), 0);
    EXPECT_EQ(desktop.openProcess(started.value().pid), kNoProcess) << "and then it is gone";
    EXPECT_TRUE(desktop.handleErrors().empty());

    // Misused handles do not stop the program: each misuse is added to the error list in order,
    // and asking a released handle for its exit code gives 0.
    desktop.releaseProcess(opened);
    EXPECT_EQ(desktop.processExitCode(fromStart), 0u);
    desktop.releaseProcess(777);
    ASSERT_EQ(desktop.handleErrors().size(), 3u);
    EXPECT_EQ(desktop.handleErrors()[0].what, "double release");
    EXPECT_EQ(desktop.handleErrors()[1].what, "use of released handle");
    EXPECT_EQ(desktop.handleErrors()[2].what, "release of unknown handle");
}

TEST_F(SimulatedDesktopTest, ScriptedStartFailuresGiveTheirNumbers) {
    // Each number gets a program name of its own, so the script of one round cannot answer for
    // another.
    for (int number : {7, 53, 75, 76}) {
        std::string program = "prog" + std::to_string(number);
        desktop.scriptProgram(program, {.failWith = number});
        auto started = desktop.startProgram(program + " arg", 1, "");
        ASSERT_FALSE(started.ok()) << number;
        EXPECT_EQ(started.error().number, number);
        EXPECT_FALSE(started.error().description.empty());
        EXPECT_EQ(desktop.startCalls().back().failedWith, number);
    }
    // A start that fails hands out no handle, so there is nothing to release after the loop.
    EXPECT_EQ(desktop.openHandleCount(), 0);
}

TEST_F(SimulatedDesktopTest, StartedProgramShowsItsWindowLaterAndEndsWithIt) {
    // The script's name keeps the quotation marks because it has to match the start of the command
    // line, while programPath holds the plain path reported for the window.
    desktop.scriptProgram(
        "\"/opt/calc\"",
        {.programPath = "/opt/calc", .windowTitle = "Calculator", .windowDelayMilliseconds = 400});
    auto started = desktop.startProgram("\"/opt/calc\" -x", 1, "");
    ASSERT_TRUE(started.ok());
    ProcessId pid = started.value().pid;
    // The process already runs, but its window appears only after 400 ms; until then a search by
    // title finds nothing.
    EXPECT_EQ(desktop.findWindowByTitle("Calculator"), kNoWindow);

    time.sleepFor(400);
    WindowId calc = desktop.findWindowByTitle("Calculator");
    ASSERT_NE(calc, kNoWindow);
    EXPECT_EQ(desktop.foregroundWindow(), calc);
    EXPECT_EQ(desktop.windowProcess(calc), pid);
    EXPECT_EQ(desktop.windowProgramPath(calc), "/opt/calc");

    // Closing the program's window ends its process with exit code 0. The handle stays valid for
    // reading that code until it is released.
    EXPECT_TRUE(desktop.requestWindowClose(calc));
    EXPECT_FALSE(desktop.isProcessRunning(pid));
    EXPECT_EQ(desktop.processExitCode(started.value().handle), 0u);
    desktop.releaseProcess(started.value().handle);
}

TEST_F(SimulatedDesktopTest, TerminatingAProcessTakesItsWindows) {
    desktop.scriptProgram("app", {.windowTitle = "App"});
    auto started = desktop.startProgram("app", 7, "");
    ASSERT_TRUE(started.ok());
    // Without a window delay in the script, the window is there as soon as startProgram returns,
    // with no time passed.
    WindowId app = desktop.findWindowByTitle("App");
    EXPECT_TRUE(desktop.isWindowMinimized(app));
    EXPECT_NE(desktop.foregroundWindow(), app) << "show code 7 does not activate";

    EXPECT_TRUE(desktop.terminateProcess(started.value().handle, 1));
    EXPECT_FALSE(desktop.windowExists(app));
    // The exit code is the 1 given to terminateProcess.
    EXPECT_EQ(desktop.processExitCode(started.value().handle), 1u);
    desktop.releaseProcess(started.value().handle);
}

TEST_F(SimulatedDesktopTest, KeysGoToTheWindowFocusedAtTheMoment) {
    WindowId a = desktop.addWindow({.title = "A"});
    WindowId b = desktop.addWindow({.title = "B"});
    // B was added last and has the focus, so "1" goes there; activating A redirects the next keys.
    ASSERT_TRUE(desktop.typeKeys(keys(U"1")).ok());
    ASSERT_TRUE(desktop.activateWindow(a));
    ASSERT_TRUE(desktop.typeKeys(keys(U"2")).ok());

    desktop.rejectKeys(keys(U"3"));
    Status rejected = desktop.typeKeys(keys(U"3"));
    ASSERT_FALSE(rejected.ok());
    EXPECT_EQ(rejected.error().number, 5);

    EXPECT_EQ(desktop.keysTypedInto(b), (std::vector<KeySequence>{keys(U"1")}));
    EXPECT_EQ(desktop.keysTypedInto(a), (std::vector<KeySequence>{keys(U"2")}));
    // Rejected keys stay in the overall record, marked as such, but count for no window: A's list
    // above ends with "2".
    EXPECT_TRUE(desktop.typedKeys().back().rejected);
}

TEST_F(SimulatedDesktopTest, WindowWalkFollowsZOrderOwnersAndChildren) {
    // Each new top-level window goes on top of the earlier ones, so the list runs from the last
    // added to the first.
    WindowId bottom = desktop.addWindow({.title = "Bottom window"});
    WindowId middle = desktop.addWindow({.title = "Middle window"});
    WindowId top = desktop.addWindow({.title = "Top window", .owner = middle});
    WindowId child = desktop.addWindow({.title = "child", .parent = middle});
    WindowId child2 = desktop.addWindow({.title = "child 2", .parent = middle});

    EXPECT_EQ(desktop.listTopLevelWindows(), (std::vector<WindowId>{top, middle, bottom}));
    struct Case {
        WindowId from;
        WindowRelation relation;
        WindowId expected;
    };
    // First, Last, Next and Previous walk among windows of the same level. Children are walked in
    // the order they were added, so Next leads from child to child2, and an unknown window has no
    // relations.
    const Case cases[] = {
        {middle, WindowRelation::First, top},        {middle, WindowRelation::Last, bottom},
        {middle, WindowRelation::Next, bottom},      {middle, WindowRelation::Previous, top},
        {top, WindowRelation::Previous, kNoWindow},  {bottom, WindowRelation::Next, kNoWindow},
        {top, WindowRelation::Owner, middle},        {middle, WindowRelation::Owner, kNoWindow},
        {middle, WindowRelation::FirstChild, child}, {child, WindowRelation::Next, child2},
        {0xdead, WindowRelation::First, kNoWindow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktop.relatedWindow(c.from, c.relation), c.expected)
            << desktop.windowTitle(c.from) << " relation " << static_cast<int>(c.relation);
    }

    // This search needs the whole title, so "Middle" does not find "Middle window".
    EXPECT_EQ(desktop.findWindowByTitle("Middle"), kNoWindow);
    // All three top-level titles contain "window"; the topmost match wins.
    EXPECT_EQ(desktop.findWindowByTitlePart("window"), top);
    EXPECT_EQ(desktop.findWindowByTitlePart("child"), kNoWindow) << "children are not top-level";

    // Activating a window also raises it to the front of the order.
    ASSERT_TRUE(desktop.activateWindow(bottom));
    EXPECT_EQ(desktop.listTopLevelWindows().front(), bottom);

    // Closing the owner takes its owned window and its children.
    desktop.closeWindow(middle);
    EXPECT_EQ(desktop.listTopLevelWindows(), (std::vector<WindowId>{bottom}));
    EXPECT_FALSE(desktop.windowExists(child));
}

TEST_F(SimulatedDesktopTest, TitlesAreCutByCharactersNotBytes) {
    // The accented letters take two bytes each and the check mark three, so 9 characters are 15
    // bytes here.
    WindowId w = desktop.addWindow({.title = "Ünïcödé ✓ title"});
    EXPECT_EQ(desktop.windowTitle(w, 3), "Ünï");
    EXPECT_EQ(desktop.windowTitle(w, 9), "Ünïcödé ✓");
    EXPECT_EQ(desktop.windowTitle(w), "Ünïcödé ✓ title");
    EXPECT_EQ(desktop.windowTitle(w, 0), "");
}

TEST_F(SimulatedDesktopTest, PointerStaysInsideItsConfinement) {
    // The right and bottom edges lie outside the area: x 250 is pulled back to 199, not 200, and y
    // 50 is raised to 100.
    desktop.setPointerConfinement({100, 100, 200, 200});
    desktop.movePointer({250, 50});
    EXPECT_EQ(desktop.pointerPosition(), (Point{199, 100}));
    desktop.movePointer({150, 160});
    // Moves are recorded where the pointer ended up, not where it was sent.
    EXPECT_EQ(desktop.pointerMoves(), (std::vector<Point>{{199, 100}, {150, 160}}));
}

TEST_F(SimulatedDesktopTest, SleepPassesVirtualTimeWithoutFiringTimers) {
    int fired = 0;
    time.startTimer(10, [&] { ++fired; });
    // The timer falls due at 10 ms but stays waiting through the sleep; it is delivered once, when
    // events are processed.
    desktop.sleepMilliseconds(75);
    EXPECT_EQ(time.elapsedMilliseconds(), 75);
    EXPECT_EQ(fired, 0);
    time.processPendingEvents();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace zelvaret
