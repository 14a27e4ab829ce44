/*
 * Checks how the desktop autostart entry is quoted, written, replaced, read back and removed. The
 * quoting cases call desktopExecValue directly; the others go through a fixture whose run() points
 * runAutostartOption at a temporary configuration directory and captures both output streams.
 * run() empties those streams first, so an assertion sees just the latest call's text, while the
 * entry file lives on from call to call within one test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "app/Autostart.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::TempDir;

TEST(DesktopExecValue, QuotesAndEscapesWhatTheDesktopWouldReadOtherwise) {
    struct Case {
        std::string program;
        std::string exec;
    };
    // Traced for a path with one backslash: quoting makes it two, the value's own escaping makes
    // it four, and the C++ literal spells those four as eight. An apostrophe brings on the quotes
    // but takes no backslash; a per cent sign is doubled without any quotes.
    const Case cases[] = {
        {"/usr/bin/zelvaret", "/usr/bin/zelvaret"},
        {"/opt/my apps/zelvaret", "\"/opt/my apps/zelvaret\""},
        // Inside quotes ", `, $ and \ take a backslash; the value's own
        // escaping then doubles every backslash.
        {"/opt/a\"b/zelvaret", "\"/opt/a\\\\\"b/zelvaret\""},
        {"/opt/$HOME/zelvaret", "\"/opt/\\\\$HOME/zelvaret\""},
        {"/opt/a\\b/zelvaret", "\"/opt/a\\\\\\\\b/zelvaret\""},
        {"/opt/it's/zelvaret", "\"/opt/it's/zelvaret\""},
        // A per cent sign would start a field code.
        {"/opt/100%/zelvaret", "/opt/100%%/zelvaret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(desktopExecValue(c.program), c.exec);
    }
}

class AutostartOptionTest : public ::testing::Test {
  protected:
    AutostartOptionTest() { places_.configHome = config_.dir(); }

    // Returns the exit code: 0 when the choice was carried out, 1 when it failed, 2 when the
    // choice is unknown. An empty choice reports the current state.
    int run(std::string_view choice, const std::string& program = "/opt/z/zelvaret") {
        out_.str("");
        err_.str("");
        return runAutostartOption(choice, places_, program, out_, err_);
    }
    std::string entryPath() const {
        return config_.path(std::string("autostart/") + ZELVARET_APP_ID + ".desktop");
    }

    TempDir config_;
    StartupPlaces places_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(AutostartOptionTest, OnWritesTheEntryForThisProgramAndOffRemovesIt) {
    EXPECT_EQ(run("on", "/opt/my apps/zelvaret"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Autostart is on: " + entryPath() +
                              " starts /opt/my apps/zelvaret when you log in to the desktop.\n");
    const std::string entry = TempDir::readFile(entryPath());
    EXPECT_EQ(entry, autostartEntry("/opt/my apps/zelvaret"));
    // The line breaks on both sides pin Exec to a whole line of its own.
    EXPECT_NE(entry.find("\nExec=\"/opt/my apps/zelvaret\"\n"), std::string::npos) << entry;
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;

    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(out_.str(),
              "Autostart is on: " + entryPath() + " starts \"/opt/my apps/zelvaret\".\n");

    EXPECT_EQ(run("off"), 0);
    EXPECT_EQ(out_.str(), "Autostart is off: removed " + entryPath() + ".\n");
    struct stat info {};
    EXPECT_NE(::stat(entryPath().c_str(), &info), 0);

    // Switching off twice is no error: the code stays 0 and just the message tells the two cases
    // apart.
    EXPECT_EQ(run("off"), 0) << "off when already off";
    EXPECT_EQ(out_.str(), "Autostart is off: there was no " + entryPath() + ".\n");
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(out_.str(), "Autostart is off: there is no " + entryPath() + ".\n");
}

TEST_F(AutostartOptionTest, OnReplacesAnEntryThatStartsAnotherCopy) {
    ASSERT_EQ(run("on", "/old/zelvaret"), 0);
    ASSERT_EQ(run("on", "/new/zelvaret"), 0);
    EXPECT_EQ(TempDir::readFile(entryPath()), autostartEntry("/new/zelvaret"));
}

TEST_F(AutostartOptionTest, AnEntrySwitchedOffByTheDesktopCountsAsOff) {
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        SCOPED_TRACE(line);
        // Writing the entry again brings back the enabled line that the previous round replaced;
        // without it the search below would fail in the second round.
        ASSERT_EQ(run("on"), 0);
        // The desktop's settings change the line in place.
        std::string entry = TempDir::readFile(entryPath());
        const std::string enabled = "X-GNOME-Autostart-enabled=true\n";
        ASSERT_NE(entry.find(enabled), std::string::npos);
        entry.replace(entry.find(enabled), enabled.size(), std::string(line) + "\n");
        config_.write(std::string("autostart/") + ZELVARET_APP_ID + ".desktop", entry);
        EXPECT_EQ(run(""), 0);
        EXPECT_TRUE(out_.str().starts_with("Autostart is off: " + entryPath() +
                                           " is there but switched off"))
            << out_.str();
    }
}

TEST_F(AutostartOptionTest, RefusesUnknownChoicesAndReportsFailures) {
    EXPECT_EQ(run("yes"), 2);
    EXPECT_EQ(err_.str(), "zelvaret: --autostart takes on or off, not yes\n");

    // A plain file of that name blocks the directory the entry needs, so the write fails even for
    // a user whom permissions would not stop.
    config_.write("autostart", "a file where the directory should be");
    EXPECT_EQ(run("on"), 1);
    EXPECT_TRUE(err_.str().starts_with("zelvaret: cannot write " + entryPath())) << err_.str();
    EXPECT_EQ(out_.str(), "");

    EXPECT_EQ(run("on", "/opt/line\nbreak/zelvaret"), 1);

    // Default places leave configHome unset. run() would pass the fixture's filled places_, hence
    // the direct call with streams of its own.
    StartupPlaces nowhere;
    std::ostringstream out, err;
    EXPECT_EQ(runAutostartOption("on", nowhere, "/opt/z/zelvaret", out, err), 1);
    EXPECT_TRUE(err.str().starts_with("zelvaret: cannot find the configuration directory"))
        << err.str();
}

}  // namespace
}  // namespace zelvaret
