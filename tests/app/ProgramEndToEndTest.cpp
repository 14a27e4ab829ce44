// Starts the real program offscreen with its own ZELVARET_HOME, lets it load
// its files, ends it the way the desktop does at logout, and checks what it
// wrote back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// POSIX leaves this declaration to the program. start() passes on a filtered copy, the X server
// gets it as it is.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode keeps CR LF, so comparisons are byte for byte. A file that cannot be opened gives an
// empty string, and a missing result shows up as a failed comparison.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream closes on return, so the text is on file before a program is
// started.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A record of 30 fields as data file lines (CR LF after each).
std::string recordLines(std::vector<std::pair<int, std::string>> fields) {
    // Fields not named become empty lines, so a record has 30 lines whatever the caller passes.
    // {{0, "Backup"}, {5, "2"}} gives "Backup", four empty lines, "2" and 24 more empty lines. An
    // index must lie between 0 and 29, as nothing checks it; of two equal indexes the later value
    // stays.
    std::vector<std::string> record(30);
    for (auto& [index, value] : fields) record[static_cast<std::size_t>(index)] = value;
    std::string lines;
    for (const std::string& value : record) lines += value + "\r\n";
    return lines;
}

// Gives each test its own home directory, starts copies of the program with start() and collects
// their exit codes with waitForExit(). started_ ties these together: the position of a run in it
// numbers the files that hold its output, and TearDown goes through it to end what a failed test
// left running.
class ProgramEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runtime directory has to belong to the user alone. Qt complains on standard error
        // about other permissions, and one test expects that stream to be empty.
        runtime_ = home_ / "runtime";
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }
    void TearDown() override {
        for (pid_t pid : started_) {
            // 0 means the child is still running. For one already collected waitpid returns -1, so
            // its number, which the system may have given to another process, is never killed.
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    // Starts the program with the arguments, offscreen, output into files.
    // display: an X display to run on instead of offscreen.
    pid_t start(const std::vector<std::string>& arguments, bool withDisplay = true,
                const std::string& display = "") {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            std::string_view variable = *entry;
            // The session that runs the tests must not leak in. These variables are dropped and
            // not just appended again below, since with two entries of one name a lookup usually
            // finds the first.
            if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
                variable.starts_with("QT_QPA_PLATFORM=") ||
                variable.starts_with("ZELVARET_HOME=") ||
                variable.starts_with("XDG_RUNTIME_DIR=")) {
                continue;
            }
            // With a home directory of the test's own, the XDG variables must go as well, or they
            // would lead the program away from the defaults below that home.
            if (userHome_ &&
                (variable.starts_with("HOME=") || variable.starts_with("XDG_CONFIG_HOME=") ||
                 variable.starts_with("XDG_DATA_HOME="))) {
                continue;
            }
            environment.emplace_back(variable);
        }
        if (userHome_) {
            environment.push_back("HOME=" + userHome_->string());
        } else {
            environment.push_back("ZELVARET_HOME=" + home_.string());
        }
        environment.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
        if (!display.empty()) {
            environment.push_back("DISPLAY=" + display);
            environment.push_back("QT_QPA_PLATFORM=xcb");
        } else if (withDisplay) {
            // Without a display and without withDisplay, neither a display nor a Qt platform is
            // set: the program starts as it would from a bare console.
            environment.push_back("QT_QPA_PLATFORM=offscreen");
        }

        std::vector<std::string> argv = {ZELVARET_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // posix_spawn takes arrays of writable char pointers that end with a null pointer. The
        // pointers lead into the strings of argv and environment, so neither vector may change
        // from here until the spawn.
        std::vector<char*> argvPointers, envPointers;
        for (std::string& a : argv) argvPointers.push_back(a.data());
        argvPointers.push_back(nullptr);
        for (std::string& e : environment) envPointers.push_back(e.data());
        envPointers.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The size is read before this run is added, so the first run writes stdout0 and stderr0.
        // output() takes the same number.
        std::string out = (home_ / ("stdout" + std::to_string(started_.size()))).string();
        std::string err = (home_ / ("stderr" + std::to_string(started_.size()))).string();
        // Files instead of pipes: the child cannot block on a full pipe that nobody reads, and its
        // output is still there after it has ended.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        int spawned = ::posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number and does not report through errno.
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        started_.push_back(pid);
        return pid;
    }

    // Waits until the program has installed its handler for the signal: from
    // then on the signal ends it in order.
    static bool waitForHandler(pid_t pid, int signalNumber) {
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
            // Opened anew in each round, because what is read is a snapshot. If the process has
            // gone, the open fails and the loop runs on to its deadline.
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (!line.starts_with("SigCgt:")) continue;
                // The line holds a hexadecimal mask of the caught signals in which signal n is bit
                // n - 1. SIGTERM is 15 on Linux, so bit 14, or 0x4000, must be set. substr(7)
                // skips "SigCgt:", and stoull itself passes over the white space that follows.
                unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                if (caught & (1ULL << (signalNumber - 1))) return true;
            }
        }
        return false;
    }

    // The exit code, or nullopt when the program did not end normally in time.
    static std::optional<int> waitForExit(pid_t pid) {
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
            int status = 0;
            pid_t ended = ::waitpid(pid, &status, WNOHANG);
            // From here the child is collected and its pid must not be waited for again. Death by
            // a signal gives nullopt just as a timeout does, so a comparison with an exit code
            // fails in both cases.
            if (ended == pid) {
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // run counts the calls of start() in this test from 0; stream is "stdout" or "stderr", the
    // beginning of the file name.
    std::string output(int run, const char* stream) {
        return readFile(home_ / (stream + std::to_string(run)));
    }

    // Writes the whole settings file anew, so extra lines have to be added after this call.
    // CheckFreq=50 is chosen to change: the program writes it back as 100, which shows that the
    // settings were really saved and not just left alone.
    void writeSettings(const std::string& dataFileName) {
        writeFile(home_ / "zelvaret.ini", "[zelvaret]\r\nDataFilePath=" + home_.string() +
                                              "/\r\nDataFileName=" + dataFileName +
                                              "\r\nCheckFreq=50\r\nStopHelp=true\r\n");
    }

    // Must stay before home_, which is initialised from it. The directory is removed with the
    // fixture, after TearDown has ended the children that use it.
    zelvaret::testing::TempDir scratch_;
    fs::path home_ = scratch_.path();
    fs::path runtime_;
    // Set: the program runs without ZELVARET_HOME, with this home directory
    // and the default per-user directories.
    std::optional<fs::path> userHome_;
    // Each run in order of its start. Ended runs stay in the list, because its size numbers the
    // output files.
    std::vector<pid_t> started_;
};

// Two records as a user might have left them: the reader normalises them, so
// the file written back differs from the one read in known places.
const std::string kDataFile =
    recordLines({{0, "Backup"}, {5, "2"}, {9, "on"}, {15, "alarm"}, {16, "Wake up"}}) +
    recordLines({{0, "Café ü"}, {9, "On"}, {15, "Task"}});
// What the reader makes of the two records: "2" becomes "2*-01001", while an empty field 5 becomes
// "9*-01001". "on" and "alarm" are not accepted in lower case and fall back to "Off" and "Event",
// but "On" and "Task" stay. An empty field 25 gets a default, and the accented name comes through
// byte for byte.
const std::string kDataFileWrittenBack =
    recordLines({{0, "Backup"},
                 {5, "2*-01001"},
                 {9, "Off"},
                 {15, "Event"},
                 {16, "Wake up"},
                 {25, "03-30-1967*-01001"}}) +
    recordLines(
        {{0, "Café ü"}, {5, "9*-01001"}, {9, "On"}, {15, "Task"}, {25, "03-30-1967*-01001"}});

TEST_F(ProgramEndToEndTest, TheEndOfTheSessionWritesSettingsAndDataBack) {
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        // Both files are written anew for each signal; otherwise the second round would start from
        // the first one's results and prove nothing.
        writeSettings("My.dat");
        writeFile(home_ / "My.dat", kDataFile);

        pid_t program = start({});
        // Before the handler is in place the signal's default action would end the program at
        // once, with nothing written back.
        ASSERT_TRUE(waitForHandler(program, signalNumber));
        ::kill(program, signalNumber);
        EXPECT_EQ(waitForExit(program), 0)
            << output(static_cast<int>(started_.size()) - 1, "stderr");

        EXPECT_EQ(readFile(home_ / "My.dat"), kDataFileWrittenBack);
        std::string settings = readFile(home_ / "zelvaret.ini");
        EXPECT_NE(settings.find("DataFileName=My.dat\r\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find("CheckFreq=100\r\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find("StopHelp=true\r\n"), std::string::npos) << settings;
        // The line break right after the equals sign means that the message is empty.
        EXPECT_NE(settings.find("ErrorMessage=\r\n"), std::string::npos)
            << "no error: " << settings;
        EXPECT_TRUE(fs::exists(home_ / "Zelvaret.pdf")) << "the password settings are written";
        // Removed so that the second round has to write its own.
        fs::remove(home_ / "Zelvaret.pdf");
    }
}

// The first start of an installed copy: no ZELVARET_HOME, nothing beside the
// program, no files yet. The program makes its directories for the user alone,
// starts with a new data file and writes it, and the settings, at the end.
TEST_F(ProgramEndToEndTest, TheFirstRunMakesThePerUserDirectoriesAndANewDataFile) {
    // start() now leaves out ZELVARET_HOME and points HOME here, so the per-user directories are
    // found from the defaults.
    userHome_ = home_ / "user";
    fs::create_directory(*userHome_);
    pid_t program = start({});
    ASSERT_TRUE(waitForHandler(program, SIGTERM)) << output(0, "stderr");
    ::kill(program, SIGTERM);
    EXPECT_EQ(waitForExit(program), 0) << output(0, "stderr");

    const fs::path config = *userHome_ / ".config" / "zelvaret";
    const fs::path data = *userHome_ / ".local" / "share" / "zelvaret";
    for (const fs::path& dir : {config, data}) {
        SCOPED_TRACE(dir.string());
        // Compares the full set of permission bits: access for the group or for others would fail,
        // and so would a missing right of the owner.
        EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    }
    const std::string settings = readFile(config / "zelvaret.ini");
    EXPECT_NE(settings.find("DataFilePath=" + data.string() + "/\r\n"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("DataFileName=Event.dat\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ErrorMessage=\r\n"), std::string::npos) << settings;
    const std::string blank = readFile(data / "Event.dat");
    // A new data file holds 41 blank records of 30 lines each, 1230 line ends in all.
    EXPECT_EQ(std::count(blank.begin(), blank.end(), '\n'), 41 * 30);
    EXPECT_TRUE(fs::exists(data / "Zelvaret.pdf"));
    EXPECT_TRUE(fs::exists(data / "zelvaret.lock"));
    // The two directories have separate duties: settings in one, the data file in the other.
    EXPECT_FALSE(fs::exists(config / "Event.dat"));
}

// An X server of its own, on a free display number; killed with the object.
class OwnXServer {
  public:
    OwnXServer() {
        // Starting from the pid spreads test processes that run side by side over 300 to 599: pid
        // 1234 begins at 334. The loop goes up from there and stops at the first server that could
        // be started.
        for (int number = 300 + ::getpid() % 300; number < 1000 && pid_ == 0; ++number) {
            // An X server keeps this lock file for its display number, so the number is taken.
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
            display_ = ":" + std::to_string(number);
            std::vector<std::string> argv = {"Xvfb",        display_,    "-screen", "0",
                                             "1024x768x24", "-nolisten", "tcp"};
            std::vector<char*> pointers;
            for (std::string& a : argv) pointers.push_back(a.data());
            pointers.push_back(nullptr);
            // After a failure the pid is unspecified. Back at 0 it lets the loop try the next
            // number, and after the last one it skips the wait below.
            if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, pointers.data(), environ) != 0)
                pid_ = 0;
        }
        // Ready when it answers.
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             pid_ != 0 && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(50ms)) {
            // A started process does not yet take connections. xdpyinfo succeeds only when the
            // server answers; if that never happens, ready_ stays false and the test stops there.
            if (std::system(("xdpyinfo -display " + display_ + " >/dev/null 2>&1").c_str()) == 0) {
                ready_ = true;
                break;
            }
        }
    }
    ~OwnXServer() { kill(); }
    // Two objects with one pid would both kill it, and by the second time the number could belong
    // to another process.
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool ready() const { return ready_; }
    const std::string& display() const { return display_; }
    // True when a visible window of that exact title appears in time.
    bool waitForWindow(const std::string& title) const {
        // The anchors make the title match as a whole. It goes into a pattern inside single quotes
        // of a shell command, so it must contain neither a single quote nor characters special to
        // a regular expression.
        const std::string command = "DISPLAY=" + display_ +
                                    " xdotool search --onlyvisible --name '^" + title +
                                    "$' >/dev/null 2>&1";
        for (auto deadline = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            if (std::system(command.c_str()) == 0) return true;
        }
        return false;
    }
    // The server dies as in a crash: no client is told anything first.
    void kill() {
        // Makes a second call harmless: the test kills the server itself and the destructor calls
        // this again.
        if (pid_ == 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

  private:
    // 0 while no server is running; the constructor's loops and kill() both go by it.
    pid_t pid_ = 0;
    std::string display_;
    bool ready_ = false;
};

TEST_F(ProgramEndToEndTest, ALostXConnectionWritesSettingsAndDataBack) {
    writeSettings("My.dat");
    writeFile(home_ / "My.dat", kDataFile);
    OwnXServer x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    pid_t program = start({}, true, x.display());
    // A visible window shows that the program is connected and past its start; killing the server
    // sooner would test a failed start instead of a lost connection.
    ASSERT_TRUE(x.waitForWindow("Zelvaret")) << output(0, "stderr");
    // Any exit code will do after this, but the program must end by itself: death by a signal or
    // no end within 20 seconds gives nullopt.
    x.kill();
    // Qt ends the program when its connection breaks.
    EXPECT_TRUE(waitForExit(program).has_value()) << output(0, "stderr");

    // The exit code above says little, so these files carry the proof: the normalised records and
    // the changed CheckFreq exist only if the program saved on its way out.
    EXPECT_EQ(readFile(home_ / "My.dat"), kDataFileWrittenBack);
    std::string settings = readFile(home_ / "zelvaret.ini");
    EXPECT_NE(settings.find("CheckFreq=100\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ErrorMessage=\r\n"), std::string::npos) << settings;
    EXPECT_TRUE(fs::exists(home_ / "Zelvaret.pdf")) << "the password settings are written";
}

// A data file that cannot be written at the session's end: the user learns of
// it on standard error, in the log, and from the settings at the next start.
TEST_F(ProgramEndToEndTest, AFailedWriteAtTheSessionsEndIsToldAndKept) {
    writeSettings("My.dat");
    // Added to what writeSettings() has just written, as a second call would replace the whole
    // file.
    writeFile(home_ / "zelvaret.ini", readFile(home_ / "zelvaret.ini") + "KeepLog=-1\r\n");
    // A directory in the data file's place cannot be read, so it is never
    // saved over.
    fs::create_directory(home_ / "My.dat");
    pid_t program = start({});
    // A signal during the start-up ends it after the files have been read.
    ASSERT_TRUE(waitForHandler(program, SIGTERM));
    ::kill(program, SIGTERM);
    // The failed save does not change the exit code, so the messages checked below are the only
    // signs of it.
    EXPECT_EQ(waitForExit(program), 0);

    const std::string err = output(0, "stderr");
    EXPECT_NE(err.find("Not saved: " + (home_ / "My.dat").string()), std::string::npos) << err;
    const std::string settings = readFile(home_ / "zelvaret.ini");
    // The message is stored in quotes, which keep its leading space.
    EXPECT_NE(settings.find("ErrorMessage=\" Error #75 Not saved: "), std::string::npos)
        << settings;
    EXPECT_NE(readFile(home_ / "zelvaret.log").find("Not saved: "), std::string::npos);
    // The directory is still in place: the program did not clear it away to make room for its
    // file.
    EXPECT_TRUE(fs::is_directory(home_ / "My.dat"));
}

TEST_F(ProgramEndToEndTest, TheExitSwitchEndsTheProgramWithoutWritingAnything) {
    // The switch is taken in either case, with a number or without one.
    for (const char* exitSwitch : {"/X1", "/x"}) {
        SCOPED_TRACE(exitSwitch);
        writeSettings("My.dat");
        writeFile(home_ / "My.dat", kDataFile);
        const std::string settingsBefore = readFile(home_ / "zelvaret.ini");

        pid_t program = start({exitSwitch});
        // No signal is sent here; the program has to end by its own switch within the time limit.
        EXPECT_EQ(waitForExit(program), 0);

        // An ordinary end would have changed both files, normalising the records and raising
        // CheckFreq to 100, so equality with the old text shows that neither was saved.
        EXPECT_EQ(readFile(home_ / "My.dat"), kDataFile);
        EXPECT_EQ(readFile(home_ / "zelvaret.ini"), settingsBefore);
        EXPECT_FALSE(fs::exists(home_ / "Zelvaret.pdf"));
    }
}

TEST_F(ProgramEndToEndTest, ADataFileOnTheCommandLineLeavesTheSettingsFileName) {
    writeSettings("My.dat");
    writeFile(home_ / "My.dat", kDataFile);
    // Both data files start out equal, so only the one in use can differ afterwards.
    writeFile(home_ / "Other.dat", kDataFile);

    // A bare name is looked up in the home directory, not in the directory the tests run in.
    pid_t program = start({"Other.dat"});
    ASSERT_TRUE(waitForHandler(program, SIGTERM));
    ::kill(program, SIGTERM);
    EXPECT_EQ(waitForExit(program), 0) << output(0, "stderr");

    EXPECT_EQ(readFile(home_ / "Other.dat"), kDataFileWrittenBack);
    EXPECT_EQ(readFile(home_ / "My.dat"), kDataFile) << "not the file in use";
    std::string settings = readFile(home_ / "zelvaret.ini");
    // The name from the command line holds for that run alone; the next start without arguments
    // opens My.dat again.
    EXPECT_NE(settings.find("DataFileName=My.dat\r\n"), std::string::npos) << settings;
}

TEST_F(ProgramEndToEndTest, ASecondCopyEndsAtOnceAndSilently) {
    writeSettings("My.dat");
    writeFile(home_ / "My.dat", kDataFile);
    pid_t first = start({});
    // Without this wait the two copies would race, and either of them could be the one that stays.
    ASSERT_TRUE(waitForHandler(first, SIGTERM));

    pid_t second = start({});
    EXPECT_EQ(waitForExit(second), 0);
    // Run 1 is the second copy, as the runs count from 0.
    EXPECT_EQ(output(1, "stdout") + output(1, "stderr"), "");
    // 0 means that the child has not ended. It also leaves the child uncollected, so waitForExit()
    // can still fetch its exit code below.
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first copy still runs";

    ::kill(first, SIGTERM);
    EXPECT_EQ(waitForExit(first), 0);
}

TEST_F(ProgramEndToEndTest, TheSchedulePreviewReadsTheFilesOfZelvaretHome) {
    writeSettings("Week.dat");
    writeFile(home_ / "Week.dat", recordLines({{0, "Ten"},
                                               {5, "7*-01001"},
                                               {6, "10"},
                                               {7, "00"},
                                               {22, "00"},
                                               {9, "On"},
                                               {15, "Event"},
                                               {24, "By Day"}}));
    // The record is due at 10:00 each day. The span opens at 09:00 on the 20th and closes at
    // exactly 10:00 on the 21st, so the second line of the result shows that the end time is
    // included.
    pid_t program = start({"--simulate", "2026-12-20 09:00:00", "2026-12-21 10:00:00"},
                          /*withDisplay=*/false);
    EXPECT_EQ(waitForExit(program), 0) << output(0, "stderr");
    EXPECT_EQ(output(0, "stdout"),
              "2026-12-20 10:00:00  #0  Event  Ten\n"
              "2026-12-21 10:00:00  #0  Event  Ten\n");
    EXPECT_FALSE(fs::exists(home_ / "zelvaret.lock")) << "the preview starts nothing";
}

TEST_F(ProgramEndToEndTest, TheDataFileCheckReadsTheFilesOfZelvaretHome) {
    writeSettings("Week.dat");
    // A relative program is looked up from the program's directory, as a run
    // looks it up.
    fs::create_directory(home_ / "bin");
    // A program that really exists in a directory that really exists, so the first record gives
    // the check nothing to report.
    writeFile(home_ / "bin" / "tool", "#!/bin/sh\nexit 0\n");
    fs::permissions(home_ / "bin" / "tool", fs::perms::owner_all);
    // The first record is in order and must not appear in the output. The second has two separate
    // faults, a day code that is never due and a missing directory, and each gets a line of its
    // own. Records count from 0 here, hence "#1" for the second.
    const std::string data = recordLines({{0, "Ten"},
                                          {1, "bin/"},
                                          {2, "tool"},
                                          {5, "7*-01001"},
                                          {6, "10"},
                                          {7, "00"},
                                          {22, "00"},
                                          {9, "On"},
                                          {15, "Event"},
                                          {24, "By Day"}}) +
                             recordLines({{0, "Never"},
                                          {1, "/no/such/dir/"},
                                          {2, "tool"},
                                          {5, "9*-01001"},
                                          {6, "11"},
                                          {7, "00"},
                                          {22, "00"},
                                          {9, "On"},
                                          {15, "Event"},
                                          {24, "By Day"}});
    writeFile(home_ / "Week.dat", data);
    pid_t program = start({"--check"}, /*withDisplay=*/false);
    // 1 says that the check ran and found something; 2 is the code when there is no data file to
    // check.
    EXPECT_EQ(waitForExit(program), 1) << output(0, "stderr");
    EXPECT_EQ(output(0, "stdout"),
              "#1  Event  Never: never due: day code \"Never\"\n"
              "#1  Event  Never: program \"/no/such/dir/tool\" is in a directory that does not "
              "exist\n");
    // The check only reads: even day codes that a normal run would rewrite stay as they were.
    EXPECT_EQ(readFile(home_ / "Week.dat"), data);
    EXPECT_FALSE(fs::exists(home_ / "zelvaret.lock")) << "the check starts nothing";
}

TEST_F(ProgramEndToEndTest, WithoutADisplayItSaysSoAndWritesNothing) {
    writeSettings("My.dat");
    writeFile(home_ / "My.dat", kDataFile);
    const std::string settingsBefore = readFile(home_ / "zelvaret.ini");
    // Unlike the other starts without arguments, this one gets no offscreen platform, so the
    // program has nothing to open its window on.
    pid_t program = start({}, /*withDisplay=*/false);
    EXPECT_EQ(waitForExit(program), 1);
    EXPECT_NE(output(0, "stderr").find("No display"), std::string::npos) << output(0, "stderr");
    EXPECT_EQ(readFile(home_ / "zelvaret.ini"), settingsBefore);
    EXPECT_EQ(readFile(home_ / "My.dat"), kDataFile);
}

TEST_F(ProgramEndToEndTest, OptionsNeedNoDisplay) {
    struct Case {
        const char* option;
        int exitCode;
        const char* stdoutStart;
    };
    // An empty beginning matches any output, so the rows with code 2 check the exit code alone.
    const Case cases[] = {
        {"--help", 0, "Usage: zelvaret"},
        {"--version", 0, "zelvaret "},
        {"--no-such-option", 2, ""},
        {"--simulate", 2, ""},
        {"--check", 2, ""},  // no data file in ZELVARET_HOME
    };
    // Follows the numbering of start(), which names the output files after the runs before it.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        pid_t program = start({c.option}, /*withDisplay=*/false);
        EXPECT_EQ(waitForExit(program), c.exitCode);
        EXPECT_TRUE(output(run, "stdout").starts_with(c.stdoutStart)) << output(run, "stdout");
        ++run;
    }
    EXPECT_FALSE(fs::exists(home_ / "zelvaret.lock")) << "options end before the start-up";
}

}  // namespace

