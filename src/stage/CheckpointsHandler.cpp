/*
 * Moves the hero forward after a spare life is used. The event handler just sets a flag; update()
 * later does the move, walking the checkpoints of the segments held in components_. push() and
 * pop() keep that list a queue, oldest segment first, and while the tutorial runs a spare life
 * does not set the flag.
 */
#include "stage/CheckpointsHandler.h"

#include "app/events/CameraOverviewEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "hero/Hero.h"
#include "modules/Entity.h"
#include "stage/HeroPlacement.h"

namespace tavelorn {

CheckpointsHandler* CheckpointsHandler::create(Hero* hero) {
    return engine::createObjectWith(
        new CheckpointsHandler(), [&](CheckpointsHandler& handler) { return handler.init(hero); });
}

CheckpointsHandler::~CheckpointsHandler() {
    // The listener was registered with this object as its target, so it must go before the object
    // does.
    events::unsubscribeGameEvents(listener_);
}

bool CheckpointsHandler::init(Hero* hero) {
    if (hero == nullptr) {
        engine::log("CheckpointsHandler: no hero to revive");
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    hero_ = hero;
    listener_ = events::subscribeGameEvents(this);
    scheduleUpdate();
    return true;
}

void CheckpointsHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (entity && entity->vector) {
        components_.push_back(entity->vector);
    }
}

void CheckpointsHandler::pop() {
    if (!components_.empty()) {
        components_.erase(components_.begin());
    }
}

void CheckpointsHandler::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* base = events::gameEventOf(event);
    if (base == nullptr) {
        return;
    }
    switch (base->getType()) {
    case events::SaveLifeEvent::CODE:
        if (!tutorialRunning_) {
            revivalPending_ = true;
        }
        break;
    case events::TutorialStartedEvent::CODE:
        tutorialRunning_ = true;
        break;
    case events::TutorialEndedEvent::CODE:
        tutorialRunning_ = false;
        break;
    default:
        break;
    }
}

void CheckpointsHandler::update(float) {
    if (!revivalPending_) {
        return;
    }
    // Cleared before the moves, so that a SaveLifeEvent arriving during them is kept for the next
    // update.
    revivalPending_ = false;
    // With the hero at 100 and points at 50, 120 and 180, 50 is skipped and he goes to 120, then
    // 180. A point exactly at his x counts too.
    for (const auto& component : components_) {
        for (const tavelorn::Vec2& point : component->checkpoints) {
            // Read again after every move: each move puts him on the checkpoint just passed.
            if (point.x >= hero_->getPosition().x) {
                hero_->setPosition(engine::Vec2(point.x, point.y + HERO_PLACEMENT_LIFT));
                events::postGameEvent(events::CameraOverviewEvent());
            }
        }
    }
}

} // namespace tavelorn
