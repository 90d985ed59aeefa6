/*
 * Turns tap, swipe, press and release requests into a queue of steps stamped with frame numbers,
 * which play() sends on as touch events when their frame comes. Each request starts at the frame
 * nextFree() gives, so the queue stays in frame order and play() need only look at its front.
 * Whether the finger is down, and where, changes as steps are played, not when they are planned.
 */
#include "autoplay/Gestures.h"

#include <algorithm>

#include "engine/platform/headless/TouchInput.h"

namespace tavelorn {

// With the last step planned for frame 12, a request at frame 10 starts at 13 and one at frame 20
// starts at 20.
unsigned Gestures::nextFree(unsigned now) const {
    return steps_.empty() ? now : std::max(now, steps_.back().frame + 1);
}

void Gestures::tap(unsigned now, const engine::Vec2& at, unsigned frames) {
    const unsigned start = nextFree(now);
    steps_.push_back({start, Kind::DOWN, at});
    // Even with 0 frames the lift comes one frame after the touch.
    steps_.push_back({start + std::max(1U, frames), Kind::UP, at});
}

void Gestures::swipe(unsigned now, const engine::Vec2& from, const engine::Vec2& by) {
    const unsigned start = nextFree(now);
    steps_.push_back({start, Kind::DOWN, from});
    steps_.push_back({start + 1, Kind::MOVE, from + by * 0.5f});
    steps_.push_back({start + 2, Kind::MOVE, from + by});
    steps_.push_back({start + 3, Kind::UP, from + by});
}

void Gestures::press(unsigned now, const engine::Vec2& at) {
    steps_.push_back({nextFree(now), Kind::DOWN, at});
}

void Gestures::release(unsigned now) {
    steps_.push_back({nextFree(now), Kind::UP, at_});
}

void Gestures::play(unsigned frame, engine::TouchInput& touches) {
    while (!steps_.empty() && steps_.front().frame <= frame) {
        const Step step = steps_.front();
        steps_.pop_front();
        switch (step.kind) {
        case Kind::DOWN:
            // A touch still held is ended first, so two never overlap.
            if (down_) {
                touches.touchEnded(finger_, at_);
            }
            ++finger_;
            ++touchCount_;
            down_ = true;
            at_ = step.at;
            touches.touchBegan(finger_, at_);
            break;
        case Kind::MOVE:
            if (down_) {
                at_ = step.at;
                touches.touchMoved(finger_, at_);
            }
            break;
        case Kind::UP:
            if (down_) {
                touches.touchEnded(finger_, down_ ? at_ : step.at);
                down_ = false;
            }
            break;
        }
    }
}

} // namespace tavelorn
