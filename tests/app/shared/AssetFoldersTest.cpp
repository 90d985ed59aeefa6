/*
 * Checks which assets folder rootBeside picks for a program's folder, by building each layout in a
 * temporary folder and comparing paths.
 */
#include "app/shared/AssetFolders.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct RootCase {
    const char* name;
    bool besideExists;
    bool installedExists;
    const char* expected; // relative to the prefix
};

// gtest finds this through argument-dependent lookup, so it must stay in RootCase's namespace.
void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetFoldersRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(AssetFoldersRootTest, FindsTheBuildTreeOrTheInstalledCopy) {
    const RootCase& c = GetParam();
    testsupport::TempFolder prefix;
    const fs::path bin = prefix.path() / "bin";
    fs::create_directories(bin);
    if (c.besideExists) {
        fs::create_directories(bin / "assets");
    }
    if (c.installedExists) {
        fs::create_directories(prefix.path() / "share/tavelorn/assets");
    }
    // Only the expected path is normalized, so the result must already be free of ".." parts:
    // bin/../share/tavelorn/assets would not compare equal.
    EXPECT_EQ(fs::path(tavelorn::AssetFolders::rootBeside(bin)),
              (prefix.path() / c.expected).lexically_normal());
}

// With neither folder present the answer is still bin/assets, so a returned path doesn't prove
// that the folder exists.
INSTANTIATE_TEST_SUITE_P(Layouts, AssetFoldersRootTest,
                         ::testing::Values(RootCase{"BuildTree", true, false, "bin/assets"},
                                           RootCase{"BuildTreeWins", true, true, "bin/assets"},
                                           RootCase{"Installed", false, true,
                                                    "share/tavelorn/assets"},
                                           RootCase{"Neither", false, false, "bin/assets"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
