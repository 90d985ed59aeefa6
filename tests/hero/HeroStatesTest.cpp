// The hero's navigation machine on its own: which validated changes each state lets through and
// when, and what entering and leaving a state does to the figure, the sounds and the bodies.
// Time passes only through the machine's update here; the world does not step.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <string>

#include "HeroWorld.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/GliderAttachableState.h"
#include "hero/states/HorseAttachableState.h"
#include "hero/states/IdleState.h"
#include "hero/states/ImmuneState.h"
#include "hero/states/JumpState.h"
#include "hero/states/RollState.h"
#include "hero/states/RunState.h"
#include "hero/states/SlideState.h"

namespace tavelorn::testing {
namespace {

// Drives the hero's navigation machine from tables of states, with each Nav value standing for one
// state class. withState turns the value into the class that the machine's templates need, and the
// fixture builds on it: force enters a state regardless of the rules, request asks for a change
// that may be refused, and isIn checks where the machine ended up. A typical test forces a
// starting state, lets seconds update the machine, asks for a change or calls the hero, and then
// reads the state, figure, sound or velocity. A new state needs an enumerator, a name and a case
// in withState.
enum class Nav { Idle, Run, Jump, Slide, Fly, Roll, Crash, Catapult, Horse, Glider };

const char* name(Nav state) {
    // Indexed by the enumerator's value, so the order must match Nav exactly; a name out of place
    // would label failures with the wrong state.
    static const char* const names[] = {"Idle", "Run",   "Jump",     "Slide", "Fly",
                                        "Roll", "Crash", "Catapult", "Horse", "Glider"};
    return names[int(state)];
}

// Calls f.template operator()<T>() with the state class of `state`.
template <typename F>
bool withState(Nav state, F&& f) {
    // The bool that f returns is passed back, which is how request and isIn get their answers.
    // There is no default case; the return after the switch is reached only by a value outside the
    // enumerators.
    switch (state) {
    case Nav::Idle:
        return f.template operator()<IdleState>();
    case Nav::Run:
        return f.template operator()<RunState>();
    case Nav::Jump:
        return f.template operator()<JumpState>();
    case Nav::Slide:
        return f.template operator()<SlideState>();
    case Nav::Fly:
        return f.template operator()<FlyState>();
    case Nav::Roll:
        return f.template operator()<RollState>();
    case Nav::Crash:
        return f.template operator()<CrashState>();
    case Nav::Catapult:
        return f.template operator()<CatapultLaunchState>();
    case Nav::Horse:
        return f.template operator()<HorseAttachableState>();
    case Nav::Glider:
        return f.template operator()<GliderAttachableState>();
    }
    return false;
}

// Shorthands over the navigation machine for the tests below. None of them touches the powers
// machine, which the immunity test has to update itself.
class HeroStatesTest : public HeroWorld {
protected:
    StateMachine* machine() const { return hero->getNavigationStateMachine(); }

