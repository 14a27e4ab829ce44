/*
 * Checks how readStartupPlaces() collects the places the program starts from. It gets the
 * executable's directory, or the error met in finding it, and a lookup function in place of the
 * real environment, so no test changes the process's variables. The settings file and the password
 * database are real: the first is looked for in a temporary directory, the second is asked for the
 * current user.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "app/StartupEnvironment.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::TempDir;

// An environment of the given variables only.
EnvironmentLookup environmentOf(const std::map<std::string, std::string>& variables) {
    // The map is captured by value, so callers may pass a temporary and the returned pointers last
    // as long as the lambda's copy. A missing name gives null, as getenv does, which keeps it
    // apart from an empty value.
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(ReadStartupPlaces, TakesTheVariablesAsTheyAre) {
    const StartupPlaces places =
        readStartupPlaces(std::string("/opt/z"), environmentOf({{"ZELVARET_HOME", "/srv/z"},
                                                                {"XDG_CONFIG_HOME", "/c"},
                                                                {"XDG_DATA_HOME", "/d"},
                                                                {"HOME", "/home/u"}}));
    EXPECT_EQ(places.executableDir.value(), "/opt/z");
    EXPECT_EQ(places.homeOverride, "/srv/z");
    EXPECT_EQ(places.configHome, "/c");
    EXPECT_EQ(places.dataHome, "/d");
    EXPECT_EQ(places.userHome, "/home/u");
}

TEST(ReadStartupPlaces, APortableCopyHasItsSettingsFileBesideTheProgram) {
    struct Case {
        const char* name;
        bool makeFile;
        bool makeDirectory;
        bool portable;
    };
    const Case cases[] = {
        {"a settings file", true, false, true},
        {"nothing beside the program", false, false, false},
        {"a directory of that name is no settings file", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir exeDir;
        if (c.makeFile) exeDir.write("zelvaret.ini", "[zelvaret]\r\n");
        // The name exists but is no regular file, so a mere test for existence would wrongly
        // report a portable copy.
        if (c.makeDirectory) ::mkdir(exeDir.path("zelvaret.ini").c_str(), 0700);
        // Cuts the trailing separator, since the executable's directory is passed without one, as
        // in "/opt/z".
        const std::string dir = exeDir.dir().substr(0, exeDir.dir().size() - 1);
        EXPECT_EQ(readStartupPlaces(dir, environmentOf({})).settingsBesideExecutable, c.portable);
    }
    // With the directory unknown there is nowhere to look; the answer is false and not a failure.
    EXPECT_FALSE(readStartupPlaces(Error{2, "gone"}, environmentOf({})).settingsBesideExecutable);
}

TEST(ReadStartupPlaces, WithoutHomeThePasswordDatabaseGivesTheHomeDirectory) {
    // The expected value comes from the running user's own entry, so the test holds for whoever
    // runs it.
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const char* const homes[] = {"", nullptr};  // empty, and not set
    for (const char* home : homes) {
        std::map<std::string, std::string> variables;
        // For null the key stays out of the map, so the lookup itself returns null.
        if (home) variables["HOME"] = home;
        EXPECT_EQ(readStartupPlaces(std::string("/b"), environmentOf(variables)).userHome,
                  entry->pw_dir);
    }
}

}  // namespace
}  // namespace zelvaret
