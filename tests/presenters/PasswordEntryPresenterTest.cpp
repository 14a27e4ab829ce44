/*
 * Drives the password entry presenter against a recording window, a clock moved by hand and the
 * activity log writing into a temporary directory. The presenter and the log share one AppState,
 * so a test prepares settings there before it calls open(). A run through the window starts with
 * open() and ends in submit(), timeoutElapsed() or cancel(), after which the tests compare the
 * access flag, the window calls and the log text. The window's wait advances the clock, which
 * makes a delay visible in the logged times. Password matching and timeout conversion are checked
 * as plain functions without opening a window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "log/ActivityLog.h"
#include "log/DateTimeText.h"
#include "presenters/PresenterFakes.h"
#include "support/TempDir.h"
#include "ui/presenters/PasswordEntryPresenter.h"

namespace zelvaret {
namespace {

// A clock the test moves by hand.
class ManualClock : public Clock {
  public:
    LocalDateTime time{2026, 3, 14, 9, 26, 53, 0, 7};
    LocalDateTime now() const override { return time; }
    // Adds to the seconds without carrying into the minutes, so from the starting second 53 a test
    // can move on by at most 6 before the time stops being a valid one.
    void advanceSeconds(int seconds) { time.second += seconds; }
};

// The password window: records what it was told; its wait moves the clock
// and can run something "during" the wait, as a nested event would.
class RecordingPasswordWindow : public PasswordWindowView {
  public:
    explicit RecordingPasswordWindow(ManualClock& clock) : clock_(clock) {}

    std::vector<std::string> messages;
    std::vector<int> timeoutsStarted;
    int timeoutsStopped = 0;
    int focusRequests = 0;
    std::vector<double> waits;
    int closes = 0;
    std::function<void()> duringWait;

    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    void focusPasswordBox() override { ++focusRequests; }
    void startTimeout(int milliseconds) override { timeoutsStarted.push_back(milliseconds); }
    void stopTimeout() override { ++timeoutsStopped; }
    void waitSeconds(double seconds) override {
        waits.push_back(seconds);
        // The callback runs before the clock moves, so whatever happens during the wait still sees
        // the time at which it began.
        if (duringWait) duringWait();
        // The cast drops fractions: a wait of 1 moves the clock by one second, a wait of 0.5 would
        // not move it at all.
        clock_.advanceSeconds(static_cast<int>(seconds));
    }
    void closeWindow() override { ++closes; }

  private:
    ManualClock& clock_;
};

class PasswordEntryPresenterTest : public ::testing::Test {
  protected:
    PasswordEntryPresenterTest() {
        state.appDir = dir.dir();
        state.settings.keepLog = 1;
        state.settings.pwdMessage1 = "Authorised users only.";
        state.settings.pwdMessage2 = "Wrong password.";
        // The whole set is assigned first and the password replaced afterwards; the other way
        // round the assignment would overwrite "Secret7".
        state.passwordSettings = testing::allowingPasswordSettings();
        state.passwordSettings[passwordEntry::Password] = "Secret7";
    }

    std::string logText() const { return dir.read("zelvaret.log"); }

    // Members are built in this order and destroyed in reverse. The log takes the state, clock and
    // formats, the window takes the clock, and the presenter takes the state, log and window, so
    // each has to stand below what it refers to.
    testing::TempDir dir;
    AppState state;
    ManualClock clock;
    DateTimeText formats{"C"};
    ActivityLog log{state, clock, formats};
    RecordingPasswordWindow window{clock};
    PasswordEntryPresenter entry{state, log, window};
};

TEST_F(PasswordEntryPresenterTest, RightPasswordGrantsAccessAndLogsTheAttempt) {
    state.passwordAccepted = true;  // from an earlier opening
    entry.open();
    // Opening has to withdraw an earlier acceptance, or a cancelled second entry would still count
    // as accepted.
    EXPECT_FALSE(state.passwordAccepted);
    EXPECT_EQ(window.messages, (std::vector<std::string>{"Authorised users only."}));
    EXPECT_EQ(window.timeoutsStarted, (std::vector<int>{8000}));
    entry.activated();
    EXPECT_EQ(window.focusRequests, 1);

    entry.submit("Secret7");

    EXPECT_TRUE(state.passwordAccepted);
    EXPECT_TRUE(entry.isClosed());
    EXPECT_EQ(window.closes, 1);
    // At least one stop is asked for and not exactly one, so the presenter is free to stop the
    // timer again while it closes.
    EXPECT_GE(window.timeoutsStopped, 1);
    // The whole file is compared, including the CR LF line ends, so an extra line fails too. Both
    // times are equal because a right password closes without a wait.
    EXPECT_EQ(logText(),
              "Password attempt on : 03/14/26 at 09:26:53\r\n"
              "Access granted at 09:26:53\r\n"
              "End Log\r\n"
              "\r\n");
}

TEST_F(PasswordEntryPresenterTest, WhichTextsAreAccepted) {
    struct Case {
        const char* stored;
        const char* typed;
        bool accepted;
    };
    // The match is exact in case and spaces, and a password needs at least five characters, so
    // "abcd" fails even against itself. Characters count and not bytes: "äöü" takes six bytes in
    // UTF-8 but is refused as three characters.
    const Case cases[] = {
        {"Secret7", "Secret7", true},
        {"Secret7", "secret7", false},
        {"Secret7", "Secret7 ", false},
        {"abcd", "abcd", false},
        {"", "", false},
        {"abcde", "abcde", true},
        {"äöüßé", "äöüßé", true},
        {"äöü", "äöü", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordEntryPresenter::isRightPassword(c.typed, c.stored), c.accepted)
            << "stored \"" << c.stored << "\", typed \"" << c.typed << "\"";
}

TEST_F(PasswordEntryPresenterTest, TwoWrongTriesThenTheRightOneGrantAccess) {
    entry.open();
    entry.submit("guess1");
    entry.submit("guess2");
    EXPECT_FALSE(entry.isClosed());
    EXPECT_EQ(window.messages, (std::vector<std::string>{"Authorised users only.",
                                                         "Wrong password.", "Wrong password."}));
    // Each wrong try sends the focus back to the box. The test never calls activated(), so both
    // requests come from the two tries.
    EXPECT_EQ(window.focusRequests, 2);
    entry.submit("Secret7");
    EXPECT_TRUE(state.passwordAccepted);
    // The successful try is counted as well.
    EXPECT_EQ(entry.attempts(), 3);
    EXPECT_EQ(window.closes, 1);
}

TEST_F(PasswordEntryPresenterTest, ThirdWrongTryShowsThreeStrikesForASecondAndDenies) {
    entry.open();
    entry.submit("guess1");
    entry.submit("guess2");
    entry.submit("guess3");
    EXPECT_TRUE(entry.isClosed());
    EXPECT_FALSE(state.passwordAccepted);
    EXPECT_EQ(window.messages.back(), " Three strikes   .   .   .   YOUR OUT!");
    EXPECT_EQ(window.waits, (std::vector<double>{1}));
    EXPECT_EQ(window.closes, 1);
    // The denial is stamped after the one-second wait, so it reads 09:26:54 while the attempt was
    // logged at 09:26:53.
    EXPECT_EQ(logText(),
              "Password attempt on : 03/14/26 at 09:26:53\r\n"
              "Access denied at 09:26:54\r\n"
              "End Log\r\n"
              "\r\n");
}

TEST_F(PasswordEntryPresenterTest, TypedTextsAreNeverLogged) {
    entry.open();
    entry.submit("guess-one");
    entry.submit("Secret7");
    const std::string text = logText();
    EXPECT_EQ(text.find("guess-one"), std::string::npos);
    EXPECT_EQ(text.find("Secret7"), std::string::npos);
}

TEST_F(PasswordEntryPresenterTest, TimeoutShowsTheExpiryForASecondAndDenies) {
    entry.open();
    entry.submit("guess1");
    // One wrong try leaves two more, but the timeout ends the entry whatever number remains.
    entry.timeoutElapsed();
    EXPECT_TRUE(entry.isClosed());
    EXPECT_EQ(window.messages.back(), "The time allowed to enter the password has expired!");
    EXPECT_EQ(window.waits, (std::vector<double>{1}));
    EXPECT_NE(logText().find("Access denied at 09:26:54\r\n"), std::string::npos);
}

TEST_F(PasswordEntryPresenterTest, TimeoutOrOkDuringTheLastSecondClosesOnlyOnce) {
    entry.open();
    entry.submit("guess1");
    entry.submit("guess2");
    // Runs inside the wait of the third wrong try, when the denial is decided but the window is
    // not closed yet. A timeout handled here would close and log a second time, and a right
    // password would turn the denial into access.
    window.duringWait = [&] {
        entry.timeoutElapsed();
        entry.submit("Secret7");
    };
    entry.submit("guess3");
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(window.waits.size(), 1u);
    EXPECT_FALSE(state.passwordAccepted);
    // The nested submit is not counted either, otherwise this would be 4.
    EXPECT_EQ(entry.attempts(), 3);
    const std::string text = logText();
    EXPECT_EQ(text.find("Access"), text.rfind("Access"));  // one outcome line
}

TEST_F(PasswordEntryPresenterTest, CancelClosesAtOnceAndDenies) {
    entry.open();
    entry.cancel();
    entry.cancel();
    EXPECT_TRUE(entry.isClosed());
    EXPECT_TRUE(window.waits.empty());
    EXPECT_EQ(window.closes, 1);
    // Cancelling does not wait, so the denial carries the same second as the attempt.
    EXPECT_EQ(logText(),
              "Password attempt on : 03/14/26 at 09:26:53\r\n"
              "Access denied at 09:26:53\r\n"
              "End Log\r\n"
              "\r\n");
}

TEST_F(PasswordEntryPresenterTest, NothingIsWrittenWithLoggingOff) {
    // The log was built while keepLog was 1, so the test passes only if the setting is looked up
    // when something is to be written.
    state.settings.keepLog = 0;
    entry.open();
    entry.submit("Secret7");
    EXPECT_TRUE(state.passwordAccepted);
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(PasswordEntryPresenterTest, ReopeningStartsAfresh) {
    entry.open();
    entry.submit("Secret7");
    entry.open();
    EXPECT_FALSE(state.passwordAccepted);
    EXPECT_EQ(entry.attempts(), 0);
    // Two wrong tries must leave the window open. Had the one attempt of the first opening been
    // carried over, the second of these would be the third in all and would close it.
    entry.submit("x1");
    entry.submit("x2");
    EXPECT_FALSE(entry.isClosed());
}

TEST(PasswordTimeoutTest, EntryNineGivesTheSecondsOrEight) {
    // The text is read as a number of seconds, with leading spaces and fractions allowed: "2.5"
    // gives 2500. Empty text, words, zero and negative numbers fall back to eight seconds, so
    // there is always time to type.
    const std::pair<const char*, int> cases[] = {
        {"16", 16000}, {"4", 4000},  {"12", 12000},  {"", 8000},    {"0", 8000},
        {"abc", 8000}, {"-4", 8000}, {" 12", 12000}, {"2.5", 2500},
    };
    for (const auto& [text, milliseconds] : cases) {
        PasswordSettings settings{};
        settings[passwordEntry::Timeout] = text;
        EXPECT_EQ(PasswordEntryPresenter::timeoutMilliseconds(settings), milliseconds)
            << "\"" << text << "\"";
    }
}

}  // namespace
}  // namespace zelvaret
