/*
 * Checks which design resolution is chosen for several screen shapes, and that going to the
 * background writes the key-value store to disk. The second test works on shared instances, so it
 * redirects their folder first and closes the store at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "support/TempFolder.h"

TEST(AppDelegateTest, NarrowScreensGetTheTallDesign) {
    struct Case {
        float width, height, designWidth, designHeight;
    };
    // 1024 / 768 is about 1.33 and gets the tall design, while 1440 / 960 is exactly 1.5 and gets
    // the wide one, which fixes the side the limit belongs to.
    const Case cases[] = {
        {1024, 768, 1200, 900},  // 4:3
        {1920, 1080, 1280, 720}, // 16:9
        {1440, 960, 1280, 720},  // exactly 3:2
        {1200, 900, 1200, 900},  {2560, 1080, 1280, 720},
    };
    for (const auto& c : cases) {
        float w = 0;
        float h = 0;
        tavelorn::AppDelegate::chooseDesignResolution(c.width, c.height, w, h);
        EXPECT_EQ(w, c.designWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.designHeight) << c.width << "x" << c.height;
    }
}

// The background is where a phone kills a game, and the platforms call it on the way out too.
TEST(AppDelegateTest, GoingToTheBackgroundPutsWhatWasSetOnDisk) {
    testsupport::TempFolder folder;
    // Must come before the store is used, as the test looks for its file in this folder.
    engine::FileUtils::getInstance().setWritablePath(folder.path().string());
    const std::vector<uint8_t> value = {'1', '5', '0', '0'};
    engine::KeyValueStore::getInstance().setDataForKey("background_probe", value);
    {
        tavelorn::AppDelegate app;
        app.applicationDidEnterBackground();
        // A second store on the same file shows what has reached the disk, not what the shared
        // instance holds in memory.
        engine::KeyValueStore saved(folder.file("tavelorn.db"));
        EXPECT_EQ(saved.getDataForKey("background_probe"), value);
        app.applicationWillEnterForeground();
    }
    // Closed while the temporary folder still exists, since folder is destroyed only at the end of
    // the test.
    engine::KeyValueStore::getInstance().close();
}
