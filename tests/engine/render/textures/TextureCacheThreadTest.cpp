/*
 * Tests background loading in TextureCache: a worker decodes the files, and callbacks reach the
 * main thread through MainThreadQueue in the order of the requests. The tests write small pictures
 * to a temporary folder, ask for them with addImageAsync and then either run frames until the
 * answers are in, or call waitForQuit and drain the queue themselves. Each callback notes what it
 * was given, so order, sharing and failures can be compared afterwards. Widths identify the
 * pictures, and a null texture stands for a failed load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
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
    // The order matters: waitForQuit puts the callbacks of unfinished loads into the queue, the
    // drain empties it, and only then is the scene taken down. Nothing queued is carried over into
    // the next test.
    void TearDown() override {
        cache().waitForQuit();
        engine::MainThreadQueue::instance().drain();
        SceneFixture::TearDown();
    }
    static engine::TextureCache& cache() { return engine::TextureCache::getInstance(); }

    // Writes a picture of the given width, 4 pixels high with 4 bytes each, and returns its path.
    // Tests give files different widths to tell the loaded textures apart.
    std::string picture(const std::string& name, int width) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4 * 4, 200);
        engine::Image image;
        image.initWithRawData(pixels.data(), width, 4);
        std::string path = folder().file(name);
        image.saveToFile(path);
        return path;
    }

    /// Noise, which PNG cannot squeeze: the larger, the slower to decode.
    std::string noise(const std::string& name, int side) {
        std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
        // Seeding with the side makes the content repeatable: the same side gives the same pixels
        // on every run.
        std::mt19937 random(static_cast<uint32_t>(side));
        std::generate(pixels.begin(), pixels.end(), [&] { return static_cast<uint8_t>(random()); });
        engine::Image image;
        image.initWithRawData(pixels.data(), side, side);
        std::string path = folder().file(name);
        image.saveToFile(path);
        return path;
    }

    // Counts the lines that contain the fragment, not its occurrences. The lines are kept in a
    // local vector so that both iterators belong to the same container.
    static size_t countLines(const testsupport::LogCapture& capture, const std::string& fragment) {
        const std::vector<std::string> lines = capture.lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    /// Frames until `done` or a bound; the worker runs meanwhile.
    void framesUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing runs if it already holds. After
        // 2000 frames, at least two seconds of sleep, the loop gives up silently; callers have to
        // check the result themselves.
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
        // The callback runs later, in a frame, and keeps its own copy of the path to record which
        // request was answered.
        cache().addImageAsync(file, [&, file](engine::Texture2D* texture) {
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            order.push_back(file);
            textures.push_back(texture);
        });
    }
    EXPECT_TRUE(order.empty()) << "never called inside addImageAsync";
    framesUntil([&] { return order.size() == files.size(); });
    // The missing file keeps its place in the order. This is an ASSERT because the lines below
    // index the textures by request.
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
    // Ends the worker, so the next request has to start it again.
    cache().waitForQuit();
    bool again = false;
    // The assignment turns the pointer into a bool, so only a real texture ends the wait; a null
    // answer would run into the frame limit and fail the check.
    cache().addImageAsync(picture("later.png", 2), [&](engine::Texture2D* t) { again = t; });
    framesUntil([&] { return again; });
    EXPECT_TRUE(again);
}

// The worker is told the device's limit with the request: an oversized picture is refused by
// its header there, not decoded in the background only for the texture to refuse it.
TEST_F(TextureCacheThreadTest, BackgroundLoadsBeyondTheDeviceLimitAreRefusedBeforeDecoding) {
    // Set before the request, since the limit travels with it.
    device_->setMaxTextureSize(16);
    const std::string file = picture("wide.png", 32);
    testsupport::LogCapture capture;
    // Kept apart from the texture, because null is the expected answer here and could not be told
    // from no answer yet.
    bool answered = false;
    engine::Texture2D* texture = nullptr;
    cache().addImageAsync(file, [&](engine::Texture2D* t) {
        answered = true;
        texture = t;
    });
    framesUntil([&] { return answered; });
    ASSERT_TRUE(answered);
    EXPECT_EQ(texture, nullptr);
    // The first message comes from the check of the header, the second would come from the texture
    // after a full decode. Seeing only the first shows where the file was stopped.
    EXPECT_TRUE(capture.contains("32x4, refused (at most 16 a side)"));
    EXPECT_FALSE(capture.contains("beyond the maximum texture size"));
}

// The big sheet is asked for first and still decoding when the small ones are done: they wait.
TEST_F(TextureCacheThreadTest, LoadsThatFinishEarlyWaitForTheOnesAskedForBefore) {
    const std::string cached = picture("cached.png", 2);
    // Already in the cache, this file needs no decoding, yet it must still be answered fourth,
    // after the three requested before it.
    ASSERT_NE(cache().addImage(cached), nullptr);
    const std::vector<std::string> files = {noise("big.png", 1024), picture("tiny.png", 1),
                                            folder().file("missing.png"), cached,
                                            noise("small.png", 8)};
    // Matches the files one by one; 0 is what the callback records for the null texture of the
    // missing file.
    const std::vector<int> widths = {1024, 1, 0, 2, 8};
    std::vector<std::string> order;
    std::vector<int> seen;
    for (const std::string& file : files) {
        cache().addImageAsync(file, [&, file](engine::Texture2D* texture) {
            order.push_back(file);
            seen.push_back(texture != nullptr ? texture->getPixelsWide() : 0);
        });
    }
    framesUntil([&] { return order.size() == files.size(); });
    EXPECT_EQ(order, files);
    EXPECT_EQ(seen, widths);
}

// A file asked for again while it decodes is decoded once: a damaged one says so once.
TEST_F(TextureCacheThreadTest, AFileAskedForWhileItDecodesIsDecodedOnce) {
    const std::string damaged = folder().file("damaged.png");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the worker can open it.
    std::ofstream(damaged, std::ios::binary) << "not a picture at all";
    const std::string good = noise("good.png", 64);
    testsupport::LogCapture capture;
    std::vector<engine::Texture2D*> damagedSeen;
    std::vector<engine::Texture2D*> goodSeen;
    for (int i = 0; i < 3; ++i) {
        cache().addImageAsync(damaged, [&](engine::Texture2D* t) { damagedSeen.push_back(t); });
        cache().addImageAsync(good, [&](engine::Texture2D* t) { goodSeen.push_back(t); });
    }
    framesUntil([&] { return damagedSeen.size() == 3 && goodSeen.size() == 3; });
    EXPECT_EQ(damagedSeen, std::vector<engine::Texture2D*>(3, nullptr));
    // Three requests and three null answers, but a single complaint: the later requests shared the
    // result of the first decode.
    EXPECT_EQ(countLines(capture, "damaged.png\" is not a PNG picture"), 1u);
    ASSERT_EQ(goodSeen.size(), 3u);
    EXPECT_NE(goodSeen[0], nullptr);
    EXPECT_EQ(goodSeen, std::vector<engine::Texture2D*>(3, goodSeen[0]));
    // Only the good picture is kept; a failed load leaves no entry in the cache.
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

// waitForQuit returns with every callback in the main-thread queue, in order: one drain runs
// them all.
TEST_F(TextureCacheThreadTest, WaitForQuitHandsOverEveryLoadInFlight) {
    std::vector<std::string> files;
    files.reserve(9);
    for (int i = 0; i < 8; ++i) {
        // Sides run from 96 to 96 + 32 * 7 = 320, so the loads take different times and several
        // are still unfinished when waitForQuit is called.
        files.push_back(noise("sheet" + std::to_string(i) + ".png", 96 + 32 * i));
    }
    // A repeat of the first file, whose answer must still come last and not together with the
    // first one.
    files.push_back(files[0]);
    std::vector<std::string> order;
    for (const std::string& file : files) {
        cache().addImageAsync(file, [&, file](engine::Texture2D* texture) {
            EXPECT_NE(texture, nullptr) << file;
            order.push_back(file);
        });
    }
    cache().waitForQuit();
    // No frame is run here: a callback not yet queued when waitForQuit returned would be missing
    // from the order.
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(order, files);
}

// Callbacks dropped with a cleared queue (a scene torn down mid-load) leave nothing behind that
// stops the file from loading later.
TEST_F(TextureCacheThreadTest, LoadsWhoseCallbacksWereDroppedCanBeAskedForAgain) {
    const std::string file = picture("dropped.png", 4);
    bool dropped = false;
    cache().addImageAsync(file, [&](engine::Texture2D*) { dropped = true; });
    // Waiting first makes sure the callback is already in the queue when it is cleared; otherwise
    // it could arrive afterwards and still run.
    cache().waitForQuit();
    engine::MainThreadQueue::instance().clear();
    engine::Texture2D* texture = nullptr;
    bool answered = false;
    cache().addImageAsync(file, [&](engine::Texture2D* t) {
        answered = true;
        texture = t;
    });
    framesUntil([&] { return answered; });
    EXPECT_FALSE(dropped);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

TEST_F(TextureCacheThreadTest, ManyLoadsOfFewFilesAllArriveInOrder) {
    std::vector<std::string> distinct;
    distinct.reserve(13);
    for (int i = 0; i < 12; ++i) {
        distinct.push_back(noise("many" + std::to_string(i) + ".png", 1 + 5 * i));
    }
    distinct.push_back(folder().file("absent.png"));
    std::vector<size_t> asked;
    asked.reserve(200);
    // A fixed seed, so each run asks for the same sequence of 200 files and a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        asked.push_back(random() % distinct.size());
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<size_t> order;
    bool allRight = true;
    for (size_t i = 0; i < asked.size(); ++i) {
        const size_t index = asked[i];
        // The index is copied because it belongs to one pass of the loop and is gone by the time
        // the callback runs.
        cache().addImageAsync(distinct[index], [&, index](engine::Texture2D* texture) {
            // Pictures 0 to 11 are 1, 6, 11 up to 56 wide; the last index, 12, is the absent file,
            // for which 0 stands for null.
            const int width = index + 1 < distinct.size() ? 1 + 5 * static_cast<int>(index) : 0;
            allRight = allRight && std::this_thread::get_id() == mainThread &&
                       (texture != nullptr ? texture->getPixelsWide() : 0) == width;
            order.push_back(index);
        });
        if (i % 50 == 49) {
            director()->mainLoop(); // some arrive while more are asked for
        }
    }
    framesUntil([&] { return order.size() == asked.size(); });
    EXPECT_EQ(order, asked);
    EXPECT_TRUE(allRight);
    // One less for the absent file. The count also relies on the 200 picks touching each of the
    // twelve pictures at least once, so a change to the seed or the number of picks has to keep
    // that true.
    EXPECT_EQ(cache().getTextureCount(), distinct.size() - 1);
}

} // namespace
