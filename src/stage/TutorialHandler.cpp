/*
 * Steps through the course's triggers as the hero's x reaches them and posts a hint event for the
 * steps up to LAST_STEP. Event callbacks only set flags, restartRequested_ for a failure and
 * mayAdvance_ for a trick; update acts on them, so the hero is not moved from inside a callback. A
 * pending restart comes before any trigger, and finished_ is final.
 */
#include "stage/TutorialHandler.h"

#include <algorithm>

#include "app/events/CrashEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/base/log/Log.h"
#include "hero/Hero.h"
#include "modules/Entity.h"
#include "stage/HeroPlacement.h"

namespace tavelorn::tutorial {

TutorialHandler::TutorialHandler(Hero* hero)
    : hero_(hero), listener_(events::subscribeGameEvents(this)) {}

TutorialHandler::~TutorialHandler() {
    events::unsubscribeGameEvents(listener_);
}

// An entity that is null or has no vector leaves an earlier course in place, yet still marks the
// handler initialized.
void TutorialHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    initialized_ = true;
    if (entity && entity->vector) {
        course_ = entity->vector;
    }
    if (!course_ || course_->tutorialTriggers.empty()) {
        engine::log("TutorialHandler: the first segment has no tutorial course");
    }
}

void TutorialHandler::onEventReceived(engine::EventCustom* event) {
    // A fatal hit that spends a spare life fails the step as a crash does.
    if (events::eventAs<events::CrashEvent>(event) != nullptr ||
        events::eventAs<events::SaveLifeEvent>(event) != nullptr) {
        if (step_ != CRASH_LESSON_STEP) {
            restartRequested_ = true;
        }
    } else if (const auto* trick = events::eventAs<events::TrickEvent>(event)) {
        if (trick->trick == events::TrickType::Sprint ||
            trick->trick == events::TrickType::DoubleJump) {
            mayAdvance_ = true;
        }
    }
}

void TutorialHandler::update(float heroX) {
    if (finished_ || !course_ || hero_ == nullptr) {
        return;
    }
    if (restartRequested_) {
        restart();
        // heroX is from before the move: the triggers wait for the next frame's.
        return;
    }
    const auto& triggers = course_->tutorialTriggers;
    if (step_ >= int(triggers.size()) || heroX < triggers[step_].x) {
        return;
    }
    if (!mayAdvance_) {
        // The hero is moved on the next call, through the same path as after a crash.
        restartRequested_ = true;
        return;
    }
    if (step_ > LAST_STEP) {
        finished_ = true;
        events::postGameEvent(events::TutorialEndedEvent());
        return;
    }
    hero_->setImmune(false);
    events::postGameEvent(events::TutorialStepEvent(step_));
    if (step_ == SPRINT_STEP || step_ == DOUBLE_JUMP_STEP) {
        // Cleared as the hint goes out, so a trick done earlier does not count: after trigger 5,
        // trigger 6 needs a new one.
        mayAdvance_ = false;
    }
    ++step_;
}

// step_ is left alone, so the same trigger is awaited again. With step_ 6 and enough restart
// points, the hero goes to point 5 and hint 5 is posted once more.
void TutorialHandler::restart() {
    restartRequested_ = false;
    const auto& restarts = course_->tutorialRestarts;
    // The course's last steps (the catapult) have no restart point of their own: they go back
    // to the last one laid.
    const int k = std::min(std::max(step_ - 1, 0), int(restarts.size()) - 1);
    if (k < 0) {
        engine::log("TutorialHandler: the course has no restart point, the step goes on");
        return;
    }
    hero_->setPosition(engine::Vec2(restarts[k].x, restarts[k].y + HERO_PLACEMENT_LIFT));
    hero_->crash(false);
    hero_->die(false);
    hero_->setImmune(false);
    events::postGameEvent(events::TutorialStepEvent(k));
}

} // namespace tavelorn::tutorial
