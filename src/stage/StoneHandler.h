#pragma once

#include <memory>

#include "app/events/EventDelegate.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/scene/Node.h"
#include "modules/VectorComponent.h"
#include "stage/ComponentHandler.h"

namespace engine {
class EventListenerCustom;
class Sprite;
} // namespace engine

namespace tavelorn {

class GameState;
class Hero;
class Particles;
class Trail;

/// The boulder. Not a physics body: a sprite rolled along the terrain outlines of the segments
/// on stage, aiming at every 10th outline point ahead of it, at a speed from the run rules. It
/// starts 2 s after the last opening push (or when the tutorial ends), speeds up by the run's
/// addition at each crash, falls back to its base speed 20 s after the last one, and slows to a
/// stop when the run ends. It drags a Trail behind it and rumbles dust under it.
///
/// The step is a fixed amount a frame (speed / 60, or scaled during slow motion) whatever dt
/// is: the boulder keeps pace with the fixed-step physics, not with the wall clock.
///
/// The node stays at its parent's origin; the sprite, trail and dust are placed in the parent's
/// space (the terrain's). Main thread only.
class StoneHandler final
    : public engine::Node,
      public ComponentHandler<std::shared_ptr<copperleaf::modules::VectorComponent>>,
      public EventDelegate {
public:
    static constexpr float crash_reset_seconds = 20.0f;
    /// A target further ahead than this is jumped to at once.
    static constexpr float catch_up_distance = 20.0f;
    static constexpr float stone_scale = 0.03f;
    static constexpr float rumble_scale = 0.02f;
    static constexpr float rumble_drop = 1.5f;
    static constexpr float max_rumble_speed = 350.0f;
    /// Outlines of exactly this many points (the tutorial's flat stubs) are never aimed at;
    /// also the stride of the points looked at.
    static constexpr int outline_stride = 10;

    /// The boulder of the current run (Game::instance()'s state).
    static StoneHandler* create(Hero* hero);
    /// The boulder of the given run state (speeds are read from it).
    static StoneHandler* create(Hero* hero, std::shared_ptr<GameState> state);

    using engine::Node::init;
    bool init(Hero* hero, std::shared_ptr<GameState> state);

    // Segments on stage, oldest first.
    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    /// Puts the boulder just behind and below where the hero starts.
    void setStartingPosition(const engine::Vec2& p);
    /// Whether the trail covers p.
    bool doesOverlaps(const engine::Vec2& p) const;
    /// The run-ending rule: the hero at p is not clear ahead of the boulder's middle, and the
    /// trail covers him or the boulder is more than 20 units past him.
    bool overtakes(const engine::Vec2& heroPosition) const;
    /// Straight-line distance from the boulder to the hero, truncated.
    int distanceTo(const engine::Vec2& heroPosition) const;

    /// Ramps the speed from 0 to the base speed over 5 s.
    void startRolling();
    /// Ramps the speed back to the base speed over 1 s.
    void slowDown();

    void onEventReceived(engine::EventCustom* event) override;
    void update(float dt) override;

    /// The speed the ramps set (units per 60 frames); reaching 0 after the run ended pauses
    /// the trail.
    void setSpeed(float speed);
    float getSpeed() const { return speed_; }
    float getBaseSpeed() const { return baseSpeed_; }
    int getCrashCount() const { return crashCount_; }
    float getTimeSinceCrash() const { return timeSinceCrash_; }
    float getTimeStep() const { return timeStep_; }
    bool isStonePaused() const { return paused_; }
    bool isTutorial() const { return tutorial_; }
    bool hasTarget() const { return hasTarget_; }
    engine::Vec2 getTarget() const { return {targetX_, targetY_}; }
    float getGroundOffset() const { return groundOffset_; }
    float getHalfWidth() const { return halfWidth_; }
    Hero* getHero() const { return hero_; }
    engine::Sprite* getStone() const { return stone_; }
    Trail* getTrail() const { return trail_; }
    Particles* getRumble() const { return rumble_; }

private:
    StoneHandler();
    ~StoneHandler() override;

    /// Runs the one speed ramp (replacing the one in flight) to `to` over `seconds`.
    void rampSpeed(float from, float to, float seconds);
    /// Where the speed is heading: the end of the ramp in flight, else the speed itself.
    float heading() const;
    void findTarget();

    Hero* hero_ = nullptr;
    Trail* trail_ = nullptr;
    bool hasTarget_ = false;
    bool paused_ = true;
    bool tutorial_ = false;
    float timeStep_ = 1.0f / 60.0f;
    float groundOffset_ = 0.0f;
    float halfWidth_ = 0.0f;
    float directionCos_ = 0.0f;
    float directionSin_ = 0.0f;
    float angle_ = 0.0f;
    float speed_ = 0.0f;
    float baseSpeed_ = 0.0f;
    bool slowMotionOn_ = false;
    float slowMotionLeft_ = 0.0f;
    float slowMotionScale_ = 1.0f;
    float targetX_ = 0.0f;
    float targetY_ = 0.0f;
    float targetDx_ = 0.0f;
    float targetDy_ = 0.0f;
    int crashCount_ = 0;
    float timeSinceCrash_ = 0.0f;
    engine::Sprite* stone_ = nullptr;
    Particles* rumble_ = nullptr;
    engine::EventListenerCustom* listener_ = nullptr;

    std::shared_ptr<GameState> state_;
    bool ending_ = false;
    float rampTarget_ = 0.0f;
};

} // namespace tavelorn
