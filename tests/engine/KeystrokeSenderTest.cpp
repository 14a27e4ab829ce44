/*
 * Checks how a keystroke text is cut into pieces at commas and semicolons, and how the pieces are
 * typed with pauses between them. The fixture puts one program with one window on a fake desktop
 * that records keys, beside a clock that the sender itself moves forward while it pauses. Anything
 * that should happen during a pause is therefore scheduled before the send call. Afterwards the
 * tests read the typed keys, the log lines, the collected failures and the outcome. Three ways of
 * sending are covered: to a program, to a window, and the exit keys, which differ in their checks,
 * log lines and final pause.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/KeystrokePieces.h"
#include "engine/KeystrokeSender.h"

namespace zelvaret::testing {
namespace {

TEST(KeystrokePieces, CutsAtEitherSeparatorWithItsPause) {
    // A semicolon stands for ten seconds and a comma for one, and the pause is handed out together
    // with the piece before the separator.
    KeystrokePieces pieces("ab;,c,d");
    auto first = pieces.next();
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.text, "ab");
    EXPECT_EQ(first.pauseSeconds, 10);
    // Two separators side by side leave an empty piece between them, which still has its own
    // pause.
    auto second = pieces.next();
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(second.pauseSeconds, 1);
    EXPECT_EQ(pieces.next().text, "c");
    // The "d" has no separator after it, so it is reported as not found, yet a pause of one second
    // comes with it.
    auto last = pieces.next();
    EXPECT_FALSE(last.found);
    EXPECT_EQ(last.pauseSeconds, 1);
}

// Holds the program, its window and an open handle to it for the length of one test, and gathers
// what the senders report.
class KeystrokeSenderTest : public EngineFixture {
  protected:
    KeystrokeSenderTest() {
        // The process comes first, because both the window and the handle refer to its id.
        program = desktop.addProcess("/usr/bin/notepad");
        WindowSpec spec;
        spec.title = "Notepad";
        spec.process = program;
        window = desktop.addWindow(spec);
        handle = desktop.openProcess(program);
    }
    // Gives back the handle opened in the constructor. The desktop belongs to the base class, so
    // it still exists while this destructor runs.
    ~KeystrokeSenderTest() override { desktop.releaseProcess(handle); }

    // Makes a new sender for each call, so tests carry state from one call to the next only
    // through the switches they pass and the failures vector. The callback holds this, so a sender
    // must not outlive the test object.
    KeystrokeSender sender() {
        return KeystrokeSender(context, [this](const Error& error) { failures.push_back(error); });
    }
    // The path given here is the name that the log lines use when the program has ended.
    KeystrokeSender::ProgramTarget target() const { return {window, handle, "/usr/bin/notepad"}; }

    // The number of key sequences typed by each of the given moments.
    std::vector<std::size_t>& watchTyping(std::initializer_list<std::int64_t> moments) {
        // The callbacks fill typedBy later, while the clock runs. The caller must keep the
        // returned reference, since a copy taken now would stay empty.
        for (std::int64_t ms : moments) {
            time.scheduleBackground(ms, [this] { typedBy.push_back(desktop.typedKeys().size()); });
        }
        return typedBy;
    }

    std::vector<KeySequence> typedInto(WindowId w) const { return desktop.keysTypedInto(w); }

    ProcessId program = 0;
    WindowId window = kNoWindow;
    ProcessHandle handle = kNoProcess;
    std::vector<Error> failures;
    std::vector<std::size_t> typedBy;
};

// The pieces expected on the desktop, in order, and the clock time that the whole call must take.
struct PieceCase {
    const char* text;
    std::vector<const char*> typed;
    std::int64_t elapsedMs;
};

TEST_F(KeystrokeSenderTest, ProgramFormPausesBeforeEachPieceAndLosesTheTail) {
    // The pauses add up: "abc;def;" takes two of ten seconds, and ",,x," takes three of one second
    // although only x is typed. A text with no separator is sent whole and at once. A tail after
    // the last separator is not typed; the tail "def" costs one more second, but the single
    // character in "a,b" costs none.
    const PieceCase cases[] = {
        {"abc", {"abc"}, 0},
        {"abc,def,", {"abc", "def"}, 2000},
        {"abc;def;", {"abc", "def"}, 20000},
        {"abc,def", {"abc"}, 2000},  // one more pause in which nothing is sent
        {"a,b", {"a"}, 1000},
        {",,x,", {"x"}, 3000},
    };
    for (const auto& c : cases) {
        // The desktop keeps the keys of earlier rows, so only the entries from this index on
        // belong to the current row.
        std::size_t before = desktop.typedKeys().size();
        std::int64_t start = time.elapsedMilliseconds();
        // New switches for each row, because a marker in a text changes the object that is passed
        // in.
        CheckingSwitches checks;
        EXPECT_EQ(sender().sendToProgram(c.text, target(), checks), SendOutcome::GoOn) << c.text;
        EXPECT_EQ(time.elapsedMilliseconds() - start, c.elapsedMs) << c.text;
        std::vector<KeySequence> expected;
        for (const char* piece : c.typed) expected.push_back(keysOf(piece));
        std::vector<KeySequence> typed;
        for (std::size_t i = before; i < desktop.typedKeys().size(); ++i) {
            typed.push_back(desktop.typedKeys()[i].keys);
        }
        EXPECT_EQ(typed, expected) << c.text;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(KeystrokeSenderTest, EachPieceIsSentAfterItsOwnPause) {
    // The pieces are typed at 1000, 2000 and 12000 ms, the last after the ten seconds of the
    // semicolon. The samples lie between those moments: 500 sees none, 1500 one, 2500 and 11500
    // two, and 12500 three.
    auto& typed = watchTyping({500, 1500, 2500, 11500, 12500});
    CheckingSwitches checks;
    sender().sendToProgram("abc,def,", target(), checks);
    sender().sendToProgram("x;", target(), checks);
    // The second call returns at 12000 ms, so the clock has to run on for the last sample to be
    // taken.
    time.runFor(20000);
    EXPECT_EQ(typed, (std::vector<std::size_t>{0, 1, 2, 2, 3}));
}

TEST_F(KeystrokeSenderTest, ProgramFormLogsEachPieceWithTheWindowInFront) {
    CheckingSwitches checks;
    sender().sendToProgram("abc", target(), checks);
    // The empty piece between the two commas pauses but leaves no log line.
    sender().sendToProgram("x,,y,", target(), checks);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Send: abc to Notepad", "Send: x to Notepad",
                                                    "Send: y to Notepad"}));
}

TEST_F(KeystrokeSenderTest, WindowCheckBringsTheTargetBackBeforeEachPiece) {
    // The window below the one in front, and the lowest one, count as in
    // front already; the target here is neither.
    WindowSpec spec;
    spec.title = "Editor";
    spec.process = program;
    // Minimized at the start, so the test also shows that the window is restored before keys go to
    // it.
    spec.minimized = true;
    WindowId editor = desktop.addWindow(spec);
    spec.title = "Middle";
    // The spec is reused for the next two windows, so the process and the minimized flag must be
    // reset first.
    spec.process = 0;
    spec.minimized = false;
    // This window separates the editor from the one that will be in front, and the fixture's
    // Notepad lies lowest. Without either of them the editor could count as being in front
    // already.
    desktop.addWindow(spec);
    spec.title = "Other";
    WindowId intruder = desktop.addWindow(spec);
    ASSERT_EQ(desktop.foregroundWindow(), intruder);
    CheckingSwitches checks;
    sender().sendToProgram("a,", {editor, handle, "/usr/bin/notepad"}, checks);
    EXPECT_EQ(typedInto(editor), std::vector<KeySequence>{keysOf("a")});
    EXPECT_FALSE(desktop.isWindowMinimized(editor));
    EXPECT_TRUE(typedInto(intruder).empty());
}

TEST_F(KeystrokeSenderTest, NoVerifyWindowLeavesWhateverIsInFront) {
    WindowSpec other;
    other.title = "Other";
    WindowId intruder = desktop.addWindow(other);
    CheckingSwitches checks;
    // The first marker switches the check off and logs it. The second finds it already off and
    // logs nothing, and neither is typed as keys.
    sender().sendToProgram("{NOVERIFYW},{NOVERIFYW},%FS,", target(), checks);
    // The switch is cleared in the caller's object, so it stays off for later sends that use the
    // same switches.
    EXPECT_FALSE(checks.window);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"!!WINDOW CHECKING OFF!!", "Send: %FS to Other"}));
    EXPECT_EQ(typedInto(intruder), std::vector<KeySequence>{keysOf("%FS")});
}

TEST_F(KeystrokeSenderTest, AMarkerInLowerCaseIsSentAsKeysAndFails) {
    CheckingSwitches checks;
    // Markers are matched in their exact case. The lower-case one goes to the key parser, which
    // refuses it; its log line is still written, and the next piece follows.
    sender().sendToProgram("{noverifyw},a,", target(), checks);
    EXPECT_TRUE(checks.window);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].number, 5);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Send: {noverifyw} to Notepad", "Send: a to Notepad"}));
    EXPECT_EQ(typedInto(window), std::vector<KeySequence>{keysOf("a")});
}

// A hostile piece (groups nested 200,000 deep, or a million key events) is
// refused as failure 5 and typed not at all; the pieces around it are sent.
TEST_F(KeystrokeSenderTest, APiecePastTheNotationLimitsFailsAndSendingGoesOn) {
    std::string manyKeys;
    // A hundred repeats of 9999 make 999,900 events.
    for (int i = 0; i < 100; ++i) manyKeys += "{x 9999}";
    const std::string text =
        "a," + std::string(200'000, '(') + "b" + std::string(200'000, ')') + ",c," + manyKeys + ",";
    CheckingSwitches checks;
    sender().sendToProgram(text, target(), checks);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].number, 5);
    EXPECT_EQ(failures[1].number, 5);
    EXPECT_EQ(typedInto(window), (std::vector<KeySequence>{keysOf("a"), keysOf("c")}));
}

TEST_F(KeystrokeSenderTest, RejectedKeysGoToTheFailureHandlerAndSendingGoesOn) {
    // The desktop refuses just this key sequence, and the handler receives the desktop's own error
    // number, not the 5 of an unreadable piece.
    desktop.rejectKeys(keysOf("b"), Error{42, "refused"});
    CheckingSwitches checks;
    sender().sendToProgram("a,b,c,", target(), checks);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].number, 42);
    EXPECT_EQ(typedInto(window), (std::vector<KeySequence>{keysOf("a"), keysOf("c")}));
}

TEST_F(KeystrokeSenderTest, AProgramThatEndsStopsTheSending) {
    // At 1500 ms the "a" has been typed and the "b" is not due until 2000 ms. The check before "b"
    // finds the program gone, which is why the log line says 09:00:02.
    time.scheduleBackground(1500, [this] { desktop.exitProcess(program, 0); });
    CheckingSwitches checks;
    EXPECT_EQ(sender().sendToProgram("a,b,c,", target(), checks), SendOutcome::Stop);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Send: a to Notepad",
                                        "Can't send keys.  /usr/bin/notepad ended at 09:00:02"}));
}

TEST_F(KeystrokeSenderTest, AProgramThatEndedBeforeAWholeTextIsSentStops) {
    desktop.exitProcess(program, 0);
    CheckingSwitches checks;
    // With no separator the program is checked before the only send, and the log line lacks the
    // "Can't send keys." that a later piece would get.
    EXPECT_EQ(sender().sendToProgram("abc", target(), checks), SendOutcome::Stop);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"/usr/bin/notepad ended at 09:00:00"}));
    EXPECT_TRUE(desktop.typedKeys().empty());
}

TEST_F(KeystrokeSenderTest, AWindowThatGoesWhileItsProgramRunsEndsWithWindowGone) {
    // Only the window goes and the program runs on, so the outcome is WindowGone and not Stop.
    time.scheduleBackground(1500, [this] { desktop.closeWindow(window); });
    CheckingSwitches checks;
    EXPECT_EQ(sender().sendToProgram("a,b,", target(), checks), SendOutcome::WindowGone);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Send: a to Notepad",
                                                    "Can't send keys.  Window no longer exists."}));
}

TEST_F(KeystrokeSenderTest, NoVerifyProgramKeepsSendingAfterTheProgramEnded) {
    WindowSpec other;
    other.title = "Other";
    // Leaves Notepad in front until the scheduled step hands the front over.
    other.activate = false;
    WindowId survivor = desktop.addWindow(other);
    // This falls after the marker, taken at one second, and before "b" at two, so both letters
    // reach the other window.
    time.scheduleBackground(1500, [this, survivor] {
        desktop.exitProcess(program, 0);
        desktop.setForegroundWindow(survivor);
    });
    CheckingSwitches checks;
    EXPECT_EQ(sender().sendToProgram("{NOVERIFYP},b,c,", target(), checks), SendOutcome::GoOn);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"!!PROGRAM CHECKING OFF!!", "Send: b to Other",
                                                    "Send: c to Other"}));
    EXPECT_EQ(typedInto(survivor), (std::vector<KeySequence>{keysOf("b"), keysOf("c")}));
}

TEST_F(KeystrokeSenderTest, TaskFormWritesToAndTakesAPassAfterTheLastSeparator) {
    std::int64_t start = time.elapsedMilliseconds();
    CheckingSwitches checks;
    // Two commas take three seconds here, where the program form needs two: a further pause
    // follows the last separator. The "&" in the log marks pieces cut at a separator; "ghi", sent
    // whole, has none.
    EXPECT_EQ(sender().sendToWindow("abc,def,", window, checks), SendOutcome::GoOn);
    EXPECT_EQ(time.elapsedMilliseconds() - start, 3000);
    sender().sendToWindow("ghi", window, checks);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Send: abc to & Notepad", "Send: def to & Notepad",
                                        "Send: ghi to Notepad"}));
}

TEST_F(KeystrokeSenderTest, TaskFormSendsNoVerifyProgramAsKeys) {
    CheckingSwitches checks;
    // The window form knows the window marker but not the program marker, so this one is parsed as
    // keys and refused.
    sender().sendToWindow("{NOVERIFYP},", window, checks);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].number, 5);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Send: {NOVERIFYP} to & Notepad"}));
}

TEST_F(KeystrokeSenderTest, TaskFormStopsWhenTheTargetGoesUnlessWindowCheckingIsOff) {
    WindowSpec other;
    other.title = "Other";
    other.activate = false;
    WindowId survivor = desktop.addWindow(other);
    time.scheduleBackground(1500, [this, survivor] {
        desktop.closeWindow(window);
        desktop.setForegroundWindow(survivor);
    });
    CheckingSwitches checks;
    // A vanished window gives Stop in this form, while the program form gives WindowGone for it.
    EXPECT_EQ(sender().sendToWindow("a,b,", window, checks), SendOutcome::Stop);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Send: a to & Notepad",
                                                    "Can't send keys.  Window no longer exists."}));

    // The first window is closed by now, so the second half needs a target of its own.
    WindowSpec again;
    again.title = "Notepad 2";
    WindowId second = desktop.addWindow(again);
    time.scheduleBackground(1500, [this, second, survivor] {
        desktop.closeWindow(second);
        desktop.setForegroundWindow(survivor);
    });
    CheckingSwitches relaxed;
    // The check is switched off by the first piece, before the window closes, so "b" is typed into
    // whatever is in front by then.
    EXPECT_EQ(sender().sendToWindow("{NOVERIFYW},b,", second, relaxed), SendOutcome::GoOn);
    EXPECT_EQ(typedInto(survivor), std::vector<KeySequence>{keysOf("b")});
}

TEST_F(KeystrokeSenderTest, ExitKeysAreSentWithoutChecksOrLogLines) {
    std::int64_t start = time.elapsedMilliseconds();
    sender().sendExitKeys("n,");
    // One second comes before the "n" and another after its comma, as in the window form.
    EXPECT_EQ(time.elapsedMilliseconds() - start, 2000);
    sender().sendExitKeys("%n");
    EXPECT_EQ(typedInto(window), (std::vector<KeySequence>{keysOf("n"), keysOf("%n")}));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(KeystrokeSenderTest, NothingIsLoggedWhileLoggingIsOff) {
    // Switching the log off also silences the line for the marker, while the keys are typed as
    // before.
    state.settings.keepLog = 0;
    CheckingSwitches checks;
    sender().sendToProgram("{NOVERIFYW},a,", target(), checks);
    sender().sendToWindow("b,", window, checks);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(typedInto(window), (std::vector<KeySequence>{keysOf("a"), keysOf("b")}));
}

}  // namespace
}  // namespace zelvaret::testing
