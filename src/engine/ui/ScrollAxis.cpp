/*
 * Computes the position of scrolling content on one axis as a small state machine. press, drag and
 * release turn finger movement into a position and, at the end, a speed; step then advances
 * inertia or a timed move. Returns from beyond a bound and moves to a target share startMove and
 * differ in state_, which setBounds uses to decide what to correct. The caller supplies event
 * times and step lengths, both in seconds.
 */
#include "engine/ui/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Fast at first, slow at the end: at half the time, 1 - 0.125 = 0.875 of the way is done.
float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

} // namespace

void ScrollAxis::setBounds(float lowest, float highest) {
    // Keeps lowest_ <= highest_, which std::clamp requires; bounds of 10 and 0 both become 0.
    lowest_ = std::min(lowest, highest);
    highest_ = highest;
    if (state_ == State::IDLE) {
        position_ = clamp(position_);
    } else if (state_ == State::AUTO) {
        // The end point is corrected instead of the position, so the move carries on and ends
        // inside the new bounds.
        to_ = clamp(to_);
    }
}

void ScrollAxis::setOvershootLimit(float limit) {
    // A limit of at least 1 keeps the divisions by it in rubberBand finite.
    overshootLimit_ = std::max(1.0f, limit);
}

float ScrollAxis::clamp(float position) const {
    return std::clamp(position, lowest_, highest_);
}

void ScrollAxis::jumpTo(float position) {
    position_ = clamp(position);
    velocity_ = 0.0f;
    state_ = State::IDLE;
}

void ScrollAxis::scrollTo(float target, float duration, bool attenuated) {
    if (duration <= 0.0f) {
        jumpTo(target);
        return;
    }
    startMove(clamp(target), duration, attenuated, State::AUTO);
}

// Starts from the present position. The duration must be above 0 because step divides by it;
// scrollTo turns other durations into a jump.
void ScrollAxis::startMove(float target, float duration, bool attenuated, State state) {
    from_ = position_;
    to_ = target;
    elapsed_ = 0.0f;
    duration_ = duration;
    attenuated_ = attenuated;
    velocity_ = 0.0f;
    state_ = state;
}

void ScrollAxis::stop() {
    velocity_ = 0.0f;
    if (isOutOfBounds()) {
        startMove(clamp(position_), RETURN_TIME, true, State::RETURNING);
    } else {
        state_ = State::IDLE;
    }
}

// --- Fingers -----------------------------------------------------------------------------------

// Beyond a bound the content moves by L * (1 - 1 / (k * x / L + 1)) for a finger x beyond it:
// k * x at first, never L.
float ScrollAxis::rubberBand(float finger) const {
    // With a limit of 100, a finger 200 beyond the bound moves the content 100 * (1 - 1 / 2) = 50
    // beyond it.
    const float limit = overshootLimit_;
    auto overshoot = [&](float excess) {
        return limit * (1.0f - 1.0f / (RUBBER_BAND * excess / limit + 1.0f));
    };
    if (finger < lowest_) {
        return lowest_ - overshoot(lowest_ - finger);
    }
    if (finger > highest_) {
        return highest_ + overshoot(finger - highest_);
    }
    return finger;
}

// The inverse of rubberBand: content 50 beyond a bound with limit 100 gives a finger 200 beyond.
// Capping the overshoot just under the limit avoids dividing by zero when content is caught at
// full overshoot.
float ScrollAxis::fingerFor(float position) const {
    const float limit = overshootLimit_;
    auto excess = [&](float overshoot) {
        overshoot = std::min(overshoot, limit * 0.999f);
        return limit / RUBBER_BAND * overshoot / (limit - overshoot);
    };
    if (position < lowest_) {
        return lowest_ - excess(lowest_ - position);
    }
    if (position > highest_) {
        return highest_ + excess(position - highest_);
    }
    return position;
}

