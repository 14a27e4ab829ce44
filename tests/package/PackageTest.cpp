// Builds the Debian package with CPack into a scratch directory, unpacks it
// with dpkg-deb into a scratch root, and checks what an installation gets:
// the program runs from there, the desktop files are in their places and
// valid, and the package names what it needs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ManualLocation.h"

namespace {

namespace fs = std::filesystem;

// status holds what pclose returns, which is a wait status and not a plain exit code: an exit with
// 1 appears as 256. Compare it with 0 only. It stays -1 when the shell could not be started.
struct CommandResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs a shell command line; every path in it is single-quoted by the caller.
CommandResult runCommand(const std::string& line) {
    CommandResult result;
    FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    // The pipe is read to its end before pclose, because a command still writing to a closed pipe
    // would be killed by a signal and its status would be wrong. The count is passed on since the
    // buffer has no terminator.
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), count);
    }
    result.status = ::pclose(pipe);
    return result;
}

// Between single quotes the shell takes spaces and dollar signs literally. The path must not
// contain a single quote itself.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A file that cannot be opened gives an empty string and no error, so a search in the result then
// fails and the test reports it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The width and height in a PNG file's header.
std::pair<unsigned, unsigned> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then two numbers of 4 bytes. Anything shorter or without "PNG" at byte 1, a missing file
    // included, gives 0 by 0, which matches no icon size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto number = [&](std::size_t at) {
        // PNG stores numbers with the high byte first, so the bytes 0, 0, 1, 0 give 256. The cast
        // to unsigned char keeps bytes above 127 from being extended with sign bits.
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {number(16), number(20)};
}

// Building the package is slow, so it is done once for the whole suite, and the tests share the
// result through static members. They read the unpacked tree under scratch_, and a test that
// creates files puts them there too, in a place of its own. The whole tree goes when the suite
// ends.
class PackageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "zelvaret-package-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern must be a writable string,
        // and scratch_ takes its value only after that.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        const CommandResult built =
            runCommand(std::string("'") + ZELVARET_CPACK + "' --config '" + ZELVARET_CPACK_CONFIG +
                       "' -G DEB -B " + quoted(scratch_ / "out"));
        ASSERT_EQ(built.status, 0) << built.output;
        // The package is found by its extension because its name depends on version and
        // architecture, which a test of its own checks.
        for (const auto& entry : fs::directory_iterator(scratch_ / "out")) {
            if (entry.path().extension() == ".deb") package_ = entry.path();
        }
        ASSERT_FALSE(package_.empty()) << built.output;
        // dpkg-deb -x only unpacks the files: nothing is registered with the system, no package
        // scripts run, and no root rights are needed.
        const CommandResult unpacked =
            runCommand("dpkg-deb -x " + quoted(package_) + " " + quoted(scratch_ / "root"));
        ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    }
    static void TearDownTestSuite() { fs::remove_all(scratch_); }

    void SetUp() override {
        // An empty package_ means that the setup stopped before it found a package. Skipping
        // leaves that first failure as the one to read.
        if (package_.empty()) GTEST_SKIP() << "the package was not built (see the first failure)";
    }

    // The path must be relative: joining an absolute path would discard the scratch root and point
    // into the real system.
    static fs::path installed(const std::string& path) { return scratch_ / "root" / "usr" / path; }
    static std::string appId() { return ZELVARET_APP_ID; }

    static fs::path scratch_;
    static fs::path package_;
};

fs::path PackageTest::scratch_;
fs::path PackageTest::package_;

TEST_F(PackageTest, TheInstalledProgramRunsFromTheScratchRoot) {
    const CommandResult version = runCommand(quoted(installed("bin/zelvaret")) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    // Output and error text are captured together and compared as a whole, so even a warning on
    // standard error fails this check.
    EXPECT_EQ(version.output, std::string("zelvaret ") + ZELVARET_VERSION + "\n");
    const std::string manual = zelvaret::findManual(installed("bin").string());
    // The manual is looked up relative to the bin directory. weakly_canonical removes any ".."
    // steps, so that the two paths can be compared.
    EXPECT_EQ(fs::weakly_canonical(manual), installed("share/doc/zelvaret/manual.html"))
        << "the installed program finds its manual: " << manual;
}

TEST_F(PackageTest, ThePackageIsNamedAfterItsVersionAndArchitecture) {
    const CommandResult arch = runCommand("dpkg --print-architecture");
    ASSERT_EQ(arch.status, 0);
    // The output ends with a newline, which must go before the value becomes part of a name:
    // "amd64\n" becomes "amd64".
    const std::string architecture = arch.output.substr(0, arch.output.find('\n'));
    EXPECT_EQ(package_.filename().string(),
              std::string("zelvaret_") + ZELVARET_VERSION + "_" + architecture + ".deb");
}

TEST_F(PackageTest, EveryFileIsInItsPlace) {
    const std::string files[] = {
        "bin/zelvaret",
        "share/applications/" + appId() + ".desktop",
        "share/metainfo/" + appId() + ".metainfo.xml",
        "share/man/man1/zelvaret.1.gz",
        "share/icons/hicolor/scalable/apps/" + appId() + ".svg",
        "share/doc/zelvaret/manual.html",
        "share/doc/zelvaret/FILE_FORMATS.md",
        "share/doc/zelvaret/screenshots/main-window.png",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(installed(file)));
    }
    // The directory name is built from the size, such as "22x22", and the picture inside must
    // really have that size. Finding a file there is not enough.
    for (unsigned size : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(installed("share/icons/hicolor/" + dir + "/apps/" + appId() + ".png")),
                  std::make_pair(size, size));
    }
}

