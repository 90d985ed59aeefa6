/*
 * Drives a gameplay layer through real frames and posted game events, and checks what the run does
 * in answer: pausing, ending, slowing down, reporting distance, moving the camera and exchanging
 * terrain segments. A test starts a run, which stores the layer in the fixture, then posts events
 * or moves the hero, lets frames pass and reads the state back from the layer, the hero or the
 * director's scheduler. The run must be started first, since the hero and boulder helpers go
 * through the stored layer. Durations are written as frame counts at 60 a second. The distance cue
 * is tested by itself, without a layer.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>
#include <vector>

#include "app/events/DistanceEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameOverEvent.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "engine/base/math/Random.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/shapes/DrawNode.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "stage/BackgroundHandler.h"
#include "stage/CollectiblesHandler.h"
#include "stage/DistanceCue.h"
#include "stage/GameLayer.h"
#include "stage/MeshHandler.h"
#include "stage/NatureHandler.h"
#include "stage/ObstaclesHandler.h"
#include "stage/PhysicsHandler.h"
#include "stage/PhysicsOverlay.h"
#include "stage/StoneHandler.h"
#include "support/RunWorldFixture.h"

namespace {

using tavelorn::GameLayer;
namespace events = tavelorn::events;

using testsupport::EventCounter;

/// A run's gameplay layer in a running scene, on the game's assets, with silent audio and a
/// host without rewarded videos (so a game over ends the run). No tutorial unless asked for.
class GameLayerTest : public testsupport::RunWorldFixture {
protected:
    void SetUp() override {
        RunWorldFixture::SetUp();
        host()->answer = false;
    }

    void TearDown() override {
        layer_ = nullptr;
        // The switch is static and outlives the layer, so left on it would give the layers of
        // later tests an overlay too.
        GameLayer::setPhysicsOverlay(false);
        RunWorldFixture::TearDown();
    }

    // A second call in one test replaces the stored layer, and the helpers below then answer for
    // the new run.
    GameLayer* startRun(bool tutorial = false) {
        layer_ = addGameLayer(tutorial);
        return layer_;
    }

    tavelorn::Hero* hero() const { return layer_->getHero(); }
    float stoneX() const { return layer_->getStone()->getStone()->getPositionX(); }

    /// Puts the hero 25 units behind the boulder, where the rule would end the run.
    void heroBehindTheBoulder() const {
        // Placed relative to where the boulder is now: with the boulder at (100, 4) the hero goes
        // to (75, 6). A frame can move either of them, so tests call this again before each frame.
        const engine::Vec2 stone = layer_->getStone()->getStone()->getPosition();
        hero()->setPosition(engine::Vec2(stone.x - 25.0f, stone.y + 2.0f));
    }

    GameLayer* layer_ = nullptr;
};

TEST_F(GameLayerTest, PausedWorldStandsStillWhileTheTerrainKeepsItsUpdates) {
    ASSERT_NE(startRun(), nullptr);
    frames(30);
    // Lifted off the ground so that gravity has something to do: a world stepped by mistake would
    // show as a fall during the pause, and the fall after resuming shows that stepping is back.
    hero()->setPosition(engine::Vec2(hero()->getPosition().x, hero()->getPosition().y + 3.0f));
    events::postGameEvent(events::GamePausedEvent());
    const b2Vec2 before = hero()->getBody()->GetPosition();

    auto* scheduler = director()->getScheduler();
    EXPECT_TRUE(layer_->isWorldPaused());
    EXPECT_TRUE(scheduler->isTargetPaused(layer_));
    EXPECT_TRUE(scheduler->isTargetPaused(hero()));
    EXPECT_FALSE(scheduler->isTargetPaused(layer_->getTerrain()));
    EXPECT_FALSE(scheduler->isTargetPaused(layer_->getNearBackground()));
    EXPECT_FALSE(scheduler->isTargetPaused(layer_->getFarBackground()));
    // The layer's own update is paused with it; the world is stepped by nothing else, and a
    // step while paused (as when the ad dialog is up) moves nothing.
    frames(10);
    // Calling update directly goes round the scheduler's pause, so this checks that the layer
    // itself refuses to step a paused world.
    for (int i = 0; i < 10; ++i) {
        layer_->update(1.0f / 60.0f);
    }
    const b2Vec2 after = hero()->getBody()->GetPosition();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);

    events::postGameEvent(events::GameResumedEvent());
    EXPECT_FALSE(layer_->isWorldPaused());
    EXPECT_FALSE(scheduler->isTargetPaused(layer_));
    EXPECT_FALSE(scheduler->isTargetPaused(hero()));
    frames(10);
    // Falling again.
    EXPECT_LT(hero()->getBody()->GetPosition().y, before.y);
}

TEST_F(GameLayerTest, GameOverDuringTheTutorialDoesNothing) {
    ASSERT_NE(startRun(true), nullptr);
    ASSERT_TRUE(layer_->isTutorialActive());
    // The counter has to exist before the event is posted, or an end of the run would go
    // uncounted.
    EventCounter ended(events::EndGameEvent::CODE);
    const int lives = hero()->getLives();

    events::postGameEvent(events::GameOverEvent());

    EXPECT_FALSE(layer_->isGameOver());
    EXPECT_TRUE(layer_->isAlive());
    EXPECT_FALSE(hero()->isGameEnded());
    EXPECT_EQ(hero()->getLives(), lives);
    EXPECT_EQ(ended.count, 0);
}

// The end must be announced exactly once, although a second game over arrives while the first is
// still being handled and another is posted afterwards.
TEST_F(GameLayerTest, GameOverEndsTheRunOnceAndASecondDoesNotKillAgain) {
    ASSERT_NE(startRun(), nullptr);
    frames(5);
    EventCounter ended(events::EndGameEvent::CODE);
    ASSERT_EQ(hero()->getLives(), 0);

    // The hero's last death posts a GameOverEvent of its own inside this one.
    events::postGameEvent(events::GameOverEvent());
    EXPECT_TRUE(layer_->isGameOver());
    EXPECT_FALSE(layer_->isAlive());
    EXPECT_TRUE(hero()->isGameEnded());
    EXPECT_EQ(ended.count, 1);

    // With the hero still ended, a second kill could not be told from the first. Reviving him
    // makes it visible.
    hero()->resurrect();
    ASSERT_FALSE(hero()->isGameEnded());
    events::postGameEvent(events::GameOverEvent());
    EXPECT_FALSE(hero()->isGameEnded());
    EXPECT_EQ(ended.count, 1);
}

TEST_F(GameLayerTest, SlowMotionOffResetsAtOnce) {
    ASSERT_NE(startRun(), nullptr);
    auto* scheduler = director()->getScheduler();
    // Without a duration it lasts until switched off.
    events::postGameEvent(events::SlowMotionEvent(true, 0.0f, 0.25f));
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.25f);
    // The physics step shrinks with the scheduler's scale: a quarter of a sixtieth, about 0.0042
    // s.
    EXPECT_FLOAT_EQ(layer_->getStepTime(), 0.25f / 60.0f);
    frames(30);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.25f);

    // The event still carries the factor 0.25, yet the scale returns to 1, so the factor counts
    // only when switching on. No frame runs before the checks, which is what makes the reset
    // immediate.
    events::postGameEvent(events::SlowMotionEvent(false, 0.0f, 0.25f));
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer_->getStepTime(), 1.0f / 60.0f);
    EXPECT_FALSE(layer_->isSlowMotionActive());
}

// The timer runs in scaled time, so 5 s at a factor of 0.1 is stored as 0.5. Slowed frames use up
// about 0.1/60 each, which makes some 300 frames, or 5 s on the player's clock.
TEST_F(GameLayerTest, TimedSlowMotionLastsItsRealTimeThenEnds) {
    ASSERT_NE(startRun(), nullptr);
    auto* scheduler = director()->getScheduler();
    events::postGameEvent(events::SlowMotionEvent(true, 5.0f, 0.1f));
    // Half a second of scaled time, taking effect from the next update.
    EXPECT_FLOAT_EQ(layer_->getSlowMotionTimer(), 0.5f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(layer_->getStepTime(), 0.1f / 60.0f);
    EXPECT_TRUE(layer_->isSlowMotionActive());

    // With the frame above this makes 271 frames, about 4.52 s, still inside the 5 s. The 30 that
    // follow bring it to 301, about 5.02 s, just past the end.
    frames(4 * 60 + 30); // 4.5 s of real time
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.1f);
    frames(30); // 5 s
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer_->getStepTime(), 1.0f / 60.0f);
    EXPECT_FALSE(layer_->isSlowMotionActive());
}

TEST_F(GameLayerTest, ARunLeftInSlowMotionDoesNotSlowWhatFollows) {
    ASSERT_NE(startRun(), nullptr);
    events::postGameEvent(events::SlowMotionEvent(true, 0.0f, 0.1f));
    frames(2);
    ASSERT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 0.1f);
    // The layer goes with the scene being replaced, so the pointer is dropped first. The time
    // scale belongs to the director's scheduler, which outlives the scene, and would stay at 0.1
    // if nothing reset it.
    layer_ = nullptr;
    runScene();
    frames(2);
    EXPECT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
}

TEST(DistanceCueTest, FirstBetween600And800ThenEvery800To1350) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        tavelorn::DistanceCue cue;
        const float first = cue.next();
        EXPECT_GE(first, 600.0f);
        EXPECT_LT(first, 800.0f);
        // Standing exactly on the mark does not pass it, and asking for the mark does not draw a
        // new one.
        EXPECT_FALSE(cue.passed(first));
        EXPECT_EQ(cue.next(), first);
        float previous = first;
        for (int i = 0; i < 5; ++i) {
            // This call also moves the cue on: once it answers true, next() gives a new mark.
            // After passing a mark at 700, the next lies between 1500 and 2050, measured from the
            // old mark and not from the distance handed in.
            ASSERT_TRUE(cue.passed(previous + 1.0f));
            const float gap = cue.next() - previous;
            EXPECT_GE(gap, 800.0f);
            EXPECT_LE(gap, 1350.0f);
            previous = cue.next();
        }
    }
}

TEST_F(GameLayerTest, DistanceIsPostedEveryTwoSeconds) {
    ASSERT_NE(startRun(), nullptr);
    EventCounter distances(events::DistanceEvent::CODE);
    // One frame short of two seconds nothing is posted; at 121 frames there is one event, and at
    // 241 there are two. The odd frame keeps the checks off the exact boundary, where rounding of
    // the summed frame times could decide.
    frames(119);
    EXPECT_EQ(distances.count, 0);
    frames(2);
    EXPECT_EQ(distances.count, 1);
    frames(120);
    EXPECT_EQ(distances.count, 2);
}

TEST_F(GameLayerTest, BoulderCannotEndTheRunBeforeFiveSecondsNorAfterTheEnd) {
    ASSERT_NE(startRun(), nullptr);
    auto& state = *tavelorn::Game::instance().getGameState();
    ASSERT_EQ(state.getDeathType(), 0);
    events::postGameEvent(events::GameStartedEvent());
    // 294 frames, or 4.9 s, with the hero in losing range throughout. The next loop allows 12
    // more, up to 5.1 s, so the rule has to arm and fire within that narrow window.
    for (int frame = 0; frame < 5 * 60 - 6; ++frame) {
        heroBehindTheBoulder();
        frames(1);
    }
    EXPECT_FALSE(layer_->isStoneRuleArmed());
    EXPECT_FALSE(hero()->isGameEnded());
    EXPECT_EQ(state.getDeathType(), 0);

    for (int frame = 0; frame < 12 && !layer_->isGameOver(); ++frame) {
        heroBehindTheBoulder();
        frames(1);
    }
    EXPECT_TRUE(layer_->isStoneRuleArmed());
    EXPECT_TRUE(layer_->isGameOver());
    EXPECT_EQ(state.getDeathType(), 1);

    // Once the run is over the rule is off, even for a hero on his feet again.
    state.setDeathType(0);
    // Both traces of the first death, the death type and the ended hero, are cleared, so a rule
    // that fired again would show in either.
    hero()->resurrect();
    for (int frame = 0; frame < 30; ++frame) {
        heroBehindTheBoulder();
        frames(1);
    }
    EXPECT_EQ(state.getDeathType(), 0);
    EXPECT_FALSE(hero()->isGameEnded());
}

// A camera height to start one centering step from, and whether that height is above 20, where the
// lift starts to grow.
struct CameraCase {
    const char* name;
    float cameraZ;
    bool lifted;
};

TEST_F(GameLayerTest, CameraHeightFollowsTheHeroAndIsLiftedOnlyAbove20) {
    ASSERT_NE(startRun(), nullptr);
    frames(120);
    // On the ground the camera settles at air height + 15.
    EXPECT_NEAR(layer_->getCamera()->getPositionZ(), hero()->getAirHeight() + 15.0f, 0.2f);

    const CameraCase cases[] = {
        {"low", 15.0f, false}, {"just below", 19.0f, false}, {"high", 40.0f, true}};
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->getCamera()->setPositionZ(c.cameraZ);
        const float liftBefore = layer_->getCameraLift();
        // A step of 0.1 covers a tenth of the way to the goal. From height 40 with the hero's air
        // height at 0, the camera goes to 0.9 * 40 + 0.1 * 15 = 37.5.
        layer_->centerCamera(0.1f);
        const float z = 0.9f * c.cameraZ + 0.1f * (hero()->getAirHeight() + 15.0f);
        EXPECT_NEAR(layer_->getCamera()->getPositionZ(), z, 1e-3f);
        // The height of the world seen from the camera, with 33.5 degrees as half the field of
        // view: about 52.9 units from height 40. The lift then heads for a fifth of that, about
        // 10.6. The height before the step is used here, not the one just reached.
        const float vh = 2.0f * c.cameraZ * std::tan(33.5f * 3.14159265f / 180.0f);
        const float lift = 0.9f * liftBefore + 0.1f * (c.lifted ? vh / 5.0f : 0.0f);
        EXPECT_NEAR(layer_->getCameraLift(), lift, 1e-3f);
        EXPECT_NEAR(layer_->getCameraTarget().y, hero()->getPosition3D().y - lift, 1e-3f);
        // The cases share one layer, so each starts from the lift the last one left. Low cameras
        // let it fade, or stay at zero, hence the comparison that allows equality; the high one
        // must raise it.
        if (!c.lifted) {
            EXPECT_LE(layer_->getCameraLift(), liftBefore);
        } else {
            EXPECT_GT(layer_->getCameraLift(), liftBefore);
        }
    }
}

TEST_F(GameLayerTest, PassingTheMiddleOfTheNewestSegmentKeepsTwoOnStage) {
    ASSERT_NE(startRun(), nullptr);
    frames(1);
    ASSERT_EQ(layer_->getPhysicsHandler()->getBodies().size(), 2u);
    ASSERT_EQ(layer_->getStone()->getComponents().size(), 2u);
    for (int exchange = 0; exchange < 3; ++exchange) {
        SCOPED_TRACE(exchange);
        // Copied before the hero crosses it, because the exchange sets a new threshold.
        const engine::Vec2 threshold = layer_->getNextThreshold();
        // The exchange drops the older segment from the front, so this body survives it and should
        // be found at the front afterwards.
        const b2Body* newest = layer_->getPhysicsHandler()->getBodies().back();
        hero()->setPosition(engine::Vec2(threshold.x + 1.0f, threshold.y + 2.0f));
        frames(1);
        // The handlers have to exchange in the same frame; one that lagged behind would show
        // scenery or obstacles for a segment whose ground is gone.
        EXPECT_EQ(layer_->getPhysicsHandler()->getBodies().size(), 2u);
        EXPECT_EQ(layer_->getStone()->getComponents().size(), 2u);
        EXPECT_EQ(layer_->getObstacles()->getBodyGroups().size(), 2u);
        EXPECT_EQ(layer_->getCollectibles()->getComponents().size(), 2u);
        EXPECT_EQ(layer_->getForegroundNature()->getSpriteGroups().size(), 2u);
        EXPECT_EQ(layer_->getNearBackground()->getMeshData().size(),
                  layer_->getTerrain()->getMeshData().size());
        // The newer segment is now the older one, and the next threshold lies ahead.
        EXPECT_EQ(layer_->getPhysicsHandler()->getBodies().front(), newest);
        EXPECT_GT(layer_->getNextThreshold().x, threshold.x);
    }
}

TEST_F(GameLayerTest, PhysicsOverlayDrawsTheWorldOnlyWhenAskedFor) {
    ASSERT_NE(startRun(), nullptr);
    EXPECT_EQ(layer_->getPhysicsOverlay(), nullptr);

    // The switch is read when a layer is made, so it is set before a second run is started.
    GameLayer::setPhysicsOverlay(true);
    ASSERT_NE(startRun(), nullptr);
    tavelorn::PhysicsOverlay* overlay = layer_->getPhysicsOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay must carry the world camera's mask to be drawn over the bodies it outlines.
    EXPECT_EQ(overlay->getCameraMask(), GameLayer::world_camera_mask);
    frames(2);
    EXPECT_FALSE(overlay->getDrawNode()->getVertices().empty());
}

TEST_F(GameLayerTest, HudQueriesReportTheRun) {
    ASSERT_NE(startRun(), nullptr);
    frames(10);
    // Counted from the boulder's starting x, not the hero's, and cut to whole units: 12.9 reads as
    // 12.
    EXPECT_EQ(layer_->distance(),
              int(hero()->getBody()->GetPosition().x - layer_->getStoneStartX()));
    EXPECT_EQ(layer_->getAdrenaline(), int(hero()->getAdrenaline()));
    const engine::Vec3 at = hero()->getPosition3D();
    EXPECT_EQ(layer_->stoneDistance(), layer_->getStone()->distanceTo(engine::Vec2(at.x, at.y)));
}

} // namespace
