#include <gtest/gtest.h>

#include "app/AppDelegate.h"

TEST(AppDelegateTest, NarrowScreensGetTheTallDesign) {
    struct Case {
        float width, height, designWidth, designHeight;
    };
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
