#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "hero/HeroWorld.h"
#include "hero/states/CrashState.h"
#include "hero/states/IdleState.h"
#include "hero/states/RunState.h"
#include "modules/Entity.h"
#include "modules/VectorComponent.h"
#include "stage/TutorialHandler.h"

namespace {

using copperleaf::modules::Entity;
using copperleaf::modules::VectorComponent;
using tavelorn::events::TrickType;
using tavelorn::tutorial::TutorialHandler;
namespace events = tavelorn::events;

/// The steps the tutorial posts, in order, and how often it ended.
class StepLog : public tavelorn::EventDelegate {
public:
    StepLog() : listener_(events::subscribeGameEvents(this)) {}
    ~StepLog() override { events::unsubscribeGameEvents(listener_); }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    void onEventReceived(engine::EventCustom* event) override {
        if (const auto* step = events::eventAs<events::TutorialStepEvent>(event)) {
            steps.push_back(step->step);
        } else if (events::eventAs<events::TutorialEndedEvent>(event) != nullptr) {
            ++ended;
        }
    }

    std::vector<int> steps;
    int ended = 0;

private:
    engine::EventListenerCustom* listener_;
};

/// The real hero running on flat ground through a course shaped as the generator lays it: ten
/// triggers 30 units apart, a restart point at each of the first seven. The handler is driven
/// as the gameplay layer drives it, with the hero's x once a frame.
class TutorialHandlerTest : public tavelorn::testing::HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        auto segment = std::make_shared<Entity>();
        segment->vector = std::make_shared<VectorComponent>();
        course_ = segment->vector;
        for (int i = 0; i < 10; ++i) {
            const tavelorn::Vec2 at{30.0f * float(i + 1), 1.0f};
            course_->tutorialTriggers.push_back(at);
            if (i < 7) {
                course_->tutorialRestarts.push_back(at);
            }
        }
        tutorial_ = std::make_unique<TutorialHandler>(hero);
        tutorial_->push(segment);
        startRunning();
        log_ = std::make_unique<StepLog>();
    }

    void TearDown() override {
        log_.reset();
        tutorial_.reset();
        HeroWorld::TearDown();
    }

    float triggerX(int i) const { return course_->tutorialTriggers[size_t(i)].x; }
    /// A frame with the hero at trigger i's x (exactly: that counts as passing it).
    void reach(int i) { tutorial_->update(triggerX(i)); }
    /// Every trigger up to i, with the tricks the steps ask for.
    void playTo(int i) {
        for (int t = 0; t <= i; ++t) {
            reach(t);
            if (t == TutorialHandler::SPRINT_STEP) {
                events::postGameEvent(events::TrickEvent(TrickType::Sprint));
            } else if (t == TutorialHandler::DOUBLE_JUMP_STEP) {
                events::postGameEvent(events::TrickEvent(TrickType::DoubleJump));
            }
        }
    }

    std::shared_ptr<VectorComponent> course_;
    std::unique_ptr<TutorialHandler> tutorial_;
    std::unique_ptr<StepLog> log_;
};