TEST_F(PackageTest, TheDesktopEntryMetadataAndManualPageAreValid) {
    struct Check {
        const char* what;
        std::string command;
    };
    // Each command must exit with 0. For the manual page groff runs twice: first for its exit
    // status, then inside test -z, which demands that it printed nothing, since a warning alone
    // need not change the status.
    const Check checks[] = {
        {"desktop entry", "desktop-file-validate " +
                              quoted(installed("share/applications/" + appId() + ".desktop"))},
        {"AppStream metadata",
         "appstreamcli validate --pedantic --no-net --explain " +
             quoted(installed("share/metainfo/" + appId() + ".metainfo.xml"))},
        // groff prints every warning; a clean page prints nothing.
        {"manual page", "zcat " + quoted(installed("share/man/man1/zelvaret.1.gz")) +
                            " | groff -man -ww -z && test -z \"$(zcat " +
                            quoted(installed("share/man/man1/zelvaret.1.gz")) +
                            " | groff -man -ww -z 2>&1)\""},
    };
    for (const Check& check : checks) {
        SCOPED_TRACE(check.what);
        const CommandResult result = runCommand(check.command);
        EXPECT_EQ(result.status, 0) << result.output;
    }
    const std::string entry = readFile(installed("share/applications/" + appId() + ".desktop"));
    // The line breaks on both sides make the match cover a whole line, so a longer value or
    // another key ending in the same letters does not count.
    EXPECT_NE(entry.find("\nCategories=Utility;Clock;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + appId() + "\n"), std::string::npos) << entry;
    const std::string metainfo = readFile(installed("share/metainfo/" + appId() + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("docs/screenshots/main-window.png</image>"), std::string::npos);
    // The metadata must list the version being packaged, so raising the version requires a new
    // release entry as well.
    EXPECT_NE(metainfo.find(std::string("<release version=\"") + ZELVARET_VERSION + "\""),
              std::string::npos);
}

TEST_F(PackageTest, ThePackageNamesItsLibrariesAndRecommendsWhatItCalls) {
    const CommandResult depends = runCommand("dpkg-deb -f " + quoted(package_) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    // The names are searched as parts of the field, so version conditions and longer package names
    // that begin alike are accepted. The Recommends field below is compared exactly, order and
    // closing newline included.
    for (const char* library :
         {"libc6", "libqt6widgets6", "libx11-6", "libxtst6", "libcanberra0"}) {
        SCOPED_TRACE(library);
        EXPECT_NE(depends.output.find(library), std::string::npos) << depends.output;
    }
    const CommandResult recommends = runCommand("dpkg-deb -f " + quoted(package_) + " Recommends");
    EXPECT_EQ(recommends.output,
              "xdg-utils, libcanberra-pulse, pulseaudio | pipewire-pulse, dbus, systemd\n");
}

TEST_F(PackageTest, TheInstalledProgramStartsItselfWithTheSession) {
    const fs::path config = scratch_ / "config";
    // The variable is set for this one command only, so the entry is written below the scratch
    // directory and the autostart settings of the person running the tests stay untouched.
    const CommandResult on = runCommand("XDG_CONFIG_HOME=" + quoted(config) + " " +
                                        quoted(installed("bin/zelvaret")) + " --autostart on");
    ASSERT_EQ(on.status, 0) << on.output;
    const fs::path entry = config / "autostart" / (appId() + ".desktop");
    // The entry must start the very program that wrote it, by its full path in the scratch root.
    EXPECT_NE(readFile(entry).find("\nExec=" + installed("bin/zelvaret").string() + "\n"),
              std::string::npos)
        << readFile(entry);
    const CommandResult valid = runCommand("desktop-file-validate " + quoted(entry));
    EXPECT_EQ(valid.status, 0) << valid.output;

    const CommandResult off = runCommand("XDG_CONFIG_HOME=" + quoted(config) + " " +
                                         quoted(installed("bin/zelvaret")) + " --autostart off");
    EXPECT_EQ(off.status, 0) << off.output;
    // Switching off removes the entry altogether, and does not merely mark it as disabled.
    EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