void ScrollAxis::press(float time) {
    state_ = State::DRAGGING;
    velocity_ = 0.0f;
    // Working back to the finger's place lets content caught beyond a bound follow on without a
    // jump at the first drag.
    finger_ = bounce_ ? fingerFor(position_) : position_;
    lastEventTime_ = time;
    samples_.clear();
}

void ScrollAxis::drag(float delta, float time) {
    if (state_ != State::DRAGGING) {
        press(time);
    }
    finger_ += delta;
    if (bounce_) {
        position_ = rubberBand(finger_);
    } else {
        // Clamping the finger itself means that a reversed drag moves the content at once, with no
        // travel beyond the bound to take back first.
        finger_ = clamp(finger_);
        position_ = finger_;
    }
    samples_.push_back({lastEventTime_, time, delta});
    lastEventTime_ = time;
    // Only the last window counts for the speed at release.
    const float horizon = time - VELOCITY_WINDOW;
    samples_.erase(std::remove_if(samples_.begin(), samples_.end(),
                                  [&](const Sample& s) { return s.end < horizon; }),
                   samples_.end());
}

void ScrollAxis::release(float time) {
    if (state_ != State::DRAGGING) {
        return;
    }
    // Samples are filtered again because the finger may have rested since the last drag; old ones
    // then add nothing and the speed is 0.
    float distance = 0.0f;
    float start = time;
    for (const Sample& sample : samples_) {
        if (sample.end >= time - VELOCITY_WINDOW) {
            distance += sample.delta;
            start = std::min(start, sample.start);
        }
    }
    // Moves reported within one frame still took about a frame.
    const float span = std::max(time - start, 1.0f / 60.0f);
    // Deltas of 10 and 20 over 0.05 s give 600 points a second; 5 points with no measurable time
    // count as 1/60 s and give 300.
    velocity_ = distance / span;
    samples_.clear();
    // Checked before inertia, so content beyond a bound returns even after a fast release.
    if (isOutOfBounds()) {
        startMove(clamp(position_), RETURN_TIME, true, State::RETURNING);
    } else if (inertia_ && std::fabs(velocity_) >= MIN_FLING_SPEED) {
        state_ = State::INERTIA;
    } else {
        velocity_ = 0.0f;
        state_ = State::IDLE;
    }
}

// --- Motion ------------------------------------------------------------------------------------

void ScrollAxis::step(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    switch (state_) {
    case State::IDLE:
    case State::DRAGGING:
        return;
    case State::INERTIA: {
        position_ += velocity_ * dt;
        if (!isOutOfBounds()) {
            // Exponential decay makes the loss of speed depend on elapsed time, not on the number
            // of steps.
            velocity_ *= std::exp(-dt / DECELERATION_TIME);
            if (std::fabs(velocity_) < STOP_SPEED) {
                velocity_ = 0.0f;
                state_ = State::IDLE;
            }
            return;
        }
        if (!bounce_) {
            jumpTo(position_);
            return;
        }
        velocity_ *= std::exp(-dt / OVERSHOOT_DECELERATION_TIME);
        const float overshoot = position_ < lowest_ ? lowest_ - position_ : position_ - highest_;
        // The overshoot is measured before the position is capped, so the check below still sees
        // that the limit was reached and starts the return.
        if (overshoot >= overshootLimit_) {
            position_ =
                position_ < lowest_ ? lowest_ - overshootLimit_ : highest_ + overshootLimit_;
        }
        if (overshoot >= overshootLimit_ || std::fabs(velocity_) < STOP_SPEED) {
            startMove(clamp(position_), RETURN_TIME, true, State::RETURNING);
        }
        return;
    }
    case State::RETURNING:
    case State::AUTO: {
        elapsed_ += dt;
        const float t = std::min(1.0f, elapsed_ / duration_);
        const float eased = attenuated_ ? easeOutCubic(t) : t;
        position_ = from_ + (to_ - from_) * eased;
        // Ending exactly on the target keeps rounding from leaving the content slightly beyond a
        // bound.
        if (t >= 1.0f) {
            position_ = to_;
            state_ = State::IDLE;
        }
        return;
    }
    }
}

} // namespace engine::ui
