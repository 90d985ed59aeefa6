// The loading scene's sprite sheets: which set the hardware gets, and when its frame lists are
// registered. The sheets here are small stand-ins in the test's folder, one frame each, named
// after their list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/LoadingScene.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "support/GameSceneFixture.h"

namespace tavelorn {
namespace {

// Cuts at the last dot only: "a_1.2.plist" gives "a_1.2". A name without a dot comes back whole,
// since substr then runs to the end.
std::string stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

class LoadingSceneThreadTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Both sets are written, not just the expected one: if the scene picked the wrong set, its
        // lists would load and show up in the checks. A name that is in both sets is simply
        // written again with the same content.
        for (const LoadingScene::SheetSet* set :
             {&LoadingScene::largeSet(), &LoadingScene::smallSet()}) {
            for (const std::string& texture : set->textures) {
                folder().write(texture, solidPng(4, 4, {200, 100, 50, 255}));
            }
            for (const std::string& list : set->frameLists) {
                folder().write(list, sheet(stem(list), stem(list) + ".png"));
            }
        }
    }

    /// A sheet of one 4 x 4 frame.
    static std::string sheet(const std::string& frame, const std::string& texture) {
        // The single frame covers the whole 4 x 4 texture, unrotated and untrimmed. `frame` is the
        // key it is registered under, and `texture` is the picture the list refers to.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>frames</key><dict><key>" +
               frame +
               "</key><dict>"
               "<key>frame</key><string>{{0,0},{4,4}}</string>"
               "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceColorRect</key><string>{{0,0},{4,4}}</string>"
               "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
               "<key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>" +
               texture + "</string><key>size</key><string>{4,4}</string></dict></dict></plist>\n";
    }

    /// The frame lists of `lists` that are registered now.
    static std::vector<std::string> registered(const std::vector<std::string>& lists) {
        // Asks the shared frame cache list by list, so the result keeps the order of `lists` and
        // shows only what is registered at this moment.
        std::vector<std::string> found;
        for (const std::string& list : lists) {
            if (engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(list)) {
                found.push_back(list);
            }
        }
        return found;
    }

    /// Every frame list of both sets, each once.
    static std::vector<std::string> allLists() {
        // Starts from the large set and adds what only the small one has. A list shared by both
        // would otherwise be counted twice and never match the chosen set.
        std::vector<std::string> lists = LoadingScene::largeSet().frameLists;
        for (const std::string& list : LoadingScene::smallSet().frameLists) {
            if (std::find(lists.begin(), lists.end(), list) == lists.end()) {
                lists.push_back(list);
            }
        }
        return lists;
    }
};

// Works on its own copy. Sorting is needed because allLists puts the large set first, which need
// not be the order of the chosen set.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LoadingSceneThreadTest, MaximumTextureSizeChoosesTheSet) {
    struct Case {
        int maxTextureSize;
        bool large;
    };
    // 2047 and 2048 stand on either side of the limit, so a comparison that is off by one fails
    // here; 1024 and 4096 lie well away from it.
    const Case cases[] = {{2047, false}, {2048, true}, {1024, false}, {4096, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maximum texture size " << c.maxTextureSize);
        device_->setMaxTextureSize(c.maxTextureSize);
        const LoadingScene::SheetSet& chosen =
            c.large ? LoadingScene::largeSet() : LoadingScene::smallSet();
        const LoadingScene::SheetSet& other =
            c.large ? LoadingScene::smallSet() : LoadingScene::largeSet();
        EXPECT_EQ(LoadingScene::usesLargeSet(c.maxTextureSize), c.large);

        director()->runWithScene(LoadingScene::createScene());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Frames are needed as well as time: a loaded texture reaches the scene on the main
        // thread, while the sleep lets the loading thread work. If the lists never come, the loop
        // ends after 20 s and the comparison below fails instead of hanging.
        while (registered(chosen.frameLists).size() < chosen.frameLists.size() &&
               std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looks through both sets, so it fails for a missing list of the chosen set as well as for
        // an extra one of the other.
        EXPECT_EQ(sorted(registered(allLists())), sorted(chosen.frameLists));
        engine::TextureCache& textures = engine::TextureCache::getInstance();
        for (const std::string& texture : other.textures) {
            const bool shared = std::find(chosen.textures.begin(), chosen.textures.end(),
                                          texture) != chosen.textures.end();
            // A texture that both sets use is rightly in the cache and says nothing about the
            // choice.
            if (!shared) {
                EXPECT_EQ(textures.getTextureForKey(texture), nullptr) << texture;
            }
        }
        // The scene goes first, then the frames, then the textures, so that neither still holds a
        // texture when the unused ones are dropped. Lists left registered would end the next
        // case's wait too early.
        director()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        textures.removeUnusedTextures();
    }
}

TEST_F(LoadingSceneThreadTest, FrameListsAreRegisteredOnceAfterTheLastTexture) {
    using Callback = std::function<void(LoadingScene&, engine::Texture2D*)>;
    struct Case {
        const char* name;
        int maxTextureSize;
        const LoadingScene::SheetSet& set;
        // The scene's own handler for a texture of this set, called directly so that the test
        // decides when each one arrives.
        Callback loaded;
    };
    const Case cases[] = {
        {"large", 2048, LoadingScene::largeSet(),
         [](LoadingScene& scene, engine::Texture2D* t) { scene.onLargeResourceLoaded(t); }},
        {"small", 2047, LoadingScene::smallSet(),
         [](LoadingScene& scene, engine::Texture2D* t) { scene.onResourceLoaded(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_->setMaxTextureSize(c.maxTextureSize);
        // Its own loads are asked for now and reach it only when the main-thread queue is
        // drained, which no frame does here: the calls below come first.
        engine::RefPtr<LoadingScene> loading(LoadingScene::create());
        ASSERT_TRUE(loading);
        // One texture serves for every call, as the handler is expected to count arrivals and not
        // to tell pictures apart.
        engine::Texture2D* texture = solidTexture(4, 4, {10, 20, 30, 255});
        const size_t count = c.set.textures.size();
        for (size_t i = 1; i <= count; ++i) {
            c.loaded(*loading, texture);
            // Nothing may be registered before the last texture. With three textures, the first
            // two calls leave 0 lists and the third brings all of them at once.
            const size_t expected = i < count ? 0 : c.set.frameLists.size();
            EXPECT_EQ(registered(c.set.frameLists).size(), expected) << "after texture " << i;
            EXPECT_EQ(loading->areImagesLoaded(), i == count) << "after texture " << i;
        }

        // Its own textures still arrive: they must not register the lists a second time.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        // The cache's thread is waited for before the queue is drained. The other way round, a
        // late texture could miss the drain and the check below would pass without having tested
        // it.
        engine::TextureCache::getInstance().waitForQuit();
        engine::MainThreadQueue::instance().drain();
        // The lists were removed just before, so one found here could only come from a second
        // registration.
        EXPECT_TRUE(registered(c.set.frameLists).empty());
        // The test's own reference has to go first, or the scene would outlive the reset below.
        loading.reset();
        // Gone with the pool, and its worker with it, before the next scene starts one.
        director()->reset();
        engine::TextureCache::getInstance().removeUnusedTextures();
    }
}

} // namespace
} // namespace tavelorn
