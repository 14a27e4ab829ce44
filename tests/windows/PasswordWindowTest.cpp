/*
 * Drives the password window with simulated keys and clicks, then checks its message, its result,
 * the shared state and the log file. Six tests use the fixture's own window, opened with open()
 * and mostly fed through type(); two build a fresh window per case because a setting changes
 * between cases. A test sets its password or timeout first and moves the clock itself. A wait
 * inside the window advances that clock too, so the log stamps can be checked exactly.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <filesystem>

#include "WindowsFixture.h"
#include "ui/windows/PasswordWindow.h"

namespace zelvaret::testing {
namespace {

// The real password window; its timeout and its one-second waits run on the
// simulated clock.
class PasswordWindowTest : public WindowsFixture {
  protected:
    // The window member is built before this body runs, so the tests rely on it picking up these
    // settings later, when it opens or checks an entry.
    PasswordWindowTest() {
        state.passwordSettings[passwordEntry::Password] = "Secret9";
        state.settings.pwdMessage1 = "This computer is protected.";
        state.settings.pwdMessage2 = "That is not the password.";
    }
    void open() {
        window.show();
        window.activateWindow();
    }
    void type(const char* text) {
        // A wrong entry stays in the box, so without the clear the second try would read
        // guess1guess2.
        window.passwordBox()->clear();
        QTest::keyClicks(window.passwordBox(), text);
        QTest::keyClick(window.passwordBox(), Qt::Key_Return);
    }
    bool closed() const { return !window.isVisible() && window.presenter().isClosed(); }
    std::string logText() const { return dir.read("zelvaret.log"); }

    PasswordWindow window{state, log, time, time, time};
};

TEST_F(PasswordWindowTest, ThreeWrongTriesCloseTheWindowAfterTheThird) {
    open();
    EXPECT_EQ(window.message(), QStringLiteral("This computer is protected."));
    type("guess1");
    EXPECT_EQ(window.message(), QStringLiteral("That is not the password."));
    EXPECT_EQ(window.passwordBox()->text(), QStringLiteral("guess1")) << "the text stays";
    type("guess2");
    EXPECT_FALSE(closed());
    // The third wrong try holds its message for one simulated second inside the Return key press,
    // so the window is already closed when type() returns and the denial is stamped 09:00:01.
    type("guess3");
    EXPECT_TRUE(closed());
    EXPECT_EQ(window.message(), QStringLiteral(" Three strikes   .   .   .   YOUR OUT!"));
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(state.passwordAccepted);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "Password attempt on : " + formats.shortDate(2026, 1, 5) + " at 09:00:00",
                  "Access denied at 09:00:01", "End Log", ""}))
        << "the three-strikes message stays a second";
    EXPECT_EQ(logText().find("guess"), std::string::npos);
    EXPECT_TRUE(window.passwordBox()->text().isEmpty()) << "nothing typed is kept";
}

TEST_F(PasswordWindowTest, OnlyTheExactStoredPasswordOfFiveOrMoreCharactersIsAccepted) {
    struct Case {
        const char* stored;
        const char* typed;
        bool accepted;
    };
    // Secret9 has seven characters, so its rows test letter case and completeness. The entry abcd
    // matches what is stored but has only four characters, and the empty entry is refused although
    // the stored password is empty too.
    const Case cases[] = {
        {"Secret9", "Secret9", true},
        {"Secret9", "secret9", false},
        {"Secret9", "Secret", false},
        {"abcd", "abcd", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.typed);
        state.passwordSettings[passwordEntry::Password] = c.stored;
        // The first case leaves passwordAccepted true in the shared state, so the second can pass
        // only if the flag goes back to false during the new window's run.
        PasswordWindow w(state, log, time, time, time);
        w.show();
        QTest::keyClicks(w.passwordBox(), c.typed);
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        EXPECT_EQ(state.passwordAccepted, c.accepted);
        EXPECT_EQ(!w.isVisible(), c.accepted) << "a wrong first try leaves it open";
        EXPECT_EQ(w.presenter().attempts(), 1);
    }
}

TEST_F(PasswordWindowTest, TwoWrongTriesThenTheRightOneGrantAccess) {
    open();
    type("nope1");
    type("nope2");
    type("Secret9");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(state.passwordAccepted);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Access granted at 09:00:00");
    EXPECT_EQ(logText().find("Secret9"), std::string::npos) << "the password is never logged";
}

TEST_F(PasswordWindowTest, TheTimeLimitClosesTheWindowAndIsNotRestartedByTyping) {
    struct Case {
        const char* entry;
        int seconds;
    };
    for (const Case c : {Case{"16", 16}, Case{"", 8}, Case{"0", 8}}) {
        SCOPED_TRACE(c.entry);
        state.passwordSettings[passwordEntry::Timeout] = c.entry;
        PasswordWindow w(state, log, time, time, time);
        w.show();
        // With 16 seconds the typing comes at 15500 ms, the window is still up at 15999 and closes
        // at 16000; a timer restarted by typing would leave it open there. An empty or zero entry
        // gives 8 seconds.
        time.runFor(c.seconds * 1000 - 500);
        QTest::keyClicks(w.passwordBox(), "abc");
        time.runFor(499);
        EXPECT_TRUE(w.isVisible());
        time.runFor(1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.message(),
                  QStringLiteral("The time allowed to enter the password has expired!"));
        EXPECT_FALSE(state.passwordAccepted);
    }
}

TEST_F(PasswordWindowTest, EscapeClosesAtOnceWithAccessDenied) {
    open();
    time.runFor(2000);
    QTest::keyClick(window.passwordBox(), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(logLines().at(1), "Access denied at 09:00:02");
    time.runFor(10000);
    EXPECT_EQ(logLines().size(), 4u) << "the timeout does not close it a second time";
}

TEST_F(PasswordWindowTest, TheTimeoutDuringTheLastMessageClosesOnlyOnce) {
    state.passwordSettings[passwordEntry::Timeout] = "8";
    open();
    type("nope1");
    type("nope2");
    // The third try starts at 7500 ms and its wait runs to 8500, so the 8000 ms limit falls inside
    // it. The three-strikes message must stay and the log must not gain a second closing.
    time.runFor(7500);
    type("nope3");  // the one-second wait runs past the time limit
    EXPECT_TRUE(closed());
    EXPECT_EQ(window.message(), QStringLiteral(" Three strikes   .   .   .   YOUR OUT!"));
    EXPECT_EQ(logLines().size(), 4u);
}

TEST_F(PasswordWindowTest, TypedCharactersShowAsDashes) {
    open();
    QLineEdit* box = window.passwordBox();
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
              int('-'));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Password"));
}

TEST_F(PasswordWindowTest, WithLoggingOffNothingIsWritten) {
    state.settings.keepLog = 0;
    open();
    type("Secret9");
    EXPECT_TRUE(state.passwordAccepted);
    EXPECT_FALSE(std::filesystem::exists(dir.path("zelvaret.log")));
}

}  // namespace
}  // namespace zelvaret::testing
