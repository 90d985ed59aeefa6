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
#include "support/RunWorldFixture.h"

namespace integration {

using testsupport::EventCounter;

/// A real run's scene (the gameplay layer with the HUD over it) on the game's built assets,
/// driven only as a player drives it: fingers on the window, through the HUD's input. The host
/// has no rewarded videos unless a test says so, so a fatal hit ends the run.
class RunFixture : public testsupport::RunWorldFixture {
protected:
    RunFixture() : RunWorldFixture(7) {}

    void SetUp() override {
        RunWorldFixture::SetUp();
        host()->answer = false;
    }

    void TearDown() override {
        layer_ = nullptr;
        RunWorldFixture::TearDown();
    }

    /// The run's scene as the play button makes it; `firstRun` is fresh saved data (the
    /// tutorial preference still on).
    tavelorn::GameLayer* startRun(bool firstRun = false) {
        tavelorn::Prefs::instance().setShowTutorial(firstRun);
        engine::Scene* scene = tavelorn::GameScene::createScene();
        director()->runWithScene(scene);
        frames(1);
        layer_ = runScenePart<tavelorn::GameLayer>();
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
