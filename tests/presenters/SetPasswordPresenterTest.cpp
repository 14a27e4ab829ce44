/*
 * Drives the change-password logic without a real window: the tests feed typed text, focus changes
 * and button presses to a SetPasswordPresenter, then read back the open boxes, the focus, the
 * notices and the stored password. The presenter works on the settings object it is given, so an
 * accepted password shows up there and a refused one must leave it alone. A full run goes from
 * activated() through the old box and oldBoxLeft() to the new and retyped text, and ends with
 * ok(). The last test hands the changed settings to PasswordEntryPresenter, where the new password
 * has to work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/ActivityLog.h"
#include "log/DateTimeText.h"
#include "presenters/PresenterFakes.h"
#include "support/TempDir.h"
#include "ui/presenters/PasswordEntryPresenter.h"
#include "ui/presenters/SetPasswordPresenter.h"

namespace zelvaret {
namespace {

using Box = SetPasswordPresenter::Box;

constexpr const char* kWrongOld =
    "That is not correct.\nTry Again.  You did write it down, didn't you.";
constexpr const char* kTooShort =
    "Passwords must be 5 or more characters, please enter a longer password.";
constexpr const char* kNoMatch = "The retype value does not match the first value.\nTry again.";

class SetPasswordPresenterTest : public ::testing::Test {
  protected:
    // A test that needs the state without a password has to overwrite this before it builds its
    // presenter.
    SetPasswordPresenterTest() { settings[passwordEntry::Password] = "Secret7"; }

    PasswordSettings settings = testing::allowingPasswordSettings();
};

TEST_F(SetPasswordPresenterTest, ActivationOpensTheOldBoxOnlyWhenAPasswordIsStored) {
    struct Case {
        const char* stored;
        bool oldOpen;
    };
    // A single space counts as no password, just like the empty string, so the new box opens at
    // once. Two spaces already count as a stored password, and the old box must be filled in
    // first.
    for (const Case& c : {Case{"Secret7", true}, Case{"", false}, Case{" ", false},
                          Case{"  ", true}, Case{"abc", true}}) {
        SCOPED_TRACE(std::string("\"") + c.stored + "\"");
        settings[passwordEntry::Password] = c.stored;
        SetPasswordPresenter presenter(settings);
        presenter.activated();
        EXPECT_EQ(presenter.oldEnabled(), c.oldOpen);
        EXPECT_EQ(presenter.newEnabled(), !c.oldOpen);
        EXPECT_EQ(presenter.focus(), c.oldOpen ? Box::Old : Box::New);
        EXPECT_FALSE(presenter.okEnabled()) << "nothing typed as the new password yet";
    }
}

TEST_F(SetPasswordPresenterTest, OkWaitsForANewPasswordThatIsNotOnlySpaces) {
    settings[passwordEntry::Password] = "";
    SetPasswordPresenter presenter(settings);
    presenter.activated();
    for (const char* typed : {"   ", ""}) {
        presenter.newTextChanged(typed);
        EXPECT_FALSE(presenter.okEnabled()) << '"' << typed << '"';
    }
    // One visible character is enough to open OK. Length plays no part here: these four characters
    // would still be refused by ok(), which asks for five.
    presenter.newTextChanged("  x ");
    EXPECT_TRUE(presenter.okEnabled());
}

TEST_F(SetPasswordPresenterTest, TypingInTheOldBoxOpensAndClosesTheNewBoxes) {
    SetPasswordPresenter presenter(settings);
    presenter.activated();
    // A first character opens the new boxes although it is not the right password; the comparison
    // waits until the box is left or OK is pressed.
    presenter.oldTextChanged("S");
    EXPECT_TRUE(presenter.newEnabled());
    presenter.newTextChanged("Fresh1");
    presenter.retypeTextChanged("Fresh1");
    // Spaces count as nothing typed. Closing the new boxes also empties them, so text entered
    // there does not come back when they open again.
    presenter.oldTextChanged("   ");
    EXPECT_FALSE(presenter.newEnabled());
    EXPECT_EQ(presenter.newText(), "");
    EXPECT_EQ(presenter.retypeText(), "");
}

TEST_F(SetPasswordPresenterTest, LeavingTheOldBoxChecksItExactlyUnlessCancelIsPressed) {
    struct Case {
        const char* typed;
        bool cancelling;
        bool refused;
    };
    // The comparison respects case and trailing spaces, and leaving the box empty is refused like
    // a wrong password. In the last row the password is wrong too, but Cancel suppresses the check
    // and the typed text stays.
    const Case cases[] = {
        {"Secret7", false, false}, {"secret7", false, true}, {"Secret7 ", false, true},
        {"", false, true},         {"Wrong", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + (c.cancelling ? "\" cancelling" : "\""));
        SetPasswordPresenter presenter(settings);
        presenter.activated();
        presenter.oldTextChanged(c.typed);
        presenter.newTextChanged("Fresh1");
        // Has to come before oldBoxLeft(): the presenter must already know of the cancelling when
        // the box loses the focus, or the user would get an error while closing the dialog.
        if (c.cancelling) presenter.cancelPressed();

        const std::optional<DialogNotice> notice = presenter.oldBoxLeft();

        ASSERT_EQ(notice.has_value(), c.refused);
        if (!c.refused) {
            EXPECT_EQ(presenter.oldText(), c.typed);
            continue;
        }
        EXPECT_EQ(notice->title, "Change Password");
        EXPECT_EQ(notice->text, kWrongOld);
        EXPECT_EQ(presenter.oldText(), "");
        EXPECT_EQ(presenter.newText(), "");
        EXPECT_FALSE(presenter.newEnabled());
        EXPECT_EQ(presenter.focus(), Box::Old);
        EXPECT_EQ(settings[passwordEntry::Password], "Secret7");
    }
}

TEST_F(SetPasswordPresenterTest, OkAcceptsOrRefusesTheNewPassword) {
    struct Case {
        std::string typed;
        std::string retyped;
        const char* title;  // nullptr: accepted
        const char* text;
        NoticeIcon icon;
    };
    const std::string twentyFive(25, 'p');
    // The accepted lengths run from 5 to 25, with inner and outer spaces counted: " a b " is five
    // long and is stored untrimmed. Length means characters, not bytes: "äöüß" takes eight bytes
    // in UTF-8 but is refused as four characters. Four spaces are refused here as well, so ok()
    // does not rely on the button being disabled. A mismatch differs from the other refusals in
    // its empty title and critical icon.
    const Case cases[] = {
        {"abcde", "abcde", nullptr, nullptr, NoticeIcon::None},
        {twentyFive, twentyFive, nullptr, nullptr, NoticeIcon::None},
        {" a b ", " a b ", nullptr, nullptr, NoticeIcon::None},
        {"ÄÖÜßé", "ÄÖÜßé", nullptr, nullptr, NoticeIcon::None},
        {"abcd", "abcd", "Invalid Password", kTooShort, NoticeIcon::Exclamation},
        {"    ", "    ", "Invalid Password", kTooShort, NoticeIcon::Exclamation},
        {"äöüß", "äöüß", "Invalid Password", kTooShort, NoticeIcon::Exclamation},
        {twentyFive + "p", twentyFive + "p", "Invalid Password",
         "Passwords must be 25 characters or fewer, please enter a shorter password.",
         NoticeIcon::Exclamation},
        {"tab\tpassword", "tab\tpassword", "Invalid Password",
         "Passwords cannot contain tabs, line breaks or other control characters, please enter "
         "another password.",
         NoticeIcon::Exclamation},
        {"line\nbreak", "line\nbreak", "Invalid Password",
         "Passwords cannot contain tabs, line breaks or other control characters, please enter "
         "another password.",
         NoticeIcon::Exclamation},
        {"Fresh1", "fresh1", "", kNoMatch, NoticeIcon::Critical},
        {"Fresh1", "Fresh1 ", "", kNoMatch, NoticeIcon::Critical},
        {"Fresh1", "", "", kNoMatch, NoticeIcon::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\" / \"" + c.retyped + "\"");
        // An accepted case has replaced the stored password, so it is put back before the next
        // presenter asks for "Secret7" as the old one.
        settings[passwordEntry::Password] = "Secret7";
        SetPasswordPresenter presenter(settings);
        presenter.activated();
        presenter.oldTextChanged("Secret7");
        ASSERT_FALSE(presenter.oldBoxLeft());
        presenter.newTextChanged(c.typed);
        presenter.retypeTextChanged(c.retyped);

        const SetPasswordPresenter::OkOutcome outcome = presenter.ok();

        // A null title marks an accepted case, whose title and text pointers must not reach the
        // string comparisons below.
        if (!c.title) {
            EXPECT_TRUE(outcome.accepted);
            EXPECT_FALSE(outcome.notice);
            EXPECT_EQ(settings[passwordEntry::Password], c.typed);
            continue;
        }
        EXPECT_FALSE(outcome.accepted);
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(outcome.notice->title, c.title);
        EXPECT_EQ(outcome.notice->text, c.text);
        EXPECT_EQ(outcome.notice->icon, c.icon);
        EXPECT_EQ(settings[passwordEntry::Password], "Secret7");
        EXPECT_EQ(presenter.newText(), "");
        EXPECT_EQ(presenter.retypeText(), "");
        EXPECT_EQ(presenter.focus(), Box::New);
        EXPECT_EQ(presenter.oldText(), "Secret7") << "the right old password stays";
    }
}

TEST_F(SetPasswordPresenterTest, OkChecksTheOldPasswordEvenWhenItsBoxNeverLostTheFocus) {
    SetPasswordPresenter presenter(settings);
    presenter.activated();
    presenter.oldTextChanged("Guess1");  // opens the new boxes
    presenter.newTextChanged("Fresh1");
    presenter.retypeTextChanged("Fresh1");

    // oldBoxLeft() was not called, so ok() has to compare the old password itself. The new one is
    // valid and retyped correctly, which leaves the old one as the sole ground for refusal.
    const SetPasswordPresenter::OkOutcome outcome = presenter.ok();

    EXPECT_FALSE(outcome.accepted);
    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(outcome.notice->title, "Change Password");
    EXPECT_EQ(outcome.notice->text, kWrongOld);
    EXPECT_EQ(settings[passwordEntry::Password], "Secret7");
    EXPECT_EQ(presenter.focus(), Box::Old);
}

TEST_F(SetPasswordPresenterTest, CancelLeavesTheStoredPasswordAsItWas) {
    const PasswordSettings before = settings;
    SetPasswordPresenter presenter(settings);
    presenter.activated();
    presenter.oldTextChanged("Secret7");
    presenter.newTextChanged("Fresh1");
    presenter.retypeTextChanged("Fresh1");
    presenter.cancelPressed();
    EXPECT_FALSE(presenter.oldBoxLeft());
    EXPECT_EQ(settings, before);
}

// The password window that the presenter drives; only what it needs.
class SilentPasswordWindow : public PasswordWindowView {
  public:
    void showMessage(std::string_view) override {}
    void focusPasswordBox() override {}
    void startTimeout(int) override {}
    void stopTimeout() override {}
    // Returns at once, so a wait asked for by the entry presenter does not slow the test.
    void waitSeconds(double) override {}
    void closeWindow() override {}
};

class FixedClock : public Clock {
  public:
    LocalDateTime now() const override { return {2026, 3, 14, 9, 26, 53, 0, 7}; }
};

TEST_F(SetPasswordPresenterTest, TheNewPasswordOpensThePasswordWindowAtOnce) {
    testing::TempDir dir;
    AppState state;
    state.appDir = dir.dir();
    state.passwordSettings = settings;
    // Built on the settings inside state, not on the fixture's copy, because the entry presenter
    // below looks at state.
    SetPasswordPresenter presenter(state.passwordSettings);
    presenter.activated();
    presenter.oldTextChanged("Secret7");
    ASSERT_FALSE(presenter.oldBoxLeft());
    presenter.newTextChanged("Fresh1");
    presenter.retypeTextChanged("Fresh1");
    ASSERT_TRUE(presenter.ok().accepted);

    FixedClock clock;
    DateTimeText formats{"C"};
    ActivityLog log{state, clock, formats};
    struct Attempt {
        const char* typed;
        bool accepted;
    };
    // The old password goes first and must leave passwordAccepted false, so the true expected
    // afterwards can come only from the second attempt.
    for (const Attempt& attempt : {Attempt{"Secret7", false}, Attempt{"Fresh1", true}}) {
        SCOPED_TRACE(attempt.typed);
        SilentPasswordWindow window;
        PasswordEntryPresenter entry(state, log, window);
        entry.open();
        entry.submit(attempt.typed);
        EXPECT_EQ(state.passwordAccepted, attempt.accepted);
    }
}

}  // namespace
}  // namespace zelvaret
