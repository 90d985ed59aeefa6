/*
 * Launches the hero with the model's jump forces, then times the take-off. Updates set a flag once
 * the time is up, and the validity check reads it for states without a fixed answer.
 */
#include "hero/states/JumpState.h"

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/FlyState.h"
#include "hero/states/RollState.h"
#include "hero/states/SlideState.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void JumpState::didEnterWithPreviousState(State* previous) {
    Hero* hero = getHero();
    const bool fromRoll = previous != nullptr && previous->getStateType() == RollState::CODE;
    hero->showAnimation(kAnimationJump, !fromRoll);
    hero->jump(hero->getHeroModel()->JUMP_FORCE_X, hero->getHeroModel()->JUMP_FORCE_Y);
    // Reset on entry, so that time from an earlier jump does not count.
    mayLeave_ = false;
    elapsed_ = 0.0f;
    // Runs Fly's entry now; the machine still ends in Jump, which the first airborne frame
    // leaves for Fly.
    getStateMachine()->changeState<FlyState>();
    hero->getAudio().playJumpSound();
}

void JumpState::updateWithDeltaTime(float dt) {
    elapsed_ += dt;
    // Strictly greater: a sum of exactly 1.0 still holds him, 1.1 lets him go.
    if (elapsed_ > leave_after_seconds) {
        mayLeave_ = true;
    }
}

bool JumpState::isValidNextState(State* next) {
    const int type = next->getStateType();
    if (type == FlyState::CODE || type == CatapultLaunchState::CODE) {
        return true;
    }
    // Refused even after the second has passed.
    if (type == JumpState::CODE || type == SlideState::CODE) {
        return false;
    }
    return mayLeave_;
}

} // namespace tavelorn