    void force(Nav state) {
        // The result is dropped, since a forced change is not subject to the rules: it can take
        // him out of Idle, which refuses every request in the table below.
        withState(state, [this]<typename T>() { return machine()->forceState<T>(); });
    }
    bool request(Nav state) {
        return withState(state, [this]<typename T>() { return machine()->changeState<T>(); });
    }
    bool isIn(Nav state) const {
        return withState(state, [this]<typename T>() {
            // findState gives the machine's own object for the class, so comparing pointers is
            // enough.
            return machine()->getCurrentState() == machine()->findState<T>();
        });
    }
    void seconds(float time) {
        // Time passes in whole updates of 1/60 s: 0.4 s is 24 updates, and 0 s is none, which
        // leaves the state just as it was entered.
        for (int i = 0; i < framesFor(time); ++i) {
            machine()->updateWithDeltaTime(1.0f / 60.0f);
        }
    }
    bool footstepsPlaying() const {
        return audio->getPlayingEffects().count("footsteps" + AudioSystem::extension) == 1;
    }
};

// One row of the table: where he starts, how long he stays there, what is asked for and whether it
// is granted.
struct TransitionCase {
    Nav before;     // the state the hero is put in (a Run state "after a crash" is made so)
    bool fromCrash; // `before` was entered from Crash
    float after;    // seconds spent in it first
    Nav requested;
    bool accepted;
};

TEST_F(HeroStatesTest, ValidatedChangesFollowEachStatesRules) {
    // Rows that differ only in time close in on a limit: a jump refuses Run after 0.9 s and grants
    // it after 1.1 s. All rows share one hero, so a plain Run row must not follow a row that ends
    // in Crash, or it would count as just up from a crash.
    const TransitionCase cases[] = {
        // Idle refuses everything: input cannot move him while he pushes the boulder.
        {Nav::Idle, false, 0.0f, Nav::Run, false},
        {Nav::Idle, false, 0.0f, Nav::Jump, false},
        {Nav::Idle, false, 0.0f, Nav::Slide, false},
        {Nav::Run, false, 0.0f, Nav::Run, false},
        {Nav::Run, false, 0.0f, Nav::Jump, true},
        {Nav::Run, false, 0.0f, Nav::Slide, true},
        {Nav::Run, false, 0.0f, Nav::Fly, true},
        // Just up from a crash only a catapult may take him, for half a second.
        {Nav::Run, true, 0.0f, Nav::Jump, false},
        {Nav::Run, true, 0.4f, Nav::Slide, false},
        {Nav::Run, true, 0.0f, Nav::Catapult, true},
        {Nav::Run, true, 0.6f, Nav::Jump, true},
        {Nav::Jump, false, 0.0f, Nav::Jump, false},
        {Nav::Jump, false, 0.0f, Nav::Slide, false},
        {Nav::Jump, false, 2.0f, Nav::Slide, false},
        {Nav::Jump, false, 0.0f, Nav::Fly, true},
        {Nav::Jump, false, 0.0f, Nav::Catapult, true},
        {Nav::Jump, false, 0.9f, Nav::Run, false},
        {Nav::Jump, false, 1.1f, Nav::Run, true},
        {Nav::Jump, false, 0.5f, Nav::Crash, false},
        {Nav::Slide, false, 0.0f, Nav::Jump, true},
        {Nav::Slide, false, 0.0f, Nav::Fly, true},
        {Nav::Slide, false, 0.0f, Nav::Catapult, true},
        {Nav::Slide, false, 0.5f, Nav::Slide, false},
        {Nav::Slide, false, 0.5f, Nav::Run, false},
        {Nav::Fly, false, 0.0f, Nav::Jump, false},
        {Nav::Fly, false, 0.0f, Nav::Fly, false},
        {Nav::Fly, false, 0.0f, Nav::Slide, false},
        {Nav::Fly, false, 0.0f, Nav::Run, true},
        {Nav::Fly, false, 0.0f, Nav::Roll, true},
        {Nav::Fly, false, 0.0f, Nav::Crash, true},
        {Nav::Roll, false, 0.0f, Nav::Roll, false},
        {Nav::Roll, false, 0.0f, Nav::Run, true},
        {Nav::Crash, false, 0.0f, Nav::Jump, false},
        {Nav::Crash, false, 0.0f, Nav::Slide, false},
        {Nav::Crash, false, 0.0f, Nav::Catapult, false},
        {Nav::Crash, false, 0.0f, Nav::Run, false},
        {Nav::Catapult, false, 0.0f, Nav::Run, false},
        {Nav::Catapult, false, 0.0f, Nav::Fly, true},
        {Nav::Horse, false, 0.0f, Nav::Fly, false},
        {Nav::Glider, false, 0.0f, Nav::Run, false},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(std::string(name(c.before)) + (c.fromCrash ? " (up from a crash)" : "") +
                     " after " + std::to_string(c.after) + " s, asked for " + name(c.requested));
        // Run has to be entered from Crash itself, because its short refusal of input depends on
        // the state before it.
        if (c.fromCrash) {
            force(Nav::Crash);
        }
        force(c.before);
        ASSERT_TRUE(isIn(c.before));
        seconds(c.after);
        // If the state had ended during the wait, the request would be testing another state's
        // rules.
        ASSERT_TRUE(isIn(c.before)) << "left on its own";
        EXPECT_EQ(request(c.requested), c.accepted);
        // A refused request must also leave him where he was, not merely return false.
        EXPECT_TRUE(isIn(c.accepted ? c.requested : c.before));
    }
}

TEST_F(HeroStatesTest, TakeOffStaysInJumpUntilTheFirstFrameInTheAir) {
    force(Nav::Run);
    // The jump's entry runs Fly's entry at once (with Run behind it): Fly keeps that previous
    // state, but the machine stays in Jump.
    hero->onJump();
    EXPECT_TRUE(isIn(Nav::Jump));
    // The world has not stepped, so this speed comes from the jump's entry and not from simulated
    // movement.
    EXPECT_GT(hero->getBody()->GetLinearVelocity().y, 10.0f) << "the take-off impulse";
    // The report of lost ground contact is given by hand, as no step will produce it.
    hero->onGroundContact(false);
    EXPECT_TRUE(isIn(Nav::Fly));
}

TEST_F(HeroStatesTest, ASlideEndsByItselfAfterItsDurationAndThenAnotherMayStart) {
    stats->SLIDE_DURATION = 0.5f;
    force(Nav::Run);
    hero->onSlide();
    ASSERT_TRUE(isIn(Nav::Slide));
    // 27 updates make 0.45 s, and the 6 below bring it to 0.55 s, past the duration of 0.5 s. The
    // slide asked for in between must not restart the clock, or he would still be sliding at the
    // end.
    seconds(0.45f);
    EXPECT_TRUE(isIn(Nav::Slide));
    hero->onSlide();
    EXPECT_TRUE(isIn(Nav::Slide));
    seconds(0.1f);
    EXPECT_TRUE(isIn(Nav::Run)) << "the slide lasted its duration";
    hero->onSlide();
    EXPECT_TRUE(isIn(Nav::Slide));
}

struct EntryCase {
    Nav state;
    int animation;       // what the figure shows after entering
    int track;           // the skeleton track to look at
    const char* playing; // the animation on it ("" for an empty track)
};

TEST_F(HeroStatesTest, EnteringAStateShowsItsAnimation) {
    // Slide and Roll show their animation on track 1, the others on track 0, so each row names the
    // track to look at as well as the code the hero reports.
    const EntryCase cases[] = {
        {Nav::Run, kAnimationRun, 0, "Run"},
        {Nav::Slide, kAnimationSlide, 1, "slide-A-toFloor"},
        {Nav::Crash, kAnimationCrash, 0, "crash-A"},
        {Nav::Roll, kAnimationRollLanding, 1, "jump-D-FromRoll-ToLandRoll"},
        {Nav::Catapult, kAnimationJump, 0, "jump-A"},
        {Nav::Horse, kAnimationHorseRiding, 0, "horse_riding_2"},
        {Nav::Glider, kAnimationGliding, 0, "gliding"},
    };
    engine::SkeletonNode* figure = hero->getRunningSkeleton();
    ASSERT_NE(figure, nullptr);
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(name(c.state));
        // From Fly, which clears track 1 on its way out of nothing: every case starts alike.
        force(Nav::Idle);
        // No row expects this animation, and the tracks are emptied after it, so what is found
        // later must come from entering the state and not from the row before.
        hero->showAnimation(kAnimationEndSlide, true);
        figure->clearTracks();
        force(c.state);
        EXPECT_EQ(hero->getCurrentAnimation(), c.animation);
        const engine::TrackEntry* entry = figure->getCurrent(c.track);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getAnimation().name, c.playing);
    }
}

