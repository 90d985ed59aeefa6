/*
 * Rolls the boulder sprite along the terrain outlines, a fixed step a frame, at a speed driven by
 * ramp actions. push() and pop() keep the outlines that findTarget() searches; it stores a target
 * and a direction, and update() moves the sprite that way, then lets the target go once it is near
 * enough, so that the next frame aims again. Events change what update() works from: the pause and
 * tutorial flags, the crash count, slow motion and the ramp in flight. The positioning and
 * distance methods use the sprite unchecked, so init() must have succeeded first.
 */
#include "stage/StoneHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/events/CrashEvent.h"
#include "app/events/EndGameEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GamePausedEvent.h"
#include "app/events/GameResumedEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/MoveStoneEvent.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/SlowMotionEvent.h"
#include "app/events/TutorialEndedEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/shared/MathUtilities.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/MoveBy.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/actions/Spawn.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Particles.h"
#include "modules/Entity.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "stage/Trail.h"

namespace tavelorn {
namespace {

// Picks the speed ramp out from the node's other actions, so that rampSpeed() can stop it and
// heading() can tell whether one is still running.
constexpr int speed_ramp_tag = 0x570e;
constexpr char start_key[] = "stone_start";

constexpr float start_delay = 2.0f;
constexpr float start_ramp_seconds = 5.0f;
constexpr float ramp_seconds = 1.0f;
constexpr float stop_ramp_seconds = 3.0f;
constexpr float trail_fade = 6.0f;
constexpr float trail_min_segment = 0.01f;
constexpr float head_lift = 2.2f;
constexpr float rumble_speed_factor = 0.25f;
constexpr float roll_factor = 200.0f;
constexpr float roll_smoothing = 0.1f;
constexpr float push_rock_degrees = 10.0f;
constexpr float push_rock_distance = 0.2f;
constexpr float push_rock_seconds = 0.5f;

} // namespace

StoneHandler* StoneHandler::create(Hero* hero) {
    return create(hero, Game::instance().getGameState());
}

StoneHandler* StoneHandler::create(Hero* hero, std::shared_ptr<GameState> state) {
    return engine::createObjectWith(new StoneHandler(), [&](StoneHandler& handler) {
        return handler.init(hero, std::move(state));
    });
}

StoneHandler::StoneHandler() {
    listener_ = events::subscribeGameEvents(this);
}

StoneHandler::~StoneHandler() {
    events::unsubscribeGameEvents(listener_);
}

bool StoneHandler::init(Hero* hero, std::shared_ptr<GameState> state) {
    if (!Node::init()) {
        return false;
    }
    if (!state) {
        engine::log("StoneHandler: no run state");
        return false;
    }
    stone_ = engine::Sprite::createWithSpriteFrameName("obsidian_stone.png");
    if (stone_ == nullptr) {
        engine::log("StoneHandler: sprite frame 'obsidian_stone.png' is missing");
        return false;
    }
    hero_ = hero;
    state_ = std::move(state);
    speed_ = 0.0f;
    // Read once, so a later change to the state's stone speed is not picked up here; the addition
    // for a crash is read afresh each time.
    baseSpeed_ = state_->getStoneSpeed();
    crashCount_ = 0;
    paused_ = true;
    tutorial_ = false;
    stone_->setAnchorPoint({0.5f, 0.5f});
    stone_->setScale(stone_scale);
    addChild(stone_);
    hasTarget_ = false;
    scheduleUpdate();

    // Measured after the scale is set, so the trail width, ground offset and half width taken from
    // it are in scaled units.
    const engine::Rect box = stone_->getBoundingBox();
    // A missing trail or dust costs the look, not the run: the boulder still rolls and still
    // ends the run when it is past the hero.
    trail_ = Trail::create(trail_fade, trail_min_segment, 3.0f * box.size.width, {255, 255, 255},
                           "stone_trail.png");
    if (trail_ != nullptr) {
        addChild(trail_, -1);
    } else {
        engine::log("StoneHandler: the boulder rolls without its trail");
    }
    rumble_ = Particles::create("stone_rumble.plist");
    if (rumble_ != nullptr) {
        rumble_->setScale(rumble_scale);
        rumble_->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
        rumble_->setSpeed(0.0f);
        addChild(rumble_, -2);
    } else {
        engine::log("StoneHandler: the boulder rolls without its rumble");
    }
    // How far the middle of the boulder rides above the outline; findTarget() adds it to the aim.
    // A box 6 units high gives 3 - 0.7 = 2.3, which lets the boulder sink a little into the
    // ground.
    groundOffset_ = box.size.height / 2.0f - 0.7f;
    halfWidth_ = box.size.width / 2.0f;
    return true;
}

void StoneHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (entity && entity->vector) {
        components_.push_back(entity->vector);
    }
}

void StoneHandler::pop() {
    if (!components_.empty()) {
        // A target already taken from this outline stays good, because findTarget() copies its
        // coordinates.
        components_.erase(components_.begin());
    }
}

