#include "hero/states/CrashState.h"

#include <box2d/b2_body.h>

#include <algorithm>

#include "audio/AudioSystem.h"
#include "hero/Hero.h"

namespace tavelorn {

void CrashState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    Hero* hero = getHero();
    hero->showAnimation(kAnimationEndSlide, false);
    hero->showAnimation(kAnimationCrash, true);
    hero->getAudio().playGruntSound();
}

void CrashState::updateWithDeltaTime(float dt) {
    (void)dt;
    Hero* hero = getHero();
    hero->correctAngle();
    // The wheel brakes; harder once the run is lost, so that he comes to rest.
    hero->move(0.0f, hero->isGameEnded() ? 100.0f : 40.0f);
    if (const b2Body* body = hero->getBody()) {
        // The tumble slows down with him.
        hero->setAnimationTimescale(std::min(body->GetLinearVelocity().x / 10.0f, 1.0f));
    }
    hero->enforceGroundLimits();
}

void CrashState::willExitWithNextState(State* next) {
    (void)next;
    getHero()->setAnimationTimescale(1.0f);
    getHero()->showAnimation(kAnimationStandUp, true);
}

} // namespace tavelorn
