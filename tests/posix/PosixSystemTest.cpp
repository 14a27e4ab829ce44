/*
 * Exercises PosixSystem with real processes: program starts, settings panels, documents, and
 * memory and disk readings. An observer set in the fixture records each launch it is told of and
 * ties a killer to its pid, so tests can compare what was reported with what was started. Scripts
 * placed first on PATH stand in for the desktop's tools and log their arguments, while
 * XDG_CURRENT_DESKTOP decides which tool is looked for. Starts return before the program ends, so
 * tests wait for the exit code before they read a log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "PosixTestSupport.h"
#include "platform/posix/DocumentOpener.h"
#include "platform/posix/PosixSystem.h"

namespace zelvaret {
namespace {

using testing::eventually;
using testing::GroupKiller;
using testing::readFile;
using testing::ScopedEnv;
using testing::TempDir;
using testing::writeScript;

class PosixSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(dir.path("bin").c_str(), 0755);
        // The killer is made as soon as a launch is reported, so a test that stops at a failed
        // assertion still leaves no process running. Its OurChild scope makes it do nothing for a
        // pid already reaped.
        system.setLaunchObserver([this](const LaunchedProgram& program) {
            launched.push_back(program);
            killers.push_back(std::make_unique<GroupKiller>(static_cast<pid_t>(program.pid),
                                                            GroupKiller::Scope::OurChild));
        });
    }

    // A settings tool stand-in that logs its arguments.
    void fakeTool(const std::string& name) {
        // The log is appended to, so it keeps the runs of all tools in order. $0 is the path the
        // tool was started by, and a run without arguments still leaves a blank after it.
        writeScript(dir.path("bin/" + name), "echo \"$0 $*\" >> \"" + dir.path("tools.log") + "\"");
    }

    TempDir dir;
    ScopedEnv path{"PATH", dir.path("bin") + ":/usr/bin:/bin"};
    // Declared before system, so the vector the observer writes to outlives the object that calls
    // it.
    std::vector<LaunchedProgram> launched;
    PosixSystem system;
    // Declared last and so destroyed first: leftover programs are killed before system goes.
    std::vector<std::unique_ptr<GroupKiller>> killers;
};

TEST_F(PosixSystemTest, HandsEveryShowCodeToTheWindowSideWithThePid) {
    for (int showCode : {0, 1, 2, 3, 7, 10}) {
        SCOPED_TRACE(showCode);
        // The observer only appends, so without this the checks on launched[0] would see the first
        // round's program.
        launched.clear();
        Result<StartedProcess> started = system.startProgram("/bin/sleep 30", showCode, dir.path());
        ASSERT_TRUE(started.ok()) << started.error().description;
        // The program sleeps for 30 seconds, so a still active code shows that the start did not
        // wait for it.
        EXPECT_EQ(system.processExitCode(started.value().handle), kStillActive);
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0].pid, started.value().pid);
        // Session and process group both equal the pid because the program leads its own. The
        // identity read below confirms the session from the running process.
        EXPECT_EQ(launched[0].session, started.value().pid);
        EXPECT_EQ(launched[0].processGroup, started.value().pid);
        EXPECT_EQ(launched[0].showCode, showCode);

        std::optional<ProcessIdentity> identity = PosixSystem::identityOf(started.value().pid);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->session, started.value().pid);

        EXPECT_TRUE(system.terminateProcess(started.value().handle, 0));
        system.releaseProcess(started.value().handle);
    }
}

TEST_F(PosixSystemTest, AFailedStartTellsNoOneAndReturnsItsNumber) {
    // The program exists, so the missing working directory alone makes the start fail.
    Result<StartedProcess> started = system.startProgram("/bin/true", 1, dir.path("gone"));
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().number, 76);
    EXPECT_TRUE(launched.empty());
}

TEST_F(PosixSystemTest, OpensTheDesktopsSettingsPanel) {
    fakeTool("gnome-control-center");
    fakeTool("systemsettings");
    {
        // The variable is a colon-separated list, and GNOME has to be recognised as its second
        // entry. Both tools are installed, so the name decides, not what is available.
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        Result<StartedProcess> started = system.openSettingsPanel("Desk.cpl", 2);
        ASSERT_TRUE(started.ok()) << started.error().description;
        // The tool writes its log after the start has returned, so reading before it ended could
        // find the file missing.
        ASSERT_TRUE(eventually(
            [&] { return system.processExitCode(started.value().handle) != kStillActive; }));
        system.releaseProcess(started.value().handle);
        EXPECT_EQ(readFile(dir.path("tools.log")),
                  dir.path("bin/gnome-control-center") + " display\n");
        ASSERT_EQ(launched.size(), 1u);
        // The observer sees show code 1, not the 2 passed as the second argument above.
        EXPECT_EQ(launched[0].showCode, 1);
    }
    {
        // KDE named, its tool present.
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
        Result<StartedProcess> started = system.openSettingsPanel("main.cpl", -1);
        ASSERT_TRUE(started.ok());
        ASSERT_TRUE(eventually(
            [&] { return system.processExitCode(started.value().handle) != kStillActive; }));
        system.releaseProcess(started.value().handle);
        // The log still holds the GNOME line from the first block, so this searches instead of
        // comparing the whole text.
        EXPECT_NE(readFile(dir.path("tools.log")).find("systemsettings kcm_mouse\n"),
                  std::string::npos);
    }
}

TEST_F(PosixSystemTest, ASettingsPanelWithoutCounterpartOrToolFailsAsAStartDoes) {
    fakeTool("gnome-control-center");
    struct Case {
        const char* desktop;
        const char* applet;
    };
    // Only the GNOME tool is faked, so XFCE with Desk.cpl also shows that a known desktop does not
    // fall back on another desktop's tool.
    const Case cases[] = {
        {"GNOME", "Tweakui.cpl"},  // no counterpart anywhere
        {"GNOME", "Nosuch.cpl"},   // not an applet at all
        {"XFCE", "Desk.cpl"},      // the desktop's tool is not installed
        {"XFCE", "Timedate.cpl"},  // XFCE has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.applet);
        ScopedEnv desktop("XDG_CURRENT_DESKTOP", c.desktop);
        Result<StartedProcess> started = system.openSettingsPanel(c.applet, -1);
        ASSERT_FALSE(started.ok());
        // The same number as starting a program that does not exist, whichever of the reasons
        // applies.
        EXPECT_EQ(started.error().number, 53);
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(PosixSystemTest, AnUnknownDesktopUsesWhicheverToolIsInstalled) {
    fakeTool("xfce4-display-settings");
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", "openbox");
    Result<StartedProcess> started = system.openSettingsPanel("Desk.cpl", -1);
    ASSERT_TRUE(started.ok());
    ASSERT_TRUE(
        eventually([&] { return system.processExitCode(started.value().handle) != kStillActive; }));
    system.releaseProcess(started.value().handle);
    // The tool gets no arguments, hence the blank before the newline.
    EXPECT_NE(readFile(dir.path("tools.log")).find("xfce4-display-settings \n"), std::string::npos);
}

TEST_F(PosixSystemTest, OpensDocumentsAndTheManualThroughXdgOpen) {
    writeScript(dir.path("bin/xdg-open"), "echo \"$*\" >> \"" + dir.path("opened.log") + "\"");
    testing::writeFile(dir.path("manual.html"), "<p>help</p>");
    EXPECT_EQ(system.openDocument("manual.html", dir.path(), 3), 42);
    // Opening a document is reported to the observer like a program start, with its show code
    // passed on.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].showCode, 3);
    EXPECT_EQ(system.openDocument("missing.html", dir.path(), 1), 2);
    EXPECT_GT(system.openInBrowser(dir.path("manual.html")), 32);
    EXPECT_EQ(system.openInBrowser(dir.path("missing.html")), kDocumentFileNotFound);
    // Exactly two lines: neither missing file got as far as xdg-open.
    EXPECT_EQ(readFile(dir.path("opened.log")),
              dir.path("manual.html") + "\n" + dir.path("manual.html") + "\n");
}

TEST_F(PosixSystemTest, ReportsMemoryAndDiskFigures) {
    // Each figure is its own reading, and other processes allocate and free
    // between them: virtual memory (physical plus swap) is compared with the
    // smaller of two physical readings around it, with room for what the
    // machine's other work moved meanwhile.
    const std::optional<std::uint64_t> physicalBefore = system.freePhysicalMemory();
    const std::optional<std::uint64_t> virtualMemory = system.freeVirtualMemory();
    const std::optional<std::uint64_t> physicalAfter = system.freePhysicalMemory();
    // Tests that each reading exists, not that it is nonzero.
    ASSERT_TRUE(physicalBefore && virtualMemory && physicalAfter);
    constexpr std::uint64_t kMovedMeanwhile = std::uint64_t{256} << 20;
    // The allowance of 268435456 is added on the left because subtracting it from a smaller
    // unsigned figure would wrap around. With readings of 4 GiB before and 3 GiB after, a virtual
    // figure down to 2.75 GiB passes.
    EXPECT_GE(*virtualMemory + kMovedMeanwhile, std::min(*physicalBefore, *physicalAfter));
    EXPECT_TRUE(system.freeDiskSpace(dir.path()));
    // A directory that does not exist gives no figure at all rather than a zero.
    EXPECT_FALSE(system.freeDiskSpace(dir.path("no/such/dir")));
}

}  // namespace
}  // namespace zelvaret