void StoneHandler::setStartingPosition(const engine::Vec2& p) {
    const engine::Rect box = stone_->getBoundingBox();
    stone_->setPosition(p.x - box.size.width / 3.0f, p.y + box.size.height / 2.0f - 2.3f);
    if (trail_ != nullptr) {
        trail_->setPosition(stone_->getPosition());
    }
}

bool StoneHandler::doesOverlaps(const engine::Vec2& p) const {
    return trail_ != nullptr && trail_->checkOverlap(p);
}

bool StoneHandler::overtakes(const engine::Vec2& heroPosition) const {
    const float sx = stone_->getPositionX();
    const float w = stone_->getBoundingBox().size.width;
    // With the boulder at x = 100 and 6 wide, a hero at 103 or further is clear. One at 90 is
    // caught only where the trail covers him, and one at 79 is caught in any case. Without a trail
    // only the distance test is left.
    return heroPosition.x < sx + w * 0.5f &&
           (doesOverlaps(heroPosition) || sx > heroPosition.x + catch_up_distance);
}

int StoneHandler::distanceTo(const engine::Vec2& heroPosition) const {
    const engine::Vec2 d = heroPosition - stone_->getPosition();
    return static_cast<int>(std::hypot(d.x, d.y));
}

void StoneHandler::startRolling() {
    rampSpeed(0.0f, baseSpeed_, start_ramp_seconds);
}

void StoneHandler::slowDown() {
    rampSpeed(speed_, baseSpeed_, ramp_seconds);
}

float StoneHandler::heading() const {
    // With a base speed of 10 and an addition of 2, a first crash ramps to 12. A second one while
    // the speed is still 11 then aims for 14, not 13.
    return getActionByTag(speed_ramp_tag) != nullptr ? rampTarget_ : speed_;
}

// One ramp at a time: two ramps on one setter would fight frame by frame, and the one that
// ends last would throw the other's change away.
void StoneHandler::rampSpeed(float from, float to, float seconds) {
    stopActionByTag(speed_ramp_tag);
    rampTarget_ = to;
    engine::ActionFloat* ramp =
        engine::ActionFloat::create(seconds, from, to, [this](float value) { setSpeed(value); });
    ramp->setTag(speed_ramp_tag);
    runAction(ramp);
}

void StoneHandler::setSpeed(float speed) {
    speed_ = speed;
    // The ending_ test is needed because the opening ramp starts from 0 too, and that must not
    // pause the trail. The comparison is exact, so it counts on the ramp delivering 0 itself as
    // its last value.
    if (ending_ && speed == 0.0f && trail_ != nullptr) {
        trail_->pauseTrail();
    }
}

void StoneHandler::onEventReceived(engine::EventCustom* event) {
    const events::BaseEvent* game = events::gameEventOf(event);
    if (game == nullptr) {
        return;
    }
    // The events in this first switch act during a tutorial as well, and each returns. All others
    // go on to the second switch, which a tutorial shuts off: a crash or a pause then changes
    // nothing here.
    switch (game->getType()) {
    case events::TutorialStartedEvent::CODE:
        tutorial_ = true;
        return;
    case events::TutorialEndedEvent::CODE:
        // Only the end of a tutorial that took the boulder over lets it go: an end without
        // a start (a run that skips the tutorial) must leave it to the opening pushes.
        if (tutorial_) {
            paused_ = false;
            tutorial_ = false;
            startRolling();
        }
        return;
    case events::SaveLifeEvent::CODE:
        // Clearing the count also keeps update() from starting a second slow-down when the quiet
        // time would have run out.
        crashCount_ = 0;
        timeSinceCrash_ = 0.0f;
        slowDown();
        return;
    case events::MoveStoneEvent::CODE:
        // Rocks the boulder 10 degrees and 0.2 units back in half a second, then forward again in
        // the next, for no net change. It runs on the sprite, so the speed ramp on the node is not
        // disturbed.
        stone_->runAction(engine::Spawn::create(
            engine::Sequence::create(
                engine::RotateBy::create(push_rock_seconds, -push_rock_degrees),
                engine::RotateBy::create(push_rock_seconds, push_rock_degrees)),
            engine::Sequence::create(
                engine::MoveBy::create(push_rock_seconds, engine::Vec2(-push_rock_distance, 0.0f)),
                engine::MoveBy::create(push_rock_seconds,
                                       engine::Vec2(push_rock_distance, 0.0f)))));
        return;
    default:
        break;
    }
    if (tutorial_) {
        return;
    }
    switch (game->getType()) {
    case events::GameStartedEvent::CODE:
        scheduleOnce(
            [this](float) {
                // The tutorial may have taken the boulder over during the delay.
                if (!tutorial_) {
                    paused_ = false;
                    startRolling();
                }
            },
            start_delay, start_key);
        break;
    case events::GamePausedEvent::CODE:
        paused_ = true;
        if (trail_ != nullptr) {
            trail_->pauseTrail();
        }
        break;
    case events::GameResumedEvent::CODE:
        paused_ = false;
        if (trail_ != nullptr) {
            trail_->resumeTrail();
        }
        break;
    case events::EndGameEvent::CODE:
        ending_ = true;
        // paused_ is left alone, so update() keeps rolling the boulder while the ramp brings it to
        // rest.
        rampSpeed(speed_, 0.0f, stop_ramp_seconds);
        if (rumble_ != nullptr) {
            rumble_->setVisible(false);
        }
        break;
    case events::CrashEvent::CODE:
        // heading() is worked out as an argument, before rampSpeed() stops the ramp it looks for;
        // asked afterwards it would give only the current speed.
        ++crashCount_;
        timeSinceCrash_ = 0.0f;
        // On top of where the speed is heading, so that crashes in quick succession each add
        // their share.
        rampSpeed(speed_, heading() + state_->getStoneSpeedAddition(), ramp_seconds);
        break;
    case events::SlowMotionEvent::CODE: {
        const auto* slow = static_cast<const events::SlowMotionEvent*>(game);
        slowMotionOn_ = slow->enabled;
        slowMotionLeft_ = slow->duration;
        slowMotionScale_ = slow->timeScale;
        break;
    }
    default:
        break;
    }
}