TEST_F(HeroStatesTest, RunPlaysFootstepsUntilItIsLeft) {
    force(Nav::Run);
    EXPECT_TRUE(footstepsPlaying());
    // The jump is accepted from Run, so the footsteps have to stop as that state is left, with no
    // update in between.
    hero->onJump();
    EXPECT_FALSE(footstepsPlaying());
}

TEST_F(HeroStatesTest, LeavingASlideForRunShowsTheRunAtOnce) {
    force(Nav::Run);
    hero->onSlide();
    ASSERT_EQ(hero->getCurrentAnimation(), kAnimationSlide);
    force(Nav::Run);
    EXPECT_EQ(hero->getCurrentAnimation(), kAnimationRun);
    EXPECT_EQ(hero->getRunningSkeleton()->getCurrent(1), nullptr) << "the slide track is cleared";
}

TEST_F(HeroStatesTest, LeavingACrashStandsHimUpAtNormalSpeed) {
    force(Nav::Crash);
    // Slowed on purpose: without this the speed would be 1 already and the check below would prove
    // nothing.
    hero->setAnimationTimescale(0.3f);
    force(Nav::Run);
    EXPECT_EQ(hero->getRunningSkeleton()->getTimeScale(), 1.0f);
    // Run entered from a crash begins with the getting-up animation instead of the plain "Run"
    // that the entry table expects.
    EXPECT_EQ(hero->getRunningSkeleton()->getCurrent(0)->getAnimation().name, "crash-C-ToRun");
}

