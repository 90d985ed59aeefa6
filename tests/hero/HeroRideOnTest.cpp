// The hero on a ride-on: while he is on it, his input goes to it; getting off, or a spare life
// spent on it, puts him back in the air on his own.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "HeroWorld.h"
#include "hero/AttachableObject.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/GliderAttachableState.h"
#include "hero/states/HorseAttachableState.h"
#include "hero/states/RunState.h"

namespace tavelorn::testing {
namespace {

/// Counts what the hero hands on.
class CountingRideOn : public AttachableObject {
public:
    explicit CountingRideOn(bool glider) : glider_(glider) {}

    // Contact and movement calls do nothing and are not counted, so the ride-on has no physics of
    // its own and the map holds just attach, detach and input.
    void collide(HeroContacts*) override {}
    void onContact(bool) override {}
    void onAttach(Hero* hero) override {
        // Remembered so that onDetach can check that the same hero gets off who got on.
        rider = hero;
        ++calls["attach"];
    }
    void onDetach(Hero* hero) override {
        EXPECT_EQ(hero, rider);
        rider = nullptr;
        ++calls["detach"];
    }
    void onJump() override { ++calls["jump"]; }
    void onSlide() override { ++calls["slide"]; }
    void onDoubleJump() override { ++calls["doubleJump"]; }
    void onSprint() override { ++calls["sprint"]; }
    void onMove() override { ++calls["move"]; }
    // A press and its release have separate keys, so a lost release cannot hide behind a second
    // press.
    void onPressed(bool pressed) override { ++calls[pressed ? "press" : "release"]; }
    void onCatapultLaunch() override { ++calls["catapult"]; }
    void move(float, float) override {}
    void jump(float, float) override {}
    void rotate() override {}
    void crash(bool) override {}
    void die(bool) override {}
    void cleanPhysics() override {}
    float getBodyPositionX() override { return 0.0f; }
    bool isGlider() const override { return glider_; }

    Hero* rider = nullptr;
    // Looking up a missing key with [] adds it with the value 0. That makes the checks for "never
    // called" work, but such a lookup before the whole map is compared would add an entry and fail
    // the comparison.
    std::map<std::string, int> calls;

private:
    bool glider_;
};

// Holds one horse and one glider for the length of a test. They are made after the base world and
// released before it is torn down, while the hero still exists; every test here ends with him off
// both.
class HeroRideOnTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        horse_ = new CountingRideOn(false);
        glider_ = new CountingRideOn(true);
    }
    void TearDown() override {
        for (CountingRideOn* rideOn : {horse_, glider_}) {
            rideOn->release();
        }
        HeroWorld::TearDown();
    }

    // Compares the state object itself, not its type code, with the one findState returns from the
    // same machine.
    bool isIn(State* state) const { return hero->getState() == state; }

    CountingRideOn* horse_ = nullptr;
    CountingRideOn* glider_ = nullptr;
};

TEST_F(HeroRideOnTest, EveryInputGoesToTheRideOnWhileHeIsOnIt) {
    startRunning();
    hero->onAttach(horse_);
    ASSERT_EQ(horse_->rider, hero);
    ASSERT_TRUE(isIn(hero->getNavigationStateMachine()->findState<HorseAttachableState>()));
    hero->onJump();
    hero->onSlide();
    hero->onMove();
    hero->onSprint();
    hero->onDoubleJump();
    hero->onCatapultLaunch();
    hero->onPressed(true);
    hero->onPressed(false);
    const std::map<std::string, int> expected = {{"attach", 1},   {"jump", 1},   {"slide", 1},
                                                 {"move", 1},     {"sprint", 1}, {"doubleJump", 1},
                                                 {"catapult", 1}, {"press", 1},  {"release", 1}};
    // Comparing the whole map checks both ways: each input arrived exactly once, and nothing else
    // was counted, such as an early detach.
    EXPECT_EQ(horse_->calls, expected);
    EXPECT_TRUE(isIn(hero->getNavigationStateMachine()->findState<HorseAttachableState>()));
    EXPECT_FLOAT_EQ(hero->getAdrenaline(), 100.0f) << "the sprint was the ride-on's";

    hero->onDetach(horse_);
    EXPECT_EQ(horse_->calls["detach"], 1);
    EXPECT_EQ(hero->getAttached(), nullptr);
    EXPECT_EQ(navigation(), FlyState::CODE);
    // The count must stay at 1: after getting off, the jump no longer reaches the horse.
    hero->onJump();
    EXPECT_EQ(horse_->calls["jump"], 1) << "his own again";
}

TEST_F(HeroRideOnTest, AGliderIsHungFromAHorseRidden) {
    const struct { bool glider; } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glider ? "glider" : "horse");
        // Each case gets a new hero, who is idle until the start event, so he has to be started
        // again as well.
        makeHero();
        startRunning();
        hero->onAttach(c.glider ? glider_ : horse_);
        StateMachine* machine = hero->getNavigationStateMachine();
        EXPECT_EQ(isIn(machine->findState<GliderAttachableState>()), c.glider);
        EXPECT_EQ(isIn(machine->findState<HorseAttachableState>()), !c.glider);
        hero->onDetach(c.glider ? glider_ : horse_);
    }
}

TEST_F(HeroRideOnTest, ACrashedHeroDoesNotGetOn) {
    startRunning();
    // The crash has to come first: the refusal depends on the state he is in when the ride-on is
    // offered.
    hero->crash(true);
    hero->onAttach(glider_);
    EXPECT_EQ(glider_->calls["attach"], 0);
    EXPECT_EQ(hero->getAttached(), nullptr);
    EXPECT_EQ(navigation(), CrashState::CODE);
}

TEST_F(HeroRideOnTest, ALifeSpentOnARideOnGetsHimOff) {
    stats->lives = 1;
    // SetUp already made a hero before the extra life was set, so he is made again on the changed
    // attributes.
    makeHero();
    startRunning();
    hero->onAttach(horse_);
    hero->die(true);
    EXPECT_EQ(horse_->calls["detach"], 1);
    EXPECT_EQ(hero->getAttached(), nullptr);
    EXPECT_EQ(navigation(), RunState::CODE) << "the spent life stands him up";
}

} // namespace
} // namespace tavelorn::testing
