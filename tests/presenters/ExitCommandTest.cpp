/*
 * Runs the exit sequence against fakes and checks the question, the file writes and the end of the
 * program. The fixture hands the command three writers that log their names into a shared list, so
 * a test reads the order of writes from that list and can make one writer fail by name. Scripted
 * answers decide each confirmation. A last test covers the error line, which is computed from the
 * application state and emptied by removing the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenters/PresenterFakes.h"
#include "ui/presenters/ErrorLine.h"
#include "ui/presenters/ExitCommand.h"

namespace zelvaret {
namespace {

class ExitCommandTest : public ::testing::Test {
  protected:
    // The lambdas capture the fixture and look at failing when they run, so a test can choose the
    // failing writer after the command is built. A writer logs its name before it fails.
    ExitWriters writers() {
        auto writer = [this](std::string name) {
            return [this, name]() -> Status {
                written.push_back(name);
                if (name == failing) return Error{75, "disk full"};
                return Status::success();
            };
        };
        return {writer("data"), writer("passwords"), writer("settings")};
    }

    AppState state;
    testing::PresenterHost host;
    testing::CountingPump pump;
    std::vector<std::string> written;
    std::string failing;
    // Declared last because its initializer uses the members above, which must be constructed
    // first.
    ExitCommand exit{state, host, pump, writers()};
};

TEST_F(ExitCommandTest, NoKeepsTheProgramRunning) {
    host.answers = {false};
    EXPECT_FALSE(exit.run());
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].title, "Exiting Zelvaret");
    EXPECT_EQ(host.questions[0].text, " Exit Program?");
    EXPECT_EQ(host.questions[0].defaultButton, DefaultButton::No);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(host.endProgramCalls, 0);
}

TEST_F(ExitCommandTest, WritesTheThreeFilesInOrderWhenAllowed) {
    const struct {
        bool protectionActive;
        const char* file;
        const char* edit;
        bool writes;
    } cases[] = {
        {false, "DisFile", "DisEdit", true},
        {true, "AlwFile", "alwedit", true},
        {true, "DisFile", "AlwEdit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share one fixture, so the log and the counter must be reset or earlier runs
        // would add up.
        written.clear();
        host.endProgramCalls = 0;
        state.protectionActive = c.protectionActive;
        state.passwordSettings[passwordEntry::File] = c.file;
        state.passwordSettings[passwordEntry::Edit] = c.edit;
        host.answers = {true};
        EXPECT_TRUE(exit.run());
        const std::vector<std::string> expected =
            c.writes ? std::vector<std::string>{"data", "passwords", "settings"}
                     : std::vector<std::string>{};
        EXPECT_EQ(written, expected);
        EXPECT_EQ(host.endProgramCalls, 1);
    }
}

TEST_F(ExitCommandTest, AFailedWriteAsksBeforeEnding) {
    failing = "data";
    host.answers = {true, false};
    EXPECT_FALSE(exit.run());
    EXPECT_EQ(written, (std::vector<std::string>{"data", "passwords", "settings"}));
    EXPECT_EQ(host.endProgramCalls, 0);

    // The data writer still fails, so the second answer is again the one given after the failure.
    host.answers = {true, true};
    EXPECT_TRUE(exit.run());
    EXPECT_EQ(host.endProgramCalls, 1);
}

TEST(ErrorLineTest, ShowsTheErrorWithTheSuffixUntilDoubleClicked) {
    AppState state;
    EXPECT_EQ(errorLineText(state), "");
    state.persistentError = " Error #53 File not found In Sub Main";
    state.settings.errorMessage = state.persistentError;
    EXPECT_EQ(errorLineText(state),
              " Error #53 File not found In Sub Main ->Double click to remove this message<-");
    removeErrorMessage(state);
    EXPECT_EQ(errorLineText(state), "");
    EXPECT_EQ(state.settings.errorMessage, "");
}

}  // namespace
}  // namespace zelvaret