void StoneHandler::findTarget() {
    const engine::Vec2 position = stone_->getPosition();
    for (const auto& component : components_) {
        const auto& outline = component->outline;
        const auto count = static_cast<int>(outline.size());
        if (count == outline_stride) {
            continue;
        }
        // An outline of 35 points is tried at 0, 10 and 20; its last ten points are not looked at.
        for (int i = 0; i < count - outline_stride; i += outline_stride) {
            const Vec2& point = outline[static_cast<size_t>(i)];
            // The first point to the right wins. It is the nearest one only as long as the
            // segments, and the points within them, run from left to right.
            if (point.x > position.x) {
                targetX_ = point.x;
                targetY_ = point.y;
                targetDx_ = point.x - position.x;
                targetDy_ = point.y - position.y;
                // On flat ground, a boulder riding groundOffset_ above the outline has targetDy_
                // equal to -groundOffset_; the sum is 0 and it rolls level. Without the offset it
                // would head down into the ground.
                angle_ = std::atan2(targetDy_ + groundOffset_, targetDx_);
                directionCos_ = std::cos(angle_);
                directionSin_ = std::sin(angle_);
                hasTarget_ = true;
                return;
            }
        }
    }
}

void StoneHandler::update(float dt) {
    const engine::Vec2 position = stone_->getPosition();
    if (rumble_ != nullptr) {
        rumble_->setPosition(position.x, position.y - rumble_drop);
    }
    // Comes before the pause check, so the quiet time goes on counting in a paused update, and in
    // real dt rather than fixed steps.
    if (crashCount_ > 0) {
        timeSinceCrash_ += dt;
        if (timeSinceCrash_ > crash_reset_seconds) {
            slowDown();
            crashCount_ = 0;
            timeSinceCrash_ = 0.0f;
        }
    }
    if (paused_) {
        return;
    }
    if (!hasTarget_) {
        findTarget();
        if (!hasTarget_) {
            return; // nothing on stage ahead to roll to
        }
    }
    // A gap too wide to roll over is jumped in one frame. The trail is left where it was until the
    // next rolling step.
    if (targetDx_ > catch_up_distance) {
        stone_->setPosition(targetX_, targetY_);
        hasTarget_ = false;
        return;
    }
    if (slowMotionOn_ && slowMotionLeft_ > 0.0f) {
        // The time left runs down in real dt while the step stays a fraction of 1/60. At speed 12
        // and scale 0.5 the boulder covers 0.1 units a frame instead of 0.2, and the frame that
        // uses up the time already takes the full step.
        slowMotionLeft_ -= dt;
        timeStep_ = slowMotionScale_ / 60.0f;
        if (slowMotionLeft_ <= 0.0f) {
            timeStep_ = 1.0f / 60.0f;
            slowMotionOn_ = false;
        }
    } else {
        // Switched off early by the event: back to the normal step at once.
        timeStep_ = 1.0f / 60.0f;
    }
    const engine::Vec2 next(position.x + speed_ * directionCos_ * timeStep_,
                            position.y + speed_ * directionSin_ * timeStep_);
    stone_->setPosition(next);
    if (trail_ != nullptr) {
        trail_->setPosition(engine::Vec2(next.x, next.y + halfWidth_ * head_lift));
    }
    if (rumble_ != nullptr) {
        // The dust speeds up with the boulder until the cap, which is reached at a speed of 350 /
        // 0.25 = 1400.
        rumble_->setSpeed(std::min(speed_ * rumble_speed_factor, max_rumble_speed));
    }
    const float r = stone_->getRotation();
    // At speed 6 and the normal step the goal is 6 * 200 / 60 = 20 degrees on, and the smoothing
    // takes a tenth of that, 2 degrees a frame.
    stone_->setRotation(
        MathUtilities::lerp(r, r + speed_ * roll_factor * timeStep_, roll_smoothing));
    // A target that was not jumped to is at most catch_up_distance ahead, and the direction points
    // right, so with a speed of 0 or more this holds after the step and the aim is taken afresh
    // each frame.
    if (stone_->getPositionX() >= targetX_ - catch_up_distance) {
        hasTarget_ = false;
    }
}

} // namespace tavelorn
