// A first run's tutorial as the whole run's scene plays it: the gameplay layer and its tutorial
// over the generated course, and the heads-up display's hints and input, driven by a finger.
// The hero is put at each trigger in turn (the course's jumps and slides are the hero's own
// tests' business); the gestures the tutorial waits for are made on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "app/TutorialRunFixture.h"
#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "progression/MissionCenter.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/TutorialHandler.h"
#include "ui/hud/TutorialHints.h"

namespace tavelorn {
namespace {

using testing::TutorialLog;

class TutorialRunTest : public testing::TutorialRunFixture {};

TEST_F(TutorialRunTest, AFirstRunIsWalkedThroughEveryStepAndEndsTheTutorialOnce) {
    startFirstRun();
    TutorialLog log;
    EXPECT_TRUE(Game::instance().getMissionCenter()->isTutorialRunning());

    for (int t = 0; t <= 2; ++t) {
        reach(t);
        EXPECT_EQ(hud_->getHints().getStep(), t);
        dismissHint();
    }
    // A crash at step 3 goes back to where step 2 began, with its hint again.
    layer_->getHero()->crash(true);
    frames(3);
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_NEAR(layer_->getHero()->getPosition().x, course_->tutorialRestarts[2].x, 1.0f);
    dismissHint();

    // Step 3 is the crash-recovery lesson: crashing then is part of it.
    reach(3);
    layer_->getHero()->crash(true);
    frames(3);
    EXPECT_EQ(log.steps.back(), 3);
    layer_->getHero()->crash(false);
    frames(1);
    reach(4);

    // Step 5 teaches the sprint: reaching the next trigger without one goes back to step 5.
    events::postGameEvent(events::AdrenalineCollectedEvent());
    reach(5);
    reach(6);
    frames(1);
    EXPECT_EQ(log.steps.back(), 5) << "back at step 5";
    EXPECT_NEAR(layer_->getHero()->getPosition().x, course_->tutorialRestarts[5].x, 1.0f);
    dismissHint();
    swipe(120, 0);
    ASSERT_FALSE(log.tricks.empty());
    EXPECT_EQ(log.tricks.back(), events::TrickType::Sprint);

    // Step 6 teaches the double jump, with the adrenaline the course lays after its trigger.
    reach(6);
    EXPECT_EQ(log.steps.back(), 6);
    events::postGameEvent(events::AdrenalineCollectedEvent());
    dismissHint();
    swipe(0, 120);
    EXPECT_EQ(log.tricks.back(), events::TrickType::DoubleJump);

    for (int t = 7; t <= 9; ++t) {
        reach(t);
        if (hud_->getInput().isHintShown()) {
            dismissHint();
        }
    }
    EXPECT_EQ(log.steps, (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8}));
    EXPECT_EQ(log.ended, 1);
    EXPECT_FALSE(layer_->isTutorialActive());
    EXPECT_FALSE(hud_->isTutorialActive());
    EXPECT_TRUE(hud_->getInput().isInputEnabled());
    EXPECT_FALSE(Prefs::instance().showTutorial()) << "the next run has no tutorial";
    EXPECT_FALSE(Game::instance().getMissionCenter()->isTutorialRunning());
    EXPECT_FLOAT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);

    // Over for good.
    reach(9);
    frames(30);
    EXPECT_EQ(log.ended, 1);
}

} // namespace
} // namespace tavelorn
