#pragma once

#include <cstdint>
#include <deque>

#include "engine/base/math/Vec2.h"

namespace engine {
class TouchInput;
} // namespace engine

namespace tavelorn {

/// A built-in player's finger: gestures planned over the coming frames (down, moves, up) and
/// played on the platform's TouchInput as each frame comes, like a person's. One gesture at a
/// time; a new one waits until the last has lifted. Points are design points.
class Gestures {
public:
    /// A touch held for `frames` frames (at least one), then lifted where it went down.
    void tap(unsigned now, const engine::Vec2& at, unsigned frames = 2);
    /// Down at `from`, moved by `by` over two frames, lifted a frame later.
    void swipe(unsigned now, const engine::Vec2& from, const engine::Vec2& by);
    /// Down and kept down until release().
    void press(unsigned now, const engine::Vec2& at);
    /// Lifts a pressed finger at the next frame.
    void release(unsigned now);

    /// Plays what is due at `frame`.
    void play(unsigned frame, engine::TouchInput& touches);

    /// Something planned or a finger down.
    bool isBusy() const { return !steps_.empty() || down_; }
    bool isPressed() const { return down_ && steps_.empty(); }
    /// Touches begun so far.
    unsigned getTouchCount() const { return touchCount_; }

private:
    enum class Kind { DOWN, MOVE, UP };
    struct Step {
        unsigned frame;
        Kind kind;
        engine::Vec2 at;
    };
    unsigned nextFree(unsigned now) const;

    std::deque<Step> steps_;
    bool down_ = false;
    engine::Vec2 at_;
    int64_t finger_ = 1000;
    unsigned touchCount_ = 0;
};

} // namespace tavelorn
