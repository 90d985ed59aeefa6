/*
 * Speeds the hero up for a limited time, on top of whatever state getState() reports for him.
 * Entry starts the sound, streak and timer; each update sets the raised speed, moves the streak
 * and checks the time. Leaving ends the sound and streak.
 */
#include "hero/states/SprintState.h"

#include <box2d/b2_body.h>

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/IdleState.h"
#include "hero/states/SlideState.h"
#include "progression/HeroStats.h"
#include "rules/GameState.h"

namespace tavelorn {

void SprintState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    Hero* hero = getHero();
    hero->getAudio().playSprintSound();
    elapsed_ = 0.0f;
    hero->showStreak(true);
    if (const b2Body* body = hero->getBody()) {
        hero->renderMotionStreak(body->GetWorldCenter().x + 0.25f, body->GetWorldCenter().y - 0.5f);
    }
}

void SprintState::updateWithDeltaTime(float dt) {
    Hero* hero = getHero();
    hero->correctAngle();
    elapsed_ += dt;
    // The same call as in runUpdate with half as much speed again: a hero speed of 20 gives 30.
    hero->move(hero->getGameState().getHeroSpeed() * 1.5f, 400.0f);
    if (const b2Body* wheel = hero->getPhysicsWheel()) {
        const State* navigation = hero->getState();
        const bool sliding =
            navigation != nullptr && navigation->getStateType() == SlideState::CODE;
        hero->renderMotionStreak(wheel->GetWorldCenter().x + 0.25f,
                                 wheel->GetWorldCenter().y + (sliding ? -0.5f : 0.5f));
    }
    if (elapsed_ > hero->getHeroModel()->SPRINT_DURATION) {
        hero->showStreak(false);
        // isValidNextState refuses every state, so the sprint ends by force rather than through
        // changeState.
        getStateMachine()->forceState<IdleState>();
    }
}

void SprintState::willExitWithNextState(State* next) {
    (void)next;
    getHero()->getAudio().stopSprintSound();
    getHero()->showStreak(false);
}

} // namespace tavelorn
