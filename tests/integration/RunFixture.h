#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "app/GameScene.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"
#include "stage/StoneHandler.h"
#include "support/Finger.h"
#include "support/GameSceneFixture.h"

namespace integration {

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

/// A real run's scene (the gameplay layer with the HUD over it) on the game's built assets,
/// driven only as a player drives it: fingers on the window, through the HUD's input. The host
/// has no rewarded videos unless a test says so, so a fatal hit ends the run.
class RunFixture : public testsupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        allowCachedObjects();
        host()->answer = false;
        engine::Random::seed(7);
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
    }

    void TearDown() override {
        layer_ = nullptr;
        director()->getScheduler()->setTimeScale(1.0f);
        GameSceneFixture::TearDown();
        tavelorn::gameobjects::GameObjectFactory::instance().clear();
        tavelorn::Prefs::instance().setShowTutorial(false);
    }

    void releaseCaches() override {
        GameSceneFixture::releaseCaches();
        engine::TextureCache::getInstance().removeUnusedTextures();
    }

    /// The run's scene as the play button makes it; `firstRun` is fresh saved data (the
    /// tutorial preference still on).
    tavelorn::GameLayer* startRun(bool firstRun = false) {
        tavelorn::Prefs::instance().setShowTutorial(firstRun);
        engine::Scene* scene = tavelorn::GameScene::createScene();
        director()->runWithScene(scene);
        frames(1);
        for (engine::Node* node : scene->getChildren()) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* layer = dynamic_cast<tavelorn::GameLayer*>(child)) {
                    layer_ = layer;
                }
            }
        }
        return layer_;
    }

    /// A finger down on window pixel (x, y) (from the top left, as in a picture) for `held`
    /// frames, then up: what --tap does with held = 1.
    void tap(float x, float y, int held = 1) {
        testsupport::Finger finger;
        const float height = director()->getWinSize().height;
        finger.down(x, height - y);
        frames(held);
        finger.up();
    }
    /// Taps on the right half until the run has started (the opening pushes), at most 300
    /// frames; then the frames until the hero runs.
    bool pushUntilRunning() {
        for (int frame = 0; frame < 600 && !hero()->hasStartedRunning(); frame += 10) {
            tap(900, 400);
            frames(9);
        }
        return hero()->hasStartedRunning();
    }

    tavelorn::GameLayer* layer() const { return layer_; }
    tavelorn::Hero* hero() const { return layer_->getHero(); }
    tavelorn::StoneHandler* stone() const { return layer_->getStone(); }
    engine::Vec2 stonePosition() const { return stone()->getStone()->getPosition(); }
    int navigation() const {
        const tavelorn::State* state = hero()->getState();
        return state == nullptr ? -1 : state->getStateType();
    }

private:
    tavelorn::GameLayer* layer_ = nullptr;
};

} // namespace integration
