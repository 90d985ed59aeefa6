// A second run of the generator, with another thread count, writes the same bytes as the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk; a file that cannot be opened reads as empty.
std::vector<char> bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetGenerator, TwoRunsGiveIdenticalBytes) {
    const testsupport::TempFolder folder;
    const fs::path& out = folder.path();
    // Each path is quoted so that spaces in it survive the shell.
    const std::string command = std::string("\"") + TAVELORN_ASSETGEN + "\" --out \"" +
                                out.string() + "\" --font \"" + TAVELORN_ASSET_FONT +
                                "\" --font-licence \"" + TAVELORN_ASSET_FONT_LICENCE +
                                "\" --sizes \"" + TAVELORN_ASSET_SIZES + "\" --espeak \"" +
                                TAVELORN_ESPEAK_PROGRAM + "\" --threads 2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t compared = 0;
    // Walks the new run's files, so a file that exists only in the build's folder is not compared.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), out);
        const fs::path built = fs::path(TAVELORN_ASSET_DIR) / relative;
        ASSERT_TRUE(fs::exists(built)) << relative;
        // Compared inside EXPECT_TRUE so that a mismatch prints the name and not the bytes of both
        // files.
        EXPECT_TRUE(bytes(entry.path()) == bytes(built)) << relative << " differs between runs";
        ++compared;
    }
    // Without this, a run that wrote nothing would pass with no comparison made.
    EXPECT_GT(compared, 90u);
}

} // namespace
