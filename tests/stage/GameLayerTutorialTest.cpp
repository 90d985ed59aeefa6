// The tutorial and the revival checkpoints as a run puts them on stage: the gameplay layer
// hands the tutorial the generated course and the hero's x every frame, and the checkpoints
// handler the segments on stage.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <algorithm>
#include <vector>

#include "app/events/CameraOverviewEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/base/math/Random.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "modules/VectorComponent.h"
#include "progression/MissionCenter.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/CheckpointsHandler.h"
#include "stage/GameLayer.h"
#include "stage/ObstaclesLoader.h"
#include "stage/TutorialHandler.h"
#include "support/RunWorldFixture.h"
#include "support/TutorialLog.h"

namespace {

using tavelorn::GameLayer;
using tavelorn::events::TrickType;
namespace events = tavelorn::events;

using testsupport::TutorialLog;

// Plays runs frame by frame on a gameplay layer and checks where the hero ends up, which tutorial
// steps are posted, whether the mission center counts a tutorial as running and which segments the
// checkpoints handler keeps. Each test calls startRun before it touches the layer, since hero()
// and the ground helpers read the stored pointer without a null check. frameAt moves a run on by
// placing the hero instead of letting him ride there, and one frame is enough for the layer to
// react. Ground heights come from the outlines of the segments on stage.
class GameLayerTutorialTest : public testsupport::RunWorldFixture {
protected:
    void SetUp() override {
        RunWorldFixture::SetUp();
        host()->answer = false;
    }

    void TearDown() override {
        // The pointer owns nothing, so it is dropped before the base fixture takes the run down.
        layer_ = nullptr;
        RunWorldFixture::TearDown();
        // Only once the run's producer, which reads it, has stopped.
        tavelorn::Game::instance().setObstacleLibrary(nullptr);
    }

    GameLayer* startRun(bool tutorial) {
        layer_ = addGameLayer(tutorial);
        return layer_;
    }

    tavelorn::Hero* hero() const { return layer_->getHero(); }
    static tavelorn::missions::MissionCenter& missions() {
        return *tavelorn::Game::instance().getMissionCenter();
    }
    /// The height of the ground on stage at x (the outlines of the segments on stage).
    float groundAt(float x) const {
        for (const auto& component : layer_->getCheckpoints()->getComponents()) {
            const auto& outline = component->outline;
            for (size_t i = 1; i < outline.size(); ++i) {
                if (outline[i - 1].x <= x && x <= outline[i].x) {
                    // Linear interpolation along the edge that spans x. Between (0, 0) and (10,
                    // -2), x = 4 gives t = 0.4 and a height of -0.8. The first matching edge wins,
                    // so an x on a shared point is answered by the edge that ends there. The
                    // search relies on outline points running left to right.
                    const float t = (x - outline[i - 1].x) / (outline[i].x - outline[i - 1].x);
                    return outline[i - 1].y + t * (outline[i].y - outline[i - 1].y);
                }
            }
        }
        ADD_FAILURE() << "no ground on stage at " << x;
        // ADD_FAILURE marks the test as failed but lets it go on, so some height must still be
        // returned.
        return 0.0f;
    }
    /// The hero's wheel is on the ground, not in it.
    void expectOnTheGround() const {
        const b2Vec2 wheel = hero()->getPhysicsWheel()->GetPosition();
        EXPECT_GT(wheel.y, groundAt(wheel.x)) << "at x " << wheel.x;
    }

    /// A frame with the hero put just past that point.
    void frameAt(const tavelorn::Vec2& at, float past = 0.1f) {
        // He lands slightly beyond the point in x, so that the frame sees it as passed, and one
        // unit above it, so that he starts clear of the ground.
        hero()->setPosition(engine::Vec2(at.x + past, at.y + 1.0f));
        frames(1);
    }

    GameLayer* layer_ = nullptr;
};

TEST_F(GameLayerTutorialTest, AFirstRunWalksThroughTheGeneratedCourseAndEndsItOnce) {
    ASSERT_NE(startRun(true), nullptr);
    tavelorn::tutorial::TutorialHandler* tutorial = layer_->getTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->isInitialized());
    EXPECT_TRUE(missions().isTutorialRunning());
    // The course is the first segment's.
    const auto& course = layer_->getCheckpoints()->getComponents().front();
    ASSERT_EQ(course->tutorialTriggers.size(), 10u);
    ASSERT_EQ(course->tutorialRestarts.size(), 7u);
    // Both lists are copied, so the points stay at hand whatever happens to the segment while the
    // hero moves along the course.
    const auto triggers = course->tutorialTriggers;
    const auto restarts = course->tutorialRestarts;
    TutorialLog log;
    frames(1);
    EXPECT_TRUE(log.steps.empty()) << "the run-up comes before the first trigger";