namespace zelvaret {
namespace {

TEST_F(ProgramEndToEndTest, TheRunListRunsItsRecordsBeforeTheTimedExit) {
    // Record 2 is an Alarm, record 1 a Task whose window does not exist:
    // both run at start, in the list's order, and "/X" then ends the
    // program without writing the data file or the settings.
    writeSettings("My.dat");
    writeFile(home_ / "zelvaret.ini", readFile(home_ / "zelvaret.ini") + "KeepLog=-1\r\n");
    // The command line counts records from 1: "/R2,x,1" means "Wake up", then an entry that is no
    // number and is passed over, then "Send keys". The file holds them the other way round, so
    // running in file order would fail. Both are "Off", which does not keep the list from running
    // them.
    const std::string data =
        recordLines({{0, "Send keys"},
                     {9, "Off"},
                     {15, "Task"},
                     {26, "SendKey"},
                     {28, "No such window"},
                     {4, "abc"},
                     {13, "0"}}) +
        recordLines({{0, "Wake up"}, {9, "Off"}, {15, "Alarm"}, {16, "Time to get up"}});
    writeFile(home_ / "My.dat", data);
    // Taken after KeepLog was added, so the comparison at the end is with the file the program
    // really read.
    const std::string settingsBefore = readFile(home_ / "zelvaret.ini");

    pid_t program = start({"/R2,x,1", "/X1"});
    EXPECT_EQ(waitForExit(program), 0) << output(0, "stderr");

    const std::string log = readFile(home_ / "zelvaret.log");
    // Positions in the log stand for the order of running: the earlier entry has the smaller
    // offset. Both must be found first, because npos is the largest value and would make the
    // comparison meaningless.
    const std::size_t alarm = log.find("Running Alarm : Wake up\r\n");
    const std::size_t task = log.find("(Send keys)\r\n");
    EXPECT_NE(alarm, std::string::npos) << log;
    EXPECT_NE(task, std::string::npos) << log;
    EXPECT_LT(alarm, task) << "the list's order: record 2, then record 1";
    EXPECT_EQ(readFile(home_ / "My.dat"), data);
    EXPECT_EQ(readFile(home_ / "zelvaret.ini"), settingsBefore);
    // Without an X display the program says so and goes on.
    EXPECT_NE(output(0, "stderr").find("The X display cannot be used for window automation"),
              std::string::npos)
        << output(0, "stderr");
}

}  // namespace
}  // namespace zelvaret
