#pragma once

#include <cstdint>

#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"
#include "support/GameSceneFixture.h"

namespace testsupport {

/// Counts the game events of one code posted while it lives.
class EventCounter : public tavelorn::EventDelegate {
public:
    explicit EventCounter(int code)
        : code_(code), listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~EventCounter() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        const tavelorn::events::BaseEvent* base = tavelorn::events::gameEventOf(event);
        count += base != nullptr && base->getType() == code_ ? 1 : 0;
    }

    int count = 0;

private:
    int code_;
    engine::EventListenerCustom* listener_;
};

/// The game's scenes with a run's world ready to be made: the run's pictures loaded as the
/// loading scene leaves them, the random seeded, and the run's skeletons and models kept
/// cached for the process. After each test the time scale is back to 1, the game objects are
/// gone and the tutorial preference is off.
class RunWorldFixture : public GameSceneFixture {
protected:
    explicit RunWorldFixture(uint32_t seed = 5) : seed_(seed) {}

    void SetUp() override {
        GameSceneFixture::SetUp();
        allowCachedObjects();
        engine::Random::seed(seed_);
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
    }

    void TearDown() override {
        director()->getScheduler()->setTimeScale(1.0f);
        GameSceneFixture::TearDown();
        tavelorn::gameobjects::GameObjectFactory::instance().clear();
        tavelorn::Prefs::instance().setShowTutorial(false);
    }

    void releaseCaches() override {
        GameSceneFixture::releaseCaches();
        engine::TextureCache::getInstance().removeUnusedTextures();
    }

    /// A gameplay layer alone in a new running scene (a first run's with `tutorial`).
    static tavelorn::GameLayer* addGameLayer(bool tutorial) {
        tavelorn::Prefs::instance().setShowTutorial(tutorial);
        engine::Scene* scene = runScene();
        tavelorn::GameLayer* layer = tavelorn::GameLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer != nullptr) {
            scene->addChild(layer);
        }
        return layer;
    }

    /// The last part of type T of a layer of the running scene (the gameplay layer or the HUD
    /// of the run's scene), or null.
    template <typename T>
    static T* runScenePart() {
        T* part = nullptr;
        engine::Scene* scene = director()->getRunningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        for (engine::Node* child : scene->getChildren()) {
            for (engine::Node* node : child->getChildren()) {
                if (auto* found = dynamic_cast<T*>(node)) {
                    part = found;
                }
            }
        }
        return part;
    }

private:
    uint32_t seed_;
};

} // namespace testsupport