    for (int t = 0; t < 3; ++t) {
        frameAt(triggers[size_t(t)]);
    }
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2}));
    // A crash at step 3 puts him back where step 2 began and shows its hint again.
    hero()->crash(true);
    // The crash is acted on in the next frame, which moves him to restarts[2] and posts step 2 a
    // second time.
    frames(1);
    EXPECT_EQ(log.steps.back(), 2);
    EXPECT_NEAR(hero()->getPosition().x, restarts[2].x, 0.05f);
    // He drops onto the ground there and stays on it.
    frames(60);
    expectOnTheGround();

    for (int t = 3; t < 10; ++t) {
        frameAt(triggers[size_t(t)]);
        // These two steps also need their trick. The event is posted by hand after the trigger's
        // frame, so the hero performs no real sprint or double jump.
        if (t == tavelorn::tutorial::TutorialHandler::SPRINT_STEP) {
            events::postGameEvent(events::TrickEvent(TrickType::Sprint));
        } else if (t == tavelorn::tutorial::TutorialHandler::DOUBLE_JUMP_STEP) {
            events::postGameEvent(events::TrickEvent(TrickType::DoubleJump));
        }
    }
    // Ten triggers give nine different steps, 0 to 8. Step 2 appears twice because of the crash,
    // and the end is reported by its own event, not by a step 9.
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(log.ended, 1);
    EXPECT_FALSE(layer_->isTutorialActive());
    EXPECT_FALSE(missions().isTutorialRunning());
    // Going 30 units past the last trigger must not end the tutorial a second time.
    frameAt(triggers.back(), 30.0f);
    EXPECT_EQ(log.ended, 1);
}

TEST_F(GameLayerTutorialTest, ARunWithoutTheTutorialHasNoneAndHoldsNoMission) {
    ASSERT_NE(startRun(false), nullptr);
    EXPECT_EQ(layer_->getTutorial(), nullptr);
    EXPECT_FALSE(missions().isTutorialRunning());
    ASSERT_NE(layer_->getCheckpoints(), nullptr);
    EXPECT_EQ(layer_->getCheckpoints()->getComponents().size(), 2u);
}

TEST_F(GameLayerTutorialTest, ARunLeftDuringTheTutorialReleasesTheMissions) {
    ASSERT_NE(startRun(true), nullptr);
    EXPECT_TRUE(missions().isTutorialRunning());
    runScene();
    // The new scene lets the old run go, so the pointer must not be used from here on. The frame
    // after it gives the switch time to happen.
    layer_ = nullptr;
    frames(1);
    EXPECT_FALSE(missions().isTutorialRunning());
}

TEST_F(GameLayerTutorialTest, ARevivalPutsTheHeroOnTheGroundAtTheFarthestCheckpointAhead) {
    tavelorn::ObstaclesLoader::sharedInstance()->load();
    // The library has to be set before the layer is made, because the run's producer reads it
    // while generating segments.
    tavelorn::Game::instance().setObstacleLibrary(tavelorn::ObstaclesLoader::sharedInstance());
    ASSERT_NE(startRun(false), nullptr);
    frames(1);
    // Starting from the hero's own x leaves out checkpoints behind him. With the hero at 5 and
    // points at 3, 40 and 90 the result is 90, and with none ahead it stays 5 and the assertion
    // below stops the test.
    float farthest = hero()->getPosition().x;
    for (const auto& component : layer_->getCheckpoints()->getComponents()) {
        for (const tavelorn::Vec2& point : component->checkpoints) {
            farthest = std::max(farthest, point.x);
        }
    }
    ASSERT_GT(farthest, hero()->getPosition().x) << "an obstacle ahead on stage";
    TutorialLog log;

    hero()->resurrect();
    frames(1);
    EXPECT_NEAR(hero()->getPosition().x, farthest, 0.05f);
    EXPECT_GE(log.overviews, 1);
    frames(60);
    expectOnTheGround();
}

TEST_F(GameLayerTutorialTest, TheCheckpointsFollowTheSegmentsOnStage) {
    ASSERT_NE(startRun(false), nullptr);
    frames(1);
    for (int exchange = 0; exchange < 3; ++exchange) {
        SCOPED_TRACE(exchange);
        // Kept only to compare identity: after the exchange the former last segment must be the
        // first of the two, which shows that the oldest left and one new segment joined.
        const auto* newest = layer_->getCheckpoints()->getComponents().back().get();
        const engine::Vec2 threshold = layer_->getNextThreshold();
        frameAt({threshold.x, threshold.y}, 1.0f);
        ASSERT_EQ(layer_->getCheckpoints()->getComponents().size(), 2u);
        EXPECT_EQ(layer_->getCheckpoints()->getComponents().front().get(), newest);
    }
}

} // namespace