TEST_F(TutorialHandlerTest, EachTriggerPostsItsStepAndTheTenthEndsTheTutorialOnce) {
    tutorial_->update(triggerX(0) - 0.01f);
    EXPECT_TRUE(log_->steps.empty());

    playTo(9);
    EXPECT_EQ(log_->steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(log_->ended, 1);
    EXPECT_TRUE(tutorial_->isFinished());

    // Finished: later frames and crashes do nothing.
    tutorial_->update(triggerX(9) + 50.0f);
    hero->crash(true);
    tutorial_->update(triggerX(9) + 60.0f);
    EXPECT_EQ(log_->steps.size(), 9u);
    EXPECT_EQ(log_->ended, 1);
}

TEST_F(TutorialHandlerTest, ACrashRestartsAtTheRestartPointOfTheStepBefore) {
    struct Case {
        int lastTrigger; // reached before the crash; -1: none yet
        int restartAt;   // -1: no restart
    };
    const std::vector<Case> cases = {
        {-1, 0}, // step 0: the first point
        {0, 0},  // step 1: the first point too
        {2, 2},
        {3, -1}, // the crash-recovery lesson: a crash is the lesson
        {4, 4},
        // After the catapult's trigger there is no restart point of its own: the last one.
        {7, 6},
        {8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "crash after trigger " << c.lastTrigger);
        tutorial_ = std::make_unique<TutorialHandler>(hero);
        auto segment = std::make_shared<Entity>();
        segment->vector = course_;
        tutorial_->push(segment);
        hero->setPosition(engine::Vec2(0.0f, 1.0f));
        playTo(c.lastTrigger);
        log_->steps.clear();
        const float x = c.lastTrigger >= 0 ? triggerX(c.lastTrigger) + 10.0f : 5.0f;
        hero->setPosition(engine::Vec2(x, 1.0f));
        hero->crash(true);
        ASSERT_EQ(navigation(), tavelorn::CrashState::CODE);

        tutorial_->update(x);
        if (c.restartAt < 0) {
            EXPECT_FALSE(tutorial_->isRestartRequested());
            EXPECT_TRUE(log_->steps.empty());
            EXPECT_NEAR(hero->getPosition().x, x, 0.05f);
            hero->crash(false);
            continue;
        }
        EXPECT_EQ(log_->steps, std::vector<int>{c.restartAt});
        EXPECT_NEAR(hero->getPosition().x, course_->tutorialRestarts[size_t(c.restartAt)].x, 0.05f);
        // Back on his feet and not immune; the step is the same one.
        EXPECT_EQ(navigation(), tavelorn::RunState::CODE);
        EXPECT_EQ(powers(), tavelorn::IdleState::CODE);
        EXPECT_FALSE(hero->isGameEnded());
        EXPECT_EQ(tutorial_->getStep(), c.lastTrigger + 1);
        // One restart: the next frame, where he now is, moves him no more. Before the first
        // trigger he is put on it, so that frame passes it.
        tutorial_->update(hero->getPosition().x);
        EXPECT_FALSE(tutorial_->isRestartRequested());
        const std::vector<int> expected =
            c.lastTrigger < 0 ? std::vector<int>{0, 0} : std::vector<int>{c.restartAt};
        EXPECT_EQ(log_->steps, expected);
    }
}

TEST_F(TutorialHandlerTest, ASpentSpareLifeFailsTheStepAsACrashDoes) {
    stats->lives = 1;
    makeHero();
    startRunning();
    tutorial_ = std::make_unique<TutorialHandler>(hero);
    auto segment = std::make_shared<Entity>();
    segment->vector = course_;
    tutorial_->push(segment);
    playTo(2);
    log_->steps.clear();
    hero->setPosition(engine::Vec2(triggerX(2) + 10.0f, 1.0f));

    hero->die(true);
    ASSERT_EQ(hero->getLives(), 0);
    tutorial_->update(triggerX(2) + 10.0f);
    EXPECT_EQ(log_->steps, std::vector<int>{2});
    EXPECT_NEAR(hero->getPosition().x, course_->tutorialRestarts[2].x, 0.05f);
}

TEST_F(TutorialHandlerTest, TheTriggerAfterTheSprintStepNeedsASprintOrADoubleJump) {
    struct Case {
        const char* name;
        bool trick;
        TrickType performed;
    };
    const std::vector<Case> cases = {
        {"without a trick", false, TrickType::Sprint},
        {"a backflip is not enough", true, TrickType::Backflip},
        {"a sprint", true, TrickType::Sprint},
        {"a double jump instead", true, TrickType::DoubleJump},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial_ = std::make_unique<TutorialHandler>(hero);
        auto segment = std::make_shared<Entity>();
        segment->vector = course_;
        tutorial_->push(segment);
        for (int t = 0; t <= TutorialHandler::SPRINT_STEP; ++t) {
            reach(t);
        }
        EXPECT_FALSE(tutorial_->mayAdvance());
        if (c.trick) {
            events::postGameEvent(events::TrickEvent(c.performed));
        }
        log_->steps.clear();

        reach(6);
        tutorial_->update(triggerX(6) + 1.0f);
        const bool passes = c.trick && c.performed != TrickType::Backflip;
        if (passes) {
            EXPECT_EQ(log_->steps, std::vector<int>{6});
        } else {
            // Put back where step 5 began, with its hint again; still waiting for the sprint.
            EXPECT_EQ(log_->steps, std::vector<int>{5});
            EXPECT_NEAR(hero->getPosition().x, triggerX(5), 0.05f);
            EXPECT_FALSE(tutorial_->mayAdvance());
            EXPECT_EQ(tutorial_->getStep(), 6);
        }
    }
}

TEST_F(TutorialHandlerTest, WithoutACourseNothingHappens) {
    TutorialHandler idle(hero);
    EXPECT_FALSE(idle.isInitialized());
    idle.update(1000.0f);
    hero->crash(true);
    idle.update(1000.0f);
    EXPECT_TRUE(log_->steps.empty());
    EXPECT_EQ(log_->ended, 0);
}

} // namespace
