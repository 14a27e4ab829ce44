/*
 * Checks the order in which findManual looks for the manual, by adding copies from the least
 * preferred place to the most preferred one and asking again after each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ManualLocation.h"
#include "support/TempDir.h"

namespace zelvaret {
namespace {

namespace fs = std::filesystem;

TEST(ManualLocation, PrefersTheManualBesideTheProgramThenTheInstalledOne) {
    testing::TempDir dir;
    const fs::path bin = fs::path(dir.dir()) / "bin";
    const fs::path installed = fs::path(dir.dir()) / "share/doc/zelvaret";
    fs::create_directories(bin);
    fs::create_directories(installed);

    // Neither: the source tree's copy, when there is one, else nothing.
    const std::string fallback = findManual(bin.string());
    EXPECT_TRUE(fallback.empty() || fallback.ends_with("/docs/manual.html")) << fallback;

    std::ofstream(installed / "manual.html") << "<html></html>";
    // Both sides are made canonical, so a result spelled with a detour such as "bin/.." still
    // compares equal.
    EXPECT_EQ(fs::canonical(findManual(bin.string())), fs::canonical(installed / "manual.html"));

    std::ofstream(bin / "manual.html") << "<html></html>";
    EXPECT_EQ(findManual(bin.string()), (bin / "manual.html").string());
}

}  // namespace
}  // namespace zelvaret
