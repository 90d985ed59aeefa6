/*
 * Drives the checkpoints handler with a real hero and reads the result from two places: the hero's
 * x and the number of camera overview events, one for each checkpoint he is moved to. Tests push
 * segments, post a save-life event (or let the hero die with a life to spare) and then run a
 * frame, because the event only marks the revival as pending and the frame carries it out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/events/CameraOverviewEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "hero/HeroWorld.h"
#include "modules/Entity.h"
#include "modules/VectorComponent.h"
#include "stage/CheckpointsHandler.h"

namespace {

using copperleaf::modules::Entity;
using copperleaf::modules::VectorComponent;
using tavelorn::CheckpointsHandler;
namespace events = tavelorn::events;

/// The real hero on flat ground with a checkpoints handler over segments of given checkpoints.
class CheckpointsHandlerTest : public tavelorn::testing::HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        handler_ = CheckpointsHandler::create(hero);
        ASSERT_NE(handler_, nullptr);
        scene->addChild(handler_);
    }

    // The scene holds the handler as a child, so the plain pointer is dropped before the base
    // class takes the world down.
    void TearDown() override {
        handler_ = nullptr;
        HeroWorld::TearDown();
    }

    // An empty list still pushes a segment, one that has no checkpoints. The height follows x: 80
    // gives 1.8 and -40 gives 0.6.
    void pushSegment(const std::vector<float>& xs) {
        auto entity = std::make_shared<Entity>();
        entity->vector = std::make_shared<VectorComponent>();
        for (float x : xs) {
            // Each at a height of its own, to tell where he went.
            entity->vector->checkpoints.push_back({x, 1.0f + x / 100.0f});
        }
        handler_->push(entity);
    }

    // The count grows through the whole test, so tests that revive more than once compare it with
    // an earlier reading.
    int overviews() const { return events->count(events::CameraOverviewEvent::CODE); }
    float heroX() const { return hero->getPosition().x; }

    CheckpointsHandler* handler_ = nullptr;
};

TEST_F(CheckpointsHandlerTest, RevivalMovesTheHeroThroughEveryCheckpointAheadToTheFarthest) {
    struct Case {
        const char* name;
        std::vector<float> older;
        std::vector<float> newer;
        int moves;
        float endX;
    };
    const float here = heroX();
    // He starts at x 0. In the second case -30 is behind him, and 20, 45 and 80 make three moves
    // ending at 80. The third shows that a checkpoint at his own x counts as ahead.
    const std::vector<Case> cases = {
        {"none ahead", {-40.0f, -10.0f}, {}, 0, here},
        {"three ahead over two segments", {-30.0f, 20.0f}, {45.0f, 80.0f}, 3, 80.0f},
        {"one exactly where he stands", {-5.0f, here}, {}, 1, here},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->setPosition(engine::Vec2(0.0f, 1.0f));
        // Segments of the previous case would otherwise add their checkpoints to this one.
        while (!handler_->getComponents().empty()) {
            handler_->pop();
        }
        pushSegment(c.older);
        pushSegment(c.newer);
        const int before = overviews();

        events::postGameEvent(events::SaveLifeEvent());
        EXPECT_TRUE(handler_->isRevivalPending());
        EXPECT_EQ(overviews(), before) << "the move waits for the next frame";
        frames(1);

        EXPECT_FALSE(handler_->isRevivalPending());
        EXPECT_EQ(overviews() - before, c.moves);
        EXPECT_NEAR(heroX(), c.endX, 0.05f);
    }
}

TEST_F(CheckpointsHandlerTest, TwoRevivalsBeforeTheNextFrameMakeOnePass) {
    pushSegment({10.0f, 20.0f, 30.0f});
    events::postGameEvent(events::SaveLifeEvent());
    events::postGameEvent(events::SaveLifeEvent());
    // Three frames leave room for a second pass to show up. It would raise the count above 3,
    // since the checkpoint at 30, where he then stands, still counts as ahead.
    frames(3);
    EXPECT_EQ(overviews(), 3);
    EXPECT_NEAR(heroX(), 30.0f, 0.05f);
}

TEST_F(CheckpointsHandlerTest, DuringTheTutorialARevivalMovesNobody) {
    pushSegment({10.0f, 20.0f});
    events::postGameEvent(events::TutorialStartedEvent());
    events::postGameEvent(events::SaveLifeEvent());
    frames(1);
    EXPECT_EQ(overviews(), 0);
    EXPECT_NEAR(heroX(), 0.0f, 0.05f);

    events::postGameEvent(events::TutorialEndedEvent());
    events::postGameEvent(events::SaveLifeEvent());
    frames(1);
    EXPECT_EQ(overviews(), 2);
    EXPECT_NEAR(heroX(), 20.0f, 0.05f);
}

TEST_F(CheckpointsHandlerTest, APoppedSegmentsCheckpointsAreNoLongerUsed) {
    pushSegment({10.0f});
    pushSegment({});
    // The pop takes the oldest segment, the one with the checkpoint at 10, and leaves the empty
    // one.
    handler_->pop();
    ASSERT_EQ(handler_->getComponents().size(), 1u);
    events::postGameEvent(events::SaveLifeEvent());
    frames(1);
    EXPECT_EQ(overviews(), 0);
    EXPECT_NEAR(heroX(), 0.0f, 0.05f);
}

TEST_F(CheckpointsHandlerTest, ASpareLifeRevivesTheHeroAtTheFarthestCheckpointAhead) {
    stats->lives = 1;
    makeHero();
    // The handler from SetUp was created with the hero that makeHero has just replaced, so a new
    // one is needed for this hero.
    scene->removeChild(handler_);
    handler_ = CheckpointsHandler::create(hero);
    ASSERT_NE(handler_, nullptr);
    scene->addChild(handler_);
    startRunning();
    pushSegment({-20.0f, 15.0f});
    pushSegment({35.0f, 60.0f});
    const int before = overviews();

    // No event is posted by hand here: the death itself must lead to the revival. Of the four
    // checkpoints 15, 35 and 60 are ahead, hence three moves.
    hero->die(true);
    ASSERT_EQ(hero->getLives(), 0);
    ASSERT_TRUE(hero->isRessurected());
    frames(1);

    EXPECT_EQ(overviews() - before, 3);
    EXPECT_NEAR(heroX(), 60.0f, 0.05f);
    // The physics body must have moved too, not just the hero's node.
    EXPECT_NEAR(hero->getBody()->GetPosition().x, 60.0f, 0.05f);
    EXPECT_FALSE(hero->isGameEnded());
}

} // namespace
