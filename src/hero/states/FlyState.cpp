/*
 * Turns the airborne hero on each update and caps his speed through InAirState, unless entry found
 * that he came from a catapult or a ride-on.
 */
#include "hero/states/FlyState.h"

#include "hero/Hero.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/GliderAttachableState.h"
#include "hero/states/JumpState.h"
#include "hero/states/SlideState.h"

namespace tavelorn {

void FlyState::didEnterWithPreviousState(State* previous) {
    Hero* hero = getHero();
    hero->setBackflipRotation(0.0f);
    airLimits_ = true;
    // With no previous state, -1 matches neither code below, so the limits stay on.
    const int from = previous == nullptr ? -1 : previous->getStateType();
    // Both riding states share code 17, so this also covers leaving the horse.
    if (from == CatapultLaunchState::CODE || from == GliderAttachableState::CODE) {
        airLimits_ = false;
        return;
    }
    hero->showAnimation(kAnimationJump, true);
}

void FlyState::updateWithDeltaTime(float dt) {
    if (airLimits_) {
        InAirState::updateWithDeltaTime(dt);
    }
    getHero()->showAnimation(kAnimationJump, true);
    getHero()->rotate();
}

bool FlyState::isValidNextState(State* next) {
    const int type = next->getStateType();
    return type != JumpState::CODE && type != FlyState::CODE && type != SlideState::CODE;
}

} // namespace tavelorn
