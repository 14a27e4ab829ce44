/*
 * Checks how the two password messages are edited, accepted and refused. The presenter starts from
 * the settings, textChanged() alters only its own texts, and ok() either stores both in the
 * settings or stores nothing and returns a notice. Which messages must be refused is not listed by
 * hand: each candidate is written to a real settings file and read again, and the presenter has to
 * agree with the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "presenters/PresenterFakes.h"
#include "support/TempDir.h"
#include "ui/presenters/PasswordMessagePresenter.h"

namespace zelvaret {
namespace {

using Message = PasswordMessagePresenter::Message;

class PasswordMessagePresenterTest : public ::testing::Test {
  protected:
    PasswordMessagePresenterTest() {
        state.appDir = dir.dir();
        state.settings.pwdMessage1 = "Authorised users only.";
        state.settings.pwdMessage2 = "Wrong password.";
    }

    // The message after the settings file has been written and read again,
    // as the next start sees it.
    std::string throughTheSettingsFile(const std::string& message) {
        // Two separate states are used, so the text returned can only have come from the file and
        // not from what was left in memory.
        AppState written;
        written.appDir = dir.dir();
        written.settings.pwdMessage1 = message;
        // Writing is expected to succeed even for a message that the file cannot hold; the loss
        // shows only when the text read back is compared with the original.
        EXPECT_TRUE(writeSetup(written, host).ok());
        AppState read;
        read.appDir = dir.dir();
        EXPECT_TRUE(getSetup(read, host).ok());
        return read.settings.pwdMessage1;
    }

    testing::TempDir dir;
    AppState state;
    testing::PresenterHost host;
};

TEST_F(PasswordMessagePresenterTest, OkTakesBothMessagesAndCancelLeavesThem) {
    PasswordMessagePresenter presenter(state.settings);
    EXPECT_EQ(presenter.text(Message::Warning), "Authorised users only.");
    EXPECT_EQ(presenter.text(Message::BadPassword), "Wrong password.");
    presenter.textChanged(Message::Warning, "Private machine.");
    presenter.textChanged(Message::BadPassword, "No.");
    EXPECT_EQ(state.settings.pwdMessage1, "Authorised users only.") << "nothing before OK";

    const PasswordMessagePresenter::OkOutcome outcome = presenter.ok(state.settings);

    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(state.settings.pwdMessage1, "Private machine.");
    EXPECT_EQ(state.settings.pwdMessage2, "No.");
}

// A message is refused exactly when the settings file could not give it back.
TEST_F(PasswordMessagePresenterTest, AMessageIsRefusedExactlyWhenTheSettingsFileCannotHoldIt) {
    // The long texts lie around the limit of 127. With 126 letters and an "é" a text has 127
    // characters but 128 bytes in UTF-8, so it tells a count of characters from a count of bytes.
    const std::string cases[] = {
        "",
        "Authorised users only.",
        "  spaces at both ends  ",
        "\"in quotes\"",
        "'single'",
        "tab\tinside",
        "; like a comment",
        "[like a section]",
        "key=value",
        "Доступ запрещён 🔒",
        "line\u2028separator",
        std::string(127, 'x'),
        std::string(127 - 1, 'x') + "é",
        std::string(128, 'x'),
        std::string(127, 'x') + "é",
        "two\nlines",
        "two\r\nlines",
        "carriage\rreturn",
        "trailing line break\n",
    };
    for (const std::string& message : cases) {
        SCOPED_TRACE("\"" + message + "\"");
        // The file decides what is expected, so a change in what it can hold needs a matching
        // change in the presenter and none in this table.
        const bool fileHoldsIt = throughTheSettingsFile(message) == message;
        for (Message box : {Message::Warning, Message::BadPassword}) {
            // An accepted message was stored by the round before, so both are set again. Otherwise
            // the checks that nothing is taken would compare with leftovers.
            state.settings.pwdMessage1 = "old warning";
            state.settings.pwdMessage2 = "old bad password";
            PasswordMessagePresenter presenter(state.settings);
            presenter.textChanged(box, message);

            const PasswordMessagePresenter::OkOutcome outcome = presenter.ok(state.settings);

            EXPECT_EQ(outcome.accepted, fileHoldsIt);
            if (fileHoldsIt) continue;
            // Stops here if there is no notice, because the next line dereferences it.
            ASSERT_TRUE(outcome.notice);
            EXPECT_EQ(outcome.notice->title, "Set Password Message");
            // The other box still holds an acceptable text, so the refusal has to name the box
            // that was changed.
            EXPECT_EQ(outcome.refused, box);
            // A refusal is all or nothing: the acceptable message in the other box is not stored
            // either.
            EXPECT_EQ(state.settings.pwdMessage1, "old warning") << "nothing is taken";
            EXPECT_EQ(state.settings.pwdMessage2, "old bad password");
        }
    }
}

TEST_F(PasswordMessagePresenterTest, TheRefusalSaysWhichMessageAndWhy) {
    struct Case {
        Message box;
        std::string text;
        const char* notice;
    };
    // A lone carriage return counts as a line break just like "\n". For a text that is too long
    // the notice gives its real length, here 130, beside the limit of 127. Each case has a single
    // fault, so the table does not settle which one is named first.
    const Case cases[] = {
        {Message::Warning, "two\nlines",
         "The warning message has a line break.  The settings file keeps each message on one "
         "line, please remove the line breaks."},
        {Message::BadPassword, "two\rlines",
         "The bad password message has a line break.  The settings file keeps each message on "
         "one line, please remove the line breaks."},
        {Message::BadPassword, std::string(130, 'y'),
         "The bad password message has 130 characters.  The settings file keeps at most 127, "
         "please shorten the message."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Each case is refused and leaves the settings alone, so every round can start from the
        // same two messages.
        PasswordMessagePresenter presenter(state.settings);
        presenter.textChanged(c.box, c.text);
        const PasswordMessagePresenter::OkOutcome outcome = presenter.ok(state.settings);
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(outcome.notice->text, c.notice);
        EXPECT_EQ(outcome.notice->icon, NoticeIcon::Exclamation);
    }
}

}  // namespace
}  // namespace zelvaret