TEST_F(HeroStatesTest, FlightAfterACatapultOrARideIsNotSpeedCapped) {
    const struct {
        Nav before;
        bool limited;
    } cases[] = {{Nav::Run, true},
                 {Nav::Catapult, false},
                 {Nav::Glider, false},
                 {Nav::Horse, false},
                 {Nav::Roll, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.before));
        force(c.before);
        // Fly decides by the state it was entered from, so the earlier state has to be forced
        // directly before it.
        force(Nav::Fly);
        EXPECT_EQ(machine()->findState<FlyState>()->hasAirLimits(), c.limited);
        // 40 is well above the cap of 15. As the world does not step, the cap is the one thing
        // that can change the wheel's speed during the single update that follows.
        hero->getPhysicsWheel()->SetLinearVelocity(b2Vec2(40.0f, 0.0f));
        seconds(1.0f / 60.0f);
        EXPECT_EQ(hero->getPhysicsWheel()->GetLinearVelocity().x, c.limited ? 15.0f : 40.0f);
    }
}

TEST_F(HeroStatesTest, GlidingSlowsTheFigureUntilHeLetsGo) {
    force(Nav::Glider);
    EXPECT_FLOAT_EQ(hero->getRunningSkeleton()->getTimeScale(), 0.2f);
    // Nothing is updated between the two changes, so the normal speed must be restored by the
    // change of state itself.
    force(Nav::Fly);
    EXPECT_FLOAT_EQ(hero->getRunningSkeleton()->getTimeScale(), 1.0f);
}

TEST_F(HeroStatesTest, GettingOffTheHorseIntoTheAirThrowsHimForward) {
    const struct {
        Nav next;
        bool thrown;
    } cases[] = {{Nav::Fly, true}, {Nav::Run, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.next));
        // The first case throws him, and without a step that velocity would stay; clearing it
        // keeps the second case from looking thrown too.
        hero->getBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        force(Nav::Horse);
        force(c.next);
        const b2Vec2 velocity = hero->getBody()->GetLinearVelocity();
        // A throw has to be both forward and upward, so the two speeds are tested together.
        EXPECT_EQ(velocity.x > 20.0f && velocity.y > 10.0f, c.thrown);
    }
}

TEST_F(HeroStatesTest, ImmunityLastsTheHeroesImmunityTime) {
    stats->immunity = 1.0f;
    // This local hides the fixture's powers() method, hence the this-> in the checks below.
    StateMachine* powers = hero->getPowersStateMachine();
    hero->setImmune(true);
    // 57 updates make 0.95 s and 6 more make 1.05 s, on either side of the 1 s set above. Immunity
    // lives in the powers machine, which the seconds helper does not update.
    for (int i = 0; i < framesFor(0.95f); ++i) {
        powers->updateWithDeltaTime(1.0f / 60.0f);
    }
    EXPECT_EQ(this->powers(), ImmuneState::CODE);
    for (int i = 0; i < framesFor(0.1f); ++i) {
        powers->updateWithDeltaTime(1.0f / 60.0f);
    }
    EXPECT_EQ(this->powers(), IdleState::CODE);
}

} // namespace
} // namespace tavelorn::testing
