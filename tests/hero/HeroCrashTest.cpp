// Crashes and what they cost: the taps needed to stand up, the immunity after it, the distance
// each crash reports, spare lives and the end of the run.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <vector>

#include "HeroWorld.h"
#include "app/events/CrashEvent.h"
#include "app/events/GameOverEvent.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/TapEvent.h"
#include "hero/states/CrashState.h"
#include "hero/states/IdleState.h"
#include "hero/states/ImmuneState.h"
#include "hero/states/RunState.h"
#include "hero/states/SprintState.h"

namespace tavelorn::testing {
namespace {

class HeroCrashTest : public HeroWorld {
protected:
    // A tap is a press and its release; ending on the release leaves the screen not held.
    void tap() {
        hero->onPressed(true);
        hero->onPressed(false);
    }
    // Moves only the main body, at its present height, and leaves the wheel behind. That is enough
    // for tests that read the distance at once, without running a frame.
    void moveTo(float x) {
        b2Body* body = hero->getBody();
        body->SetTransform(b2Vec2(x, body->GetPosition().y), 0.0f);
    }
};

// The hero's taps are taken off both ends of the range 9 to 15, and the result is held at 1 or
// more: 5 gives 4 to 10, 14 gives -5 to 1 and so 1, and 20 gives 1.
TEST_F(HeroCrashTest, ACrashTakesNineToFifteenTapsLessTheHeroesTapsAndAtLeastOne) {
    const struct {
        int heroTaps;
        int fewest;
        int most;
    } cases[] = {{0, 9, 15}, {5, 4, 10}, {14, 1, 1}, {20, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroTaps);
        // The number of taps varies from crash to crash, so each case is repeated to try several
        // values of the range.
        for (int run = 0; run < 8; ++run) {
            stats->taps = c.heroTaps;
            makeHero();
            startRunning();
            events->posted.clear();
            hero->crash(true);
            ASSERT_EQ(navigation(), CrashState::CODE);
            // The crash announces the full number of taps once, and each tap then posts how many
            // are left. Starting from 9, the taps post 8 down to 1, and the last one posts 0. If a
            // single tap is needed, the loop below does not run.
            const std::vector<int> announced = events->values(events::TapEvent::CODE);
            ASSERT_EQ(announced.size(), 1u);
            const int taps = announced[0];
            EXPECT_GE(taps, c.fewest);
            EXPECT_LE(taps, c.most);
            for (int left = taps - 1; left >= 1; --left) {
                tap();
                EXPECT_EQ(events->values(events::TapEvent::CODE).back(), left);
                EXPECT_EQ(navigation(), CrashState::CODE);
            }
            tap();
            EXPECT_EQ(events->values(events::TapEvent::CODE).back(), 0);
            EXPECT_EQ(navigation(), RunState::CODE) << "the last tap stands him up";
            EXPECT_EQ(powers(), ImmuneState::CODE);
        }
    }
}

TEST_F(HeroCrashTest, AnImmuneOrCrashedHeroIsNotCrashedAgain) {
    startRunning();
    // Events are not cleared in this test, so the count of one at the end covers this crash too:
    // an immune hero must not even post the event.
    hero->setImmune(true);
    hero->crash(true);
    EXPECT_EQ(navigation(), RunState::CODE);
    hero->setImmune(false);
    hero->crash(true);
    hero->crash(true);
    EXPECT_EQ(navigation(), CrashState::CODE);
    EXPECT_EQ(events->count(events::CrashEvent::CODE), 1);
}

TEST_F(HeroCrashTest, RecoveryPutsACrashedHeroBackOnHisFeetWithoutImmunity) {
    startRunning();
    // A sprint under way gives the idle check below something to prove, since the abilities would
    // otherwise be idle anyway.
    hero->getAbilitiesStateMachine()->forceState<SprintState>();
    hero->crash(true);
    // Drops the number announced by the crash, so that the 0 posted by the recovery stands alone.
    events->posted.clear();
    hero->crash(false);
    EXPECT_EQ(navigation(), RunState::CODE);
    EXPECT_EQ(powers(), IdleState::CODE);
    EXPECT_EQ(abilities(), IdleState::CODE);
    EXPECT_EQ(hero->getTapsToStandUp(), 0);
    EXPECT_EQ(events->values(events::TapEvent::CODE), std::vector<int>{0});
}

TEST_F(HeroCrashTest, EachCrashReportsTheDistanceSinceTheLastOne) {
    startRunning();
    // The distance counts from here: 57.8 - 10 = 47.8 is reported as 47, with the fraction cut
    // off. The next is 60.2 - 57.8 = 2.4, reported as 2; counting from the whole number 57 would
    // give 3.
    hero->setPosition(10.0f, 1.0f);
    moveTo(57.8f);
    hero->crash(true);
    // He must stand up first, because a hero already crashed reports no second crash.
    hero->crash(false);
    moveTo(60.2f);
    hero->crash(true);
    EXPECT_EQ(events->values(events::CrashEvent::CODE), (std::vector<int>{47, 2}));
}

TEST_F(HeroCrashTest, ASpareLifeSavesHimOnceThenTheRunEnds) {
    // The spare life has to be in the stats before the hero is made from them.
    stats->lives = 1;
    makeHero();
    startRunning();
    hero->die(true);
    EXPECT_EQ(events->count(events::SaveLifeEvent::CODE), 1);
    EXPECT_EQ(hero->getLives(), 0);
    EXPECT_TRUE(hero->isRessurected());
    EXPECT_FALSE(hero->isGameEnded());
    EXPECT_FALSE(hero->canResurrect());
    EXPECT_EQ(powers(), ImmuneState::CODE);
    EXPECT_EQ(navigation(), RunState::CODE);

    // Within the 5 s after it a fatal hit only puts him back into a run.
    frames(framesFor(4.5f));
    // Forcing the crash makes the return to a run visible; a hero already running would pass the
    // check without it.
    hero->getNavigationStateMachine()->forceState<CrashState>();
    hero->die(true);
    EXPECT_EQ(navigation(), RunState::CODE);
    EXPECT_EQ(events->count(events::GameOverEvent::CODE), 0);

    // Now 5.5 s have passed since he was saved, so the 5 s of protection are over.
    frames(framesFor(1.0f));
    EXPECT_FALSE(hero->isRessurected());
    // Lifted by hand, so that the result does not depend on how long the immunity lasts.
    hero->setImmune(false);
    hero->die(true);
    EXPECT_TRUE(hero->isGameEnded());
    EXPECT_EQ(navigation(), CrashState::CODE);
    EXPECT_EQ(events->count(events::GameOverEvent::CODE), 1);
    hero->die(true);
    EXPECT_EQ(events->count(events::GameOverEvent::CODE), 1) << "the run ends once";
    // A crashed hero whose run is lost does not stand up on taps.
    tap();
    EXPECT_EQ(navigation(), CrashState::CODE);
}

TEST_F(HeroCrashTest, APikeIsTheCauseOfDeathOnlyTheFirstTime) {
    startRunning();
    hero->setDiedByPike(true);
    EXPECT_EQ(gameState->getDeathType(), 2);
    // A different value is put in, so that a second write by the pike would show as 2.
    gameState->setDeathType(1);
    hero->setDiedByPike(true);
    EXPECT_EQ(gameState->getDeathType(), 1);
}

} // namespace
} // namespace tavelorn::testing
