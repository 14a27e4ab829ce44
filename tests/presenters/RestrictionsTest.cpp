/*
 * Checks how the password entries, the protection flag and the hidden state of the window turn
 * into enabled controls and window changes. The plain tests start from settings that allow
 * everything, overwrite some entries, and compare the result of restrictionsFor or
 * exitMayWriteFiles with an exact expectation. The fixture tests drive ProtectionController
 * instead: they prepare the shared AppState, call the controller and read what the recording
 * window and host noted. Scripted answers must be in place before the call that asks for them,
 * because an unexpected password window counts as a failure.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "presenters/PresenterFakes.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {
namespace {

using testing::allowingPasswordSettings;

// The controls that protection always disables, whatever the entries say.
const std::set<Control> kProtectedAlways = {Control::PasswordOptions, Control::Secure,
                                            Control::ViewLog, Control::LogFileOn,
                                            Control::LogFileOff};

// Controls expected to go off together when the Edit entry restricts. OptionsLogFile belongs here,
// while LogFileOn and LogFileOff are in kProtectedAlways and go off even when editing is allowed.
// A control added to the edit restriction must be added here too, since the table compares
// complete sets.
const std::set<Control> kEditGroup = {
    Control::EditButton,      Control::EventProperties, Control::EventCopy,
    Control::EventPaste,      Control::EventAdd,        Control::EventRemove,
    Control::EventClear,      Control::OptionsStartup,  Control::OptionsLogFile,
    Control::PopupProperties, Control::PopupEditName,   Control::PopupAdd,
    Control::PopupCopy,       Control::PopupRemove,     Control::PopupPaste,
    Control::ToolbarCopy,     Control::ToolbarPaste,    Control::ToolbarClear};
// FileExit is listed in kExitGroup and not here, so restricting the File entry alone is expected
// to leave it enabled.
const std::set<Control> kFileGroup = {Control::FileMenu, Control::ToolbarOpen,
                                      Control::ToolbarSave};
const std::set<Control> kRunGroup = {Control::RunButton, Control::EventRun, Control::PopupRunNow};
const std::set<Control> kExitGroup = {Control::ExitButton, Control::FileExit};

// Merges the groups into one expected set. A control named in two groups would appear once, so
// overlapping groups would do no harm.
std::set<Control> unite(std::initializer_list<std::set<Control>> groups) {
    std::set<Control> all;
    for (const auto& group : groups) all.insert(group.begin(), group.end());
    return all;
}

// Turns the enabled flags into a set by using each index as a Control value. This relies on the
// enumerators running from 0 to kControlCount - 1 without gaps.
std::set<Control> disabledIn(const ControlStates& states) {
    std::set<Control> disabled;
    for (int i = 0; i < kControlCount; ++i)
        if (!states.enabled[i]) disabled.insert(static_cast<Control>(i));
    return disabled;
}

// Joins the names in the order of the set, which is the order of the enum values, so equal sets
// give equal text. Comparing text makes a failed check print readable control names instead of raw
// enum values.
std::string names(const std::set<Control>& controls) {
    std::string text;
    for (Control control : controls) text += std::string(controlName(control)) + " ";
    return text;
}

// One row of the table, filled by position, so the order of the fields must match the rows.
// windowHidden is an input, the state before the call, whereas visibility is the expected change.
// A window that is already hidden and must stay so therefore expects None, not Hide.
struct RestrictionCase {
    const char* name;
    bool protectionActive;
    std::vector<std::pair<int, const char*>> entries;  // changed from all-allowing
    bool windowHidden;
    std::set<Control> disabled;
    bool listVisible;
    bool keepMinimised;
    WindowVisibilityChange visibility;
};

TEST(RestrictionsTest, TableOfCases) {
    const std::vector<RestrictionCase> cases = {
        {"protection off enables all but Enter Password",
         false,
         {},
         false,
         {Control::EnterPassword},
         true,
         false,
         WindowVisibilityChange::None},
        {"protection off ignores the entries and shows a hidden window",
         false,
         {{passwordEntry::File, "DisFile"},
          {passwordEntry::Edit, "DisEdit"},
          {passwordEntry::ShowData, "HidData"},
          {passwordEntry::Size, "DisSize"},
          {passwordEntry::ShowWindow, "HidIcon"}},
         true,
         {Control::EnterPassword},
         true,
         false,
         WindowVisibilityChange::Show},
        {"protection on with everything allowed",
         true,
         {},
         false,
         kProtectedAlways,
         true,
         false,
         WindowVisibilityChange::None},
        {"edit restricted",
         true,
         {{passwordEntry::Edit, "DisEdit"}},
         false,
         unite({kProtectedAlways, kEditGroup}),
         true,
         false,
         WindowVisibilityChange::None},
        {"file restricted",
         true,
         {{passwordEntry::File, "DisFile"}},
         false,
         unite({kProtectedAlways, kFileGroup}),
         true,
         false,
         WindowVisibilityChange::None},
        {"run restricted",
         true,
         {{passwordEntry::Run, "DisRun"}},
         false,
         unite({kProtectedAlways, kRunGroup}),
         true,
         false,
         WindowVisibilityChange::None},
        {"exit restricted",
         true,
         {{passwordEntry::Exit, "DisExit"}},
         false,
         unite({kProtectedAlways, kExitGroup}),
         true,
         false,
         WindowVisibilityChange::None},
        {"data hidden",
         true,
         {{passwordEntry::ShowData, "HidData"}},
         false,
         kProtectedAlways,
         false,
         false,
         WindowVisibilityChange::None},
        {"size restricted",
         true,
         {{passwordEntry::Size, "DisSize"}},
         false,
         kProtectedAlways,
         true,
         true,
         WindowVisibilityChange::None},
        {"window hidden",
         true,
         {{passwordEntry::ShowWindow, "HidIcon"}},
         false,
         kProtectedAlways,
         true,
         false,
         WindowVisibilityChange::Hide},
        {"window already hidden stays hidden",
         true,
         {{passwordEntry::ShowWindow, "HidIcon"}},
         true,
         kProtectedAlways,
         true,
         false,
         WindowVisibilityChange::None},
        {"window allowed again is shown",
         true,
         {},
         true,
         kProtectedAlways,
         true,
         false,
         WindowVisibilityChange::Show},
        {"allowing words in any letter case",
         true,
         {{passwordEntry::File, "alwfile"},
          {passwordEntry::Edit, "ALWEDIT"},
          {passwordEntry::Run, "alwRun"},
          {passwordEntry::ShowData, "shodata"},
          {passwordEntry::Exit, "alwexit"}},
         false,
         kProtectedAlways,
         true,
         false,
         WindowVisibilityChange::None},
        {"empty entries restrict everything",
         true,
         {{passwordEntry::File, ""},
          {passwordEntry::Edit, ""},
          {passwordEntry::Run, ""},
          {passwordEntry::ShowData, ""},
          {passwordEntry::Size, ""},
          {passwordEntry::ShowWindow, ""},
          {passwordEntry::Exit, ""}},
         false,
         unite({kProtectedAlways, kEditGroup, kFileGroup, kRunGroup, kExitGroup}),
         false,
         true,
         WindowVisibilityChange::Hide},
    };
    // The trace adds the name of the row to each failure inside the loop, which is the only way to
    // tell the rows apart.
    for (const RestrictionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are built afresh for each row, so the entries changed by one row can't leak
        // into the next.
        PasswordSettings settings = allowingPasswordSettings();
        for (const auto& [entry, value] : c.entries) settings[entry] = value;
        const ControlStates states = restrictionsFor(settings, c.protectionActive, c.windowHidden);
        // Compares the whole disabled set, so a control that is off without being expected fails
        // the row just like one that is wrongly left on.
        EXPECT_EQ(names(disabledIn(states)), names(c.disabled));
        EXPECT_EQ(states.listVisible, c.listVisible);
        EXPECT_EQ(states.keepMinimised, c.keepMinimised);
        EXPECT_EQ(states.visibility, c.visibility);
    }
}

// EnterPassword must stay enabled under protection because it is a way to lift it; it is the one
// control disabled while protection is off.
TEST(RestrictionsTest, TimeTimerOverviewAndHelpImageAreNeverRestricted) {
    // Value-initialised settings contain none of the allowing words, so the restrictions apply as
    // widely as they can.
    PasswordSettings locked{};
    const ControlStates states = restrictionsFor(locked, true, false);
    for (Control control : {Control::EventTime, Control::OptionsTimer, Control::HelpOverview,
                            Control::ToolbarHelp, Control::EnterPassword})
        EXPECT_TRUE(states.isEnabled(control)) << controlName(control);
}

// Under protection one restricted entry is enough to forbid writing: AlwFile with DisEdit gives
// false, and so does DisFile with AlwEdit. Without protection the entries don't count, so DisFile
// with DisEdit still gives true.
TEST(RestrictionsTest, ExitWritesOnlyWhenUnprotectedOrFileAndEditAllowed) {
    struct Case {
        bool protectionActive;
        const char* file;
        const char* edit;
        bool writes;
    };
    const Case cases[] = {
        {false, "DisFile", "DisEdit", true}, {true, "AlwFile", "AlwEdit", true},
        {true, "alwfile", "ALWEDIT", true},  {true, "AlwFile", "DisEdit", false},
        {true, "DisFile", "AlwEdit", false}, {true, "", "", false},
    };
    for (const Case& c : cases) {
        PasswordSettings settings = allowingPasswordSettings();
        settings[passwordEntry::File] = c.file;
        settings[passwordEntry::Edit] = c.edit;
        EXPECT_EQ(exitMayWriteFiles(settings, c.protectionActive), c.writes)
            << c.protectionActive << " " << c.file << " " << c.edit;
    }
}

// The table test compares controls by name, so two controls sharing a name could hide a mismatch
// there. An empty name or a question mark counts as having no name.
TEST(RestrictionsTest, EveryControlHasItsOwnName) {
    // The set keeps views, not copies, so the text returned by controlName has to outlive the
    // loop.
    std::set<std::string_view> seen;
    for (int i = 0; i < kControlCount; ++i) {
        const std::string_view name = controlName(static_cast<Control>(i));
        EXPECT_FALSE(name.empty() || name == "?") << i;
        // The second member of the insert result is false when the name was already in the set,
        // which exposes a duplicate.
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
}

// The protection's passage through the main window.
class ProtectionControllerTest : public ::testing::Test {
  protected:
    // Only prepares the state: settings return to all-allowing, the given entries are overwritten
    // and the flag is set. Nothing reaches the window until the test calls the controller.
    void protect(std::vector<std::pair<int, const char*>> entries = {}) {
        state.passwordSettings = allowingPasswordSettings();
        for (const auto& [entry, value] : entries) state.passwordSettings[entry] = value;
        state.protectionActive = true;
    }

    // The controller is built from the three members before it, so it must stay declared last.
    // Tests change state after construction and expect the controller to notice.
    AppState state;
    testing::PresenterHost host;
    testing::RecordingProtectedWindow window;
    ProtectionController protection{state, host, window};
};

TEST_F(ProtectionControllerTest, OnlyTheFirstActivationAppliesTheRestrictions) {
    protect({{passwordEntry::Edit, "DisEdit"}});
    EXPECT_TRUE(protection.activated());
    EXPECT_FALSE(protection.activated());
    // An assertion that stops the test is needed here, because the next line indexes the vector
    // and would read past its end if nothing had been applied.
    ASSERT_EQ(window.applied.size(), 1u);
    EXPECT_FALSE(window.applied[0].isEnabled(Control::EventAdd));
    EXPECT_TRUE(protection.editingRestricted());
}

// No answer is scripted, so opening the password window would also fail inside the fake.
TEST_F(ProtectionControllerTest, EnterPasswordDoesNothingWhileUnprotected) {
    state.protectionActive = false;
    protection.enterPassword();
    EXPECT_EQ(window.passwordWindowsOpened, 0);
    EXPECT_TRUE(window.applied.empty());
}

TEST_F(ProtectionControllerTest, RightPasswordEnablesEverythingAgain) {
    protect({{passwordEntry::File, "DisFile"},
             {passwordEntry::Edit, "DisEdit"},
             {passwordEntry::Run, "DisRun"},
             {passwordEntry::Exit, "DisExit"}});
    protection.activated();
    window.passwordAnswers = {true};
    protection.enterPassword();
    EXPECT_FALSE(state.protectionActive);
    // One application comes from activated and the second from enterPassword after the right
    // answer.
    ASSERT_EQ(window.applied.size(), 2u);
    EXPECT_EQ(disabledIn(window.applied.back()), std::set<Control>{Control::EnterPassword});
}

// activated is not called here, so the single application recorded must come from enterPassword
// itself.
TEST_F(ProtectionControllerTest, WrongPasswordAppliesTheRestrictionsAgain) {
    protect({{passwordEntry::Edit, "DisEdit"}});
    window.passwordAnswers = {false};
    protection.enterPassword();
    EXPECT_TRUE(state.protectionActive);
    ASSERT_EQ(window.applied.size(), 1u);
    EXPECT_FALSE(window.applied[0].isEnabled(Control::EventAdd));
}

TEST_F(ProtectionControllerTest, SecureAsksAndSwitchesProtectionOn) {
    state.passwordSettings = allowingPasswordSettings();
    state.passwordSettings[passwordEntry::Run] = "DisRun";
    // Answers for two calls in turn: the first refuses and must leave everything unchanged, the
    // second agrees.
    host.answers = {false, true};
    protection.secure();
    EXPECT_FALSE(state.protectionActive);
    EXPECT_TRUE(window.applied.empty());

    protection.secure();
    ASSERT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(host.questions[1].title, "Enable Password Protection");
    EXPECT_EQ(host.questions[1].text,
              "Are you SURE?  Selecting \"YES\" will immediately enable the password protection "
              "options specified in the \"Password Options\" dialog.");
    // With No as the default, accepting the preselected button leaves protection off.
    EXPECT_EQ(host.questions[1].defaultButton, DefaultButton::No);
    EXPECT_TRUE(state.protectionActive);
    ASSERT_EQ(window.applied.size(), 1u);
    EXPECT_FALSE(window.applied[0].isEnabled(Control::RunButton));
}

TEST_F(ProtectionControllerTest, HiddenWindowStaysHiddenUntilProtectionEnds) {
    protect({{passwordEntry::ShowWindow, "HidIcon"}});
    protection.activated();
    EXPECT_TRUE(protection.windowHidden());
    // Applying again while the window is hidden must not send a second hide; the record would then
    // hold true twice.
    protection.applyRestrictions();
    EXPECT_EQ(window.hiddenChanges, (std::vector<bool>{true}));

    // Clearing the flag alone changes nothing on screen; the window is shown by the next
    // applyRestrictions.
    state.protectionActive = false;
    protection.applyRestrictions();
    EXPECT_FALSE(protection.windowHidden());
    EXPECT_EQ(window.hiddenChanges, (std::vector<bool>{true, false}));
}

TEST_F(ProtectionControllerTest, SizeRestrictionKeepsTheWindowMinimised) {
    protect({{passwordEntry::Size, "DisSize"}});
    protection.activated();
    EXPECT_EQ(window.minimised, 1);

    // Shown for the first time at start-up: minimised again, no password.
    state.startUpShowing = true;
    protection.windowRestored();
    EXPECT_EQ(window.minimised, 2);
    EXPECT_EQ(window.passwordWindowsOpened, 0);

    // Later: Cancel keeps it minimised.
    state.startUpShowing = false;
    // The fake removes each answer as it is used, so every password window in this test needs a
    // new script.
    window.passwordAnswers = {false};
    protection.windowRestored();
    EXPECT_EQ(window.minimised, 3);
    EXPECT_EQ(window.restored, 0);
    EXPECT_TRUE(state.protectionActive);

    // The right password lifts the protection and restores the window.
    window.passwordAnswers = {true};
    // The counters add up over the whole test: minimised went from 1 to 3 above, while restored
    // moves from 0 to 1 only here.
    protection.windowRestored();
    EXPECT_FALSE(state.protectionActive);
    EXPECT_EQ(window.restored, 1);
    EXPECT_FALSE(window.applied.back().keepMinimised);
}

// Both halves are needed for the restriction to act. The first call has protection with size
// allowed, the second has size restricted without protection, and the totals at the end cover both
// calls.
TEST_F(ProtectionControllerTest, RestoringIsFreeWhenSizeIsAllowed) {
    protect();
    protection.windowRestored();
    state.protectionActive = false;
    state.passwordSettings[passwordEntry::Size] = "DisSize";
    protection.windowRestored();
    EXPECT_EQ(window.minimised, 0);
    EXPECT_EQ(window.passwordWindowsOpened, 0);
}

}  // namespace
}  // namespace zelvaret
