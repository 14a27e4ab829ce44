/*
 * Checks which directories the program uses for its data and its settings, and how missing ones
 * are made. The executable's directory, the environment's values and the portable flag go in as
 * one plain StartupPlaces, so no test has to change the real environment. The tests that resolve
 * places need only that value and the current directory, while those on makePrivateDirectories
 * work on real files below a temporary root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/FilePlaces.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

using testing::TempDir;

// Read at run time, since the expected result for a relative override depends on where the tests
// are started.
std::string workingDir() {
    return std::filesystem::current_path().string();
}

// An empty string stands for a variable that is not set. executableDir can hold an Error instead
// of a directory; a case that needs one stores it afterwards.
StartupPlaces placesOf(std::string exeDir, std::string homeOverride, bool portable,
                       std::string configHome, std::string dataHome, std::string userHome) {
    StartupPlaces places;
    places.executableDir = std::move(exeDir);
    places.homeOverride = std::move(homeOverride);
    places.settingsBesideExecutable = portable;
    places.configHome = std::move(configHome);
    places.dataHome = std::move(dataHome);
    places.userHome = std::move(userHome);
    return places;
}

TEST(ResolveFilePlaces, TheOverrideThenAPortableCopyThenThePerUserDirectories) {
    struct Case {
        const char* name;
        StartupPlaces places;
        std::string appDir;
        std::string settingsDir;
        bool perUser;
    };
    // The expected directories end with a slash whether or not the input did, and only the
    // per-user places get zelvaret/ appended: /srv/z becomes /srv/z/, but /data becomes
    // /data/zelvaret/.
    const Case cases[] = {
        {"ZELVARET_HOME holds every file",
         placesOf("/opt/z", "/srv/z", false, "/c", "/d", "/home/u"), "/srv/z/", "/srv/z/", false},
        {"ZELVARET_HOME wins over a portable copy",
         placesOf("/opt/z", "/srv/z/", true, "", "", "/home/u"), "/srv/z/", "/srv/z/", false},
        {"a relative ZELVARET_HOME is taken from here",
         placesOf("/opt/z", "rel", false, "", "", ""), workingDir() + "/rel/",
         workingDir() + "/rel/", false},
        {"a portable copy keeps every file beside the program",
         placesOf("/opt/z", "", true, "/c", "/d", "/home/u"), "/opt/z/", "/opt/z/", false},
        {"the per-user defaults", placesOf("/usr/bin", "", false, "", "", "/home/u"),
         "/home/u/.local/share/zelvaret/", "/home/u/.config/zelvaret/", true},
        {"the XDG variables", placesOf("/usr/bin", "", false, "/cfg/", "/data", "/home/u"),
         "/data/zelvaret/", "/cfg/zelvaret/", true},
        {"relative XDG variables are ignored",
         placesOf("/usr/bin", "", false, "cfg", "./data", "/home/u/"),
         "/home/u/.local/share/zelvaret/", "/home/u/.config/zelvaret/", true},
        {"XDG variables need no home", placesOf("/usr/bin", "", false, "/c", "/d", ""),
         "/d/zelvaret/", "/c/zelvaret/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<FilePlaces> places = resolveFilePlaces(c.places);
        // Ends the test here on failure, as value() below needs a result that holds one.
        ASSERT_TRUE(places) << places.error().description;
        EXPECT_EQ(places.value().appDir, c.appDir);
        EXPECT_EQ(places.value().settingsDir, c.settingsDir);
        EXPECT_EQ(places.value().perUser, c.perUser);
    }
}

TEST(ResolveFilePlaces, WithoutAnyPlaceItSaysWhichVariableIsMissing) {
    struct Case {
        StartupPlaces places;
        std::string missing;
    };
    const Case cases[] = {
        {placesOf("/usr/bin", "", false, "", "/d", ""), "$XDG_CONFIG_HOME"},
        {placesOf("/usr/bin", "", false, "/c", "", ""), "$XDG_DATA_HOME"},
        // A portable copy whose directory is unknown cannot be one.
        {[] {
             StartupPlaces p = placesOf("", "", true, "/c", "", "");
             // With the executable's directory unknown the portable flag is passed over and the
             // per-user rules apply. /c serves the settings, so the data directory is the one left
             // without a place.
             p.executableDir = Error{2, "gone"};
             return p;
         }(),
         "$XDG_DATA_HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Result<FilePlaces> places = resolveFilePlaces(c.places);
        ASSERT_FALSE(places);
        EXPECT_EQ(places.error().number, 76);
        EXPECT_NE(places.error().description.find(c.missing), std::string::npos)
            << places.error().description;
    }
}

TEST(ConfigHome, FollowsXdgConfigHomeOrTheHomeDirectory) {
    // Neither the override nor the portable flag matters here, and the result is the directory
    // itself, without zelvaret/ at its end.
    EXPECT_EQ(configHome(placesOf("/b", "/ignored", true, "/cfg", "", "/home/u")).value(), "/cfg/");
    EXPECT_EQ(configHome(placesOf("/b", "", false, "", "", "/home/u")).value(), "/home/u/.config/");
    EXPECT_FALSE(configHome(placesOf("/b", "", false, "rel", "", "")));
}

unsigned permissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Drops the file type bits, so the result can be compared with a plain mode such as 0700.
    return info.st_mode & 07777;
}

TEST(MakePrivateDirectories, MakesTheMissingOnesForTheUserAloneAndLeavesTheOthers) {
    TempDir root;
    ::mkdir(root.path("kept").c_str(), 0755);
    ASSERT_TRUE(makePrivateDirectories(root.path("kept/a/b/")));
    EXPECT_EQ(permissionsOf(root.path("kept")), 0755u) << "an existing directory is left alone";
    EXPECT_EQ(permissionsOf(root.path("kept/a")), 0700u);
    EXPECT_EQ(permissionsOf(root.path("kept/a/b")), 0700u);
    EXPECT_TRUE(makePrivateDirectories(root.path("kept/a/b"))) << "once more: nothing to do";
}

TEST(MakePrivateDirectories, AFileInTheWayIsAnError) {
    TempDir root;
    root.write("file", "x");
    // The file stands once as the last directory asked for and once as a parent; its path must
    // appear in both messages.
    for (const std::string& dir : {root.path("file"), root.path("file/sub/")}) {
        SCOPED_TRACE(dir);
        Status made = makePrivateDirectories(dir);
        ASSERT_FALSE(made);
        EXPECT_NE(made.error().description.find(root.path("file")), std::string::npos)
            << made.error().description;
    }
}

}  // namespace
}  // namespace zelvaret
