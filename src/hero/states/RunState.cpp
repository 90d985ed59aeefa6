/*
 * Drives the hero along the ground and decides when running counts as a crash. Entering picks the
 * sounds and animation from the state he came from; runUpdate then does each frame's work, and
 * RollState and SlideState use it too. Coming from CrashState sets blocked_, which
 * isValidNextState honours until runUpdate lifts it.
 */
#include "hero/states/RunState.h"

#include <box2d/b2_body.h>

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/FlyState.h"
#include "hero/states/RollState.h"
#include "rules/GameState.h"

namespace tavelorn {

void RunState::didEnterWithPreviousState(State* previous) {
    recovering_ = false;
    blocked_ = false;
    bool immediate = true;
    const int from = previous == nullptr ? -1 : previous->getStateType();
    AudioSystem& audio = getHero()->getAudio();
    if (from == RollState::CODE) {
        audio.playRollingSound();
        immediate = false;
    } else if (from == FlyState::CODE) {
        audio.playLandingSound();
    } else if (from == CrashState::CODE) {
        recoveryTime_ = 0.0f;
        recovering_ = true;
        blocked_ = true;
        immediate = false;
    }
    getHero()->showAnimation(kAnimationRun, immediate);
    audio.stopAirSound();
    audio.playFootstepsSound();
    stallTime_ = 0.0f;
}

void RunState::updateWithDeltaTime(float dt) {
    runUpdate(dt);
}

void RunState::runUpdate(float dt) {
    Hero* hero = getHero();
    hero->correctAngle();
    hero->correctForce();
    hero->move(hero->getGameState().getHeroSpeed(), 400.0f);
    // recovering_ stays set until the next entry; once past the limit, clearing blocked_ again
    // changes nothing.
    if (recovering_) {
        recoveryTime_ += dt;
        if (recoveryTime_ > recovery_seconds) {
            blocked_ = false;
        }
    }
    if (hero->getBody() != nullptr && hero->getBody()->GetLinearVelocity().x <= 0.0f) {
        // Moving forward does not reset stallTime_, so separate halts add up: 3 s and later 1.5 s
        // pass the limit of 4 s.
        stallTime_ += dt;
        if (stallTime_ > stall_seconds) {
            stallTime_ = 0.0f;
            getStateMachine()->forceState<CrashState>();
        }
    }
}

void RunState::willExitWithNextState(State* next) {
    (void)next;
    getHero()->getAudio().stopFootstepsSound();
    stallTime_ = 0.0f;
}

bool RunState::isValidNextState(State* next) {
    if (blocked_) {
        return next->getStateType() == CatapultLaunchState::CODE;
    }
    // Running cannot follow itself, which would start the footsteps again and clear stallTime_.
    return next->getStateType() != RunState::CODE;
}

} // namespace tavelorn
