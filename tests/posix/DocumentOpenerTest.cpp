/*
 * Runs DocumentOpener against a fake xdg-open, a shell script placed first on PATH, so that what
 * it is handed and how its exit status is read can be checked without a desktop. The fixture
 * builds the script and one document in a temporary directory, scoped environment variables steer
 * the script, and the log it writes shows whether and how it was started. The last test needs no
 * process and checks only how URLs are told from file names.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "PosixTestSupport.h"
#include "platform/posix/DocumentOpener.h"
#include "platform/posix/ProcessTable.h"
#include "support/Unprivileged.h"

namespace zelvaret {
namespace {

using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;
using testing::writeFile;
using testing::writeScript;

// A stand-in xdg-open on PATH that logs its arguments and working directory
// and exits with $FAKE_OPENER_EXIT.
class DocumentOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(dir.path("bin").c_str(), 0755);
        ::mkdir(dir.path("docs").c_str(), 0755);
        // Each run overwrites the log, so it describes the latest start only. With a sleep
        // requested, exec replaces the shell, so the pid the opener knows is the sleeping process
        // itself and killing it leaves nothing behind.
        writeScript(dir.path("bin/xdg-open"),
                    "echo \"$PWD|$*\" > \"" + dir.path("opener.log") +
                        "\"\n"
                        "if [ -n \"$FAKE_OPENER_SLEEP\" ]; then echo $$ > \"" +
                        dir.path("opener.pid") +
                        "\"; exec sleep \"$FAKE_OPENER_SLEEP\"; fi\n"
                        "exit \"${FAKE_OPENER_EXIT:-0}\"");
        writeFile(dir.path("docs/letter.txt"), "Dear reader");
    }

    // A missing log reads as an empty string, and a started script writes at least a line, so ""
    // means it never ran.
    std::string openerLog() { return readFile(dir.path("opener.log")); }

    TempDir dir;
    // Built from dir, so it must be declared after it. The system directories stay on PATH because
    // the script needs sleep.
    ScopedEnv path{"PATH", dir.path("bin") + ":/usr/bin:/bin"};
    ProcessTable processes;
};

TEST_F(DocumentOpenerTest, MapsTheOpenersExitStatus) {
    struct Case {
        const char* status;
        int code;
    };
    const Case cases[] = {
        {"0", kDocumentOpened},        {"1", kDocumentNoAssociation}, {"2", kDocumentFileNotFound},
        {"3", kDocumentNoAssociation}, {"4", kDocumentNoAssociation}, {"5", kDocumentAccessDenied},
    };
    DocumentOpener opener(processes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ScopedEnv status("FAKE_OPENER_EXIT", c.status);
        DocumentOpener::Opened opened = opener.open(dir.path("docs/letter.txt"), "");
        EXPECT_EQ(opened.code, c.code);
        // The pid is reported for failing statuses too, since the opener did run.
        EXPECT_GT(opened.opener, 0);
    }
    // Each opener that ended within the wait has been reaped by the time open returns.
    EXPECT_EQ(testing::countChildren().all, 0);
}

TEST_F(DocumentOpenerTest, PassesAnAbsolutePathAndTheWorkingDirectory) {
    DocumentOpener opener(processes);
    EXPECT_EQ(opener.open("letter.txt", dir.path("docs")).code, kDocumentOpened);
    EXPECT_EQ(openerLog(), dir.path("docs") + "|" + dir.path("docs/letter.txt") + "\n");

    // A name that looks like an option reaches the opener as a path.
    writeFile(dir.path("docs/-v"), "x");
    EXPECT_EQ(opener.open("-v", dir.path("docs")).code, kDocumentOpened);
    EXPECT_EQ(openerLog(), dir.path("docs") + "|" + dir.path("docs/-v") + "\n");

    // A URL is passed on unchanged, blank included. Without a directory the logged $PWD is not
    // fixed, so only the part from the bar on is compared.
    EXPECT_EQ(opener.open("https://example.org/a b", "").code, kDocumentOpened);
    EXPECT_NE(openerLog().find("|https://example.org/a b\n"), std::string::npos);
}

TEST_F(DocumentOpenerTest, ChecksTheDocumentBeforeStartingTheOpener) {
    struct Case {
        std::string document;
        std::string directory;
        int code;
    };
    // A missing last component is a missing file. A parent that is absent, or is a file as in
    // letter.txt/x, is a missing path, and so is an absent working directory.
    const Case cases[] = {
        {dir.path("docs/missing.txt"), "", kDocumentFileNotFound},
        {"missing.txt", dir.path("docs"), kDocumentFileNotFound},
        {dir.path("no dir/letter.txt"), "", kDocumentPathNotFound},
        {dir.path("docs/letter.txt/x"), "", kDocumentPathNotFound},
        {"letter.txt", dir.path("no dir"), kDocumentPathNotFound},
        {"", "", kDocumentFileNotFound},
    };
    DocumentOpener opener(processes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document + " in " + c.directory);
        DocumentOpener::Opened opened = opener.open(c.document, c.directory);
        EXPECT_EQ(opened.code, c.code);
        EXPECT_EQ(opened.opener, 0);
    }
    EXPECT_EQ(openerLog(), "") << "the opener was started";
}

TEST_F(DocumentOpenerTest, AnUnreadableDocumentIsAccessDenied) {
    writeFile(dir.path("docs/secret.txt"), "x", 0000);
    // Root can read a file of mode 0000, so the refusal shows only without privileges.
    testing::runUnprivileged(
        [&] {
            DocumentOpener opener(processes);
            EXPECT_EQ(opener.open(dir.path("docs/secret.txt"), "").code, kDocumentAccessDenied);
        },
        {dir.path("")});
}

TEST_F(DocumentOpenerTest, WithoutAnOpenerNothingIsAssociated) {
    // Replaces the fixture's PATH with a directory holding only the letter, so the lookup of
    // xdg-open fails although the document exists.
    ScopedEnv noOpener("PATH", dir.path("docs"));
    DocumentOpener opener(processes);
    EXPECT_EQ(opener.open(dir.path("docs/letter.txt"), "").code, kDocumentNoAssociation);
}

TEST_F(DocumentOpenerTest, AnOpenerStillBusyAfterTheWaitCountsAsOpenedAndIsReaped) {
    ScopedEnv slow("FAKE_OPENER_SLEEP", "30");
    // The wait must end well before the 30-second sleep does, or the kill below would find no
    // process.
    DocumentOpener opener(processes, 100);
    DocumentOpener::Opened opened = opener.open(dir.path("docs/letter.txt"), "");
    // Set up before the assertions so that a failing one leaves no sleeper. Once the child is
    // reaped it does nothing.
    testing::GroupKiller killer(opened.opener, testing::GroupKiller::Scope::OurChild);
    EXPECT_EQ(opened.code, kDocumentOpened);
    ASSERT_GT(opened.opener, 0);
    EXPECT_EQ(processes.openHandleCount(), 0u);
    ASSERT_EQ(::kill(opened.opener, SIGKILL), 0);
    // The count includes zombies and the test itself never waits for the pid, so it reaches 0 only
    // if the opener's side reaps the child.
    EXPECT_TRUE(testing::eventually([] { return testing::countChildren().all == 0; }));
}

TEST(DocumentOpenerText, TellsUrlsFromFileNames) {
    EXPECT_TRUE(looksLikeUrl("http://example.org"));
    EXPECT_TRUE(looksLikeUrl("mailto:ann@example.org"));
    EXPECT_TRUE(looksLikeUrl("file:///tmp/a"));
    // A single letter before the colon is a drive, not a scheme. Below, a slash before the colon
    // or a leading digit also rules a scheme out.
    EXPECT_FALSE(looksLikeUrl("c:\\letters\\a.doc"));
    EXPECT_FALSE(looksLikeUrl("/tmp/a:b"));
    EXPECT_FALSE(looksLikeUrl("notes.txt"));
    EXPECT_FALSE(looksLikeUrl("1http://x"));
}

}  // namespace
}  // namespace zelvaret
