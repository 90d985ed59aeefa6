/*
 * Checks that loading the game's mission table asynchronously gives the same counts as loading it
 * in the constructor.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/storage/FileUtils.h"
#include "progression/MissionLoader.h"

namespace tavelorn::missions {
namespace {

TEST(MissionLoaderThreadTest, LoadsTheGameTableThroughTheSearchPathsOnAnotherThread) {
    engine::FileUtils::getInstance().addSearchPath(TAVELORN_ASSETS_DIR);
    MissionLoader synchronous;
    ASSERT_GE(synchronous.getMissions().size(), 45u);

    // Starts empty, so the counts below can only come from the asynchronous load, which get()
    // waits for.
    MissionLoader loader("{\"missions\":[]}", "empty");
    loader.loadMissionsAsync().get();
    EXPECT_EQ(loader.getMissions().size(), synchronous.getMissions().size());
    EXPECT_EQ(loader.getMissions(2).size(), synchronous.getMissions(2).size());
}

} // namespace
} // namespace tavelorn::missions
