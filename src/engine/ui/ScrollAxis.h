#pragma once

#include <vector>

namespace engine::ui {

/// The motion of a scrolling view's content along one axis: where the content is (its offset,
/// between the lowest and highest positions the view allows), dragged by a finger, carried on
/// by inertia, pulled back after overscrolling, or moved to a target over a time. No nodes, no
/// clock of its own: the view hands it times (seconds of its own updates) and steps it.
///
/// Dragging: the content follows the finger; beyond a bound it follows less and less (a rubber
/// band that never goes further than the overshoot limit) when bouncing is on, and stops at
/// the bound when it is off. Release: content left beyond a bound returns to it in 0.3 s; else,
/// with inertia on, a finger that was moving at release (its speed over the last 0.1 s) keeps
/// the content moving, slowing down exponentially (time constant 0.35 s) until it is slower than
/// 10 points a second; crossing a bound it stops at it, or with bouncing overshoots briefly and
/// returns.
class ScrollAxis {
public:
    enum class State { IDLE, DRAGGING, INERTIA, RETURNING, AUTO };

    static constexpr float RUBBER_BAND = 0.5f;
    static constexpr float VELOCITY_WINDOW = 0.1f;
    static constexpr float MIN_FLING_SPEED = 50.0f;
    static constexpr float STOP_SPEED = 10.0f;
    static constexpr float DECELERATION_TIME = 0.35f;
    static constexpr float OVERSHOOT_DECELERATION_TIME = 0.05f;
    static constexpr float RETURN_TIME = 0.3f;

    /// lowest <= highest (a larger lowest is taken as both). The position is brought inside
    /// unless a finger or a motion is moving it.
    void setBounds(float lowest, float highest);
    float getLowest() const { return lowest_; }
    float getHighest() const { return highest_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaEnabled() const { return inertia_; }
    /// How far beyond a bound the content may go (points, > 0).
    void setOvershootLimit(float limit);

    float getPosition() const { return position_; }
    float getVelocity() const { return velocity_; }
    State getState() const { return state_; }
    bool isMoving() const { return state_ != State::IDLE; }
    bool isOutOfBounds() const { return position_ < lowest_ || position_ > highest_; }
    float clamp(float position) const;

    /// Puts the content at the position (inside the bounds) and stops any motion.
    void jumpTo(float position);
    /// Moves to the position (inside the bounds) over `duration` seconds, easing out when
    /// `attenuated`, linearly otherwise; a duration of 0 or less jumps.
    void scrollTo(float target, float duration, bool attenuated);
    /// Stops any motion where it is; content beyond a bound is brought back to it.
    void stop();

    /// A finger goes down (stops any motion), moves by `delta`, comes up.
    void press(float time);
    void drag(float delta, float time);
    void release(float time);

    /// Advances inertia, returns and moves to targets by dt seconds.
    void step(float dt);

private:
    struct Sample {
        float start;
        float end;
        float delta;
    };

    void startMove(float target, float duration, bool attenuated, State state);
    float rubberBand(float fingerPosition) const;
    float fingerFor(float position) const;

    float lowest_ = 0.0f;
    float highest_ = 0.0f;
    float position_ = 0.0f;
    float velocity_ = 0.0f;
    bool bounce_ = true;
    bool inertia_ = true;
    float overshootLimit_ = 100.0f;
    State state_ = State::IDLE;

    // Dragging: where the finger would have put the content without the rubber band.
    float finger_ = 0.0f;
    float lastEventTime_ = 0.0f;
    std::vector<Sample> samples_;

    // Timed moves.
    float from_ = 0.0f;
    float to_ = 0.0f;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    bool attenuated_ = true;
};

} // namespace engine::ui
