#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

class TextureCacheThreadTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        runScene();
    }
    void TearDown() override {
        cache().waitForQuit();
        engine::MainThreadQueue::instance().drain();
        SceneFixture::TearDown();
    }
    static engine::TextureCache& cache() { return engine::TextureCache::getInstance(); }

    std::string picture(const std::string& name, int width) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4 * 4, 200);
        engine::Image image;
        image.initWithRawData(pixels.data(), width, 4);
        std::string path = folder().file(name);
        image.saveToFile(path);
        return path;
    }

    /// Frames until `done` or a bound; the worker runs meanwhile.
    void framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            director()->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(TextureCacheThreadTest, CallbacksRunOnTheMainThreadInTheOrderAsked) {
    const std::vector<std::string> files = {picture("a.png", 4), picture("b.png", 8),
                                            folder().file("missing.png"), picture("c.png", 16)};
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::vector<engine::Texture2D*> textures;
    bool allOnMain = true;
    testsupport::LogCapture capture;
    for (const std::string& file : files) {
        cache().addImageAsync(file, [&, file](engine::Texture2D* texture) {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            order.push_back(file);
            textures.push_back(texture);
        });
    }
    EXPECT_TRUE(order.empty()) << "never called inside addImageAsync";
    framesUntil([&] { return order.size() == files.size(); });
    ASSERT_EQ(order, files);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(textures[0]->getPixelsWide(), 4);
    EXPECT_EQ(textures[1]->getPixelsWide(), 8);
    EXPECT_EQ(textures[2], nullptr) << "a missing file is answered with null";
    EXPECT_TRUE(capture.contains("missing.png"));
    EXPECT_EQ(textures[3]->getPixelsWide(), 16);
    EXPECT_EQ(cache().addImage(files[1]), textures[1]) << "kept in the cache";
}

TEST_F(TextureCacheThreadTest, RepeatedLoadsShareOneTextureAndTheWorkerRestarts) {
    const std::string file = picture("same.png", 4);
    std::vector<engine::Texture2D*> seen;
    for (int i = 0; i < 5; ++i) {
        cache().addImageAsync(file, [&](engine::Texture2D* t) { seen.push_back(t); });
    }
    framesUntil([&] { return seen.size() == 5; });
    ASSERT_EQ(seen.size(), 5u);
    for (engine::Texture2D* texture : seen) {
        EXPECT_EQ(texture, seen[0]);
    }
    cache().waitForQuit();
    bool again = false;
    cache().addImageAsync(picture("later.png", 2), [&](engine::Texture2D* t) { again = t; });
    framesUntil([&] { return again; });
    EXPECT_TRUE(again);
}

// The worker is told the device's limit with the request: an oversized picture is refused by
// its header there, not decoded in the background only for the texture to refuse it.
TEST_F(TextureCacheThreadTest, BackgroundLoadsBeyondTheDeviceLimitAreRefusedBeforeDecoding) {
    device_->setMaxTextureSize(16);
    const std::string file = picture("wide.png", 32);
    testsupport::LogCapture capture;
    bool answered = false;
    engine::Texture2D* texture = nullptr;
    cache().addImageAsync(file, [&](engine::Texture2D* t) {
        answered = true;
        texture = t;
    });
    framesUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(capture.contains("32x4, refused (at most 16 a side)"));
    EXPECT_FALSE(capture.contains("beyond the maximum texture size"));
}

} // namespace
