/*
 * Wraps each of three contact callbacks of the game's listener with a check of the hero before and
 * after. When he goes down inside the call, the other party of that contact is turned into a text,
 * which the solver reads to choose its next tap.
 */
#include "play/RuleWatch.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "hero/Hero.h"
#include "hero/State.h"
#include "hero/gameobjects/GameObject.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/states/CrashState.h"

namespace playcheck {

namespace {

namespace gameobjects = tavelorn::gameobjects;

// Words the solver looks for: a failure that names sliding is tried with a slide first.
std::string describe(int entityType) {
    // Types 7 and 13 must keep "slid" in their texts, since CourseSolver searches for those
    // letters to try a slide before a jump.
    switch (entityType) {
    case 1:
        return "crashed on the terrain";
    case 5:
        return "hit the side of an obstacle";
    case 7:
        return "touched a slidable piece without sliding";
    case 8:
        return "ran into a destructible piece";
    case 9:
        return "touched a passable piece";
    case 12:
        return "killed by spikes";
    case 13:
        return "killed by spikes not slid under";
    default:
        return "put down by a piece of type " + std::to_string(entityType);
    }
}

} // namespace

void RuleWatch::watch(tavelorn::Hero* hero) {
    hero_ = hero;
    setHero(hero);
}

bool RuleWatch::heroIsDown() const {
    if (hero_ == nullptr) {
        return false;
    }
    const tavelorn::State* state = hero_->getState();
    return hero_->isGameEnded() ||
           (state != nullptr && state->getStateType() == tavelorn::CrashState::CODE);
}

void RuleWatch::noteWhy(b2Contact* contact, bool wasDown) {
    // Records just the change from up to down, and the first one, so later contacts of a fallen
    // hero can't replace the cause.
    if (wasDown || !why_.empty() || !heroIsDown()) {
        return;
    }
    const gameobjects::GameObject* a =
        gameobjects::GameObject::fromBody(contact->GetFixtureA()->GetBody());
    const gameobjects::GameObject* b =
        gameobjects::GameObject::fromBody(contact->GetFixtureB()->GetBody());
    // The hero may be either fixture of the contact. A body without a game object ends up as type
    // -1.
    const gameobjects::GameObject* other =
        a != nullptr && a->getEntityType() == gameobjects::HeroObject::CODE ? b : a;
    why_ = describe(other == nullptr ? -1 : other->getEntityType());
}

void RuleWatch::BeginContact(b2Contact* contact) {
    // Must be read before the base call, because the game's rules may put the hero down inside it.
    const bool wasDown = heroIsDown();
    ContactListener::BeginContact(contact);
    noteWhy(contact, wasDown);
}

void RuleWatch::EndContact(b2Contact* contact) {
    const bool wasDown = heroIsDown();
    ContactListener::EndContact(contact);
    noteWhy(contact, wasDown);
}

void RuleWatch::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    const bool wasDown = heroIsDown();
    ContactListener::PreSolve(contact, oldManifold);
    noteWhy(contact, wasDown);
}

} // namespace playcheck
