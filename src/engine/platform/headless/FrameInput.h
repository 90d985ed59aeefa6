#pragma once

namespace engine {

class TouchInput;

/// Input that is not a person's: a built-in player or a replay. The platform asks it for the
/// frame's input just before each frame runs, after the window's own events; it acts by moving
/// fingers on the platform's TouchInput (or by sending keys), exactly as a person would.
class FrameInput {
public:
    virtual ~FrameInput() = default;
    /// `frame` is the number of the frame about to run (Director::getTotalFrames() + 1).
    virtual void beforeFrame(unsigned frame, TouchInput& touches) = 0;
};

} // namespace engine
