#include <gtest/gtest.h>

#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "modules/SystemWorker.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"
#include "stage/PhysicsHandler.h"
#include "support/GameSceneFixture.h"

namespace {

using tavelorn::GameLayer;

/// Runs in which the producer thread works while the main thread plays and exchanges segments.
class GameLayerThreadTest : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        allowCachedObjects();
        host()->answer = false;
        engine::Random::seed(9);
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        tavelorn::Prefs::instance().setShowTutorial(false);
    }

    void TearDown() override {
        GameSceneFixture::TearDown();
        tavelorn::gameobjects::GameObjectFactory::instance().clear();
    }

    void releaseCaches() override {
        GameSceneFixture::releaseCaches();
        engine::TextureCache::getInstance().removeUnusedTextures();
    }
};

TEST_F(GameLayerThreadTest, ExchangesKeepPaceWithTheProducerAndTheRunEndsCleanly) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::Scene* scene = runScene();
        GameLayer* layer = GameLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        for (int exchange = 0; exchange < 8; ++exchange) {
            const engine::Vec2 threshold = layer->getNextThreshold();
            layer->getHero()->setPosition(engine::Vec2(threshold.x + 1.0f, threshold.y + 2.0f));
            // A frame that consumes and wakes the producer, then a few while it refills.
            frames(3);
            EXPECT_EQ(layer->getPhysicsHandler()->getBodies().size(), 2u);
            EXPECT_GT(layer->getNextThreshold().x, threshold.x);
        }
        // A new scene lets the run go: the worker stops and joins its thread, perhaps mid-pass.
        layer->getWorker()->notifyProducer();
    }
    runScene();
    frames(1);
}

} // namespace
