/*
 * Runs the slide as a timed variant of running: runUpdate keeps the hero moving while elapsed_
 * counts up to SLIDE_DURATION. Dust is placed anew below the wheel's centre each frame. Leaving
 * stops the sound and dust that the slide started, whichever state follows.
 */
#include "hero/states/SlideState.h"

#include <box2d/b2_body.h>

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/FlyState.h"
#include "hero/states/JumpState.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void SlideState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getHero()->showAnimation(kAnimationSlide, false);
    elapsed_ = 0.0f;
    finished_ = false;
    getHero()->getAudio().playSlideSound();
}

void SlideState::updateWithDeltaTime(float dt) {
    runUpdate(dt);
    Hero* hero = getHero();
    if (const b2Body* wheel = hero->getPhysicsWheel()) {
        hero->showParticles(true);
        hero->renderParticles(wheel->GetWorldCenter().x + 0.05f, wheel->GetWorldCenter().y - 0.6f);
    }
    elapsed_ += dt;
    if (elapsed_ > hero->getHeroModel()->SLIDE_DURATION) {
        // Must be set before changeState, since isValidNextState refuses RunState while finished_
        // is false.
        finished_ = true;
        getStateMachine()->changeState<RunState>();
    }
}

void SlideState::willExitWithNextState(State* next) {
    Hero* hero = getHero();
    hero->showAnimation(kAnimationEndSlide, false);
    hero->getAudio().stopSlideSound();
    hero->showParticles(false);
    if (next->getStateType() == RunState::CODE) {
        hero->showAnimation(kAnimationRun, true);
    }
}

bool SlideState::isValidNextState(State* next) {
    const int type = next->getStateType();
    // These three may cut the slide short; any other state has to wait until the time is up.
    if (type == JumpState::CODE || type == CatapultLaunchState::CODE || type == FlyState::CODE) {
        return true;
    }
    return finished_;
}

} // namespace tavelorn
