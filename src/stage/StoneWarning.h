#pragma once

#include "engine/base/math/Vec2.h"

namespace tavelorn {

class AudioSystem;
class StoneHandler;

/// What the boulder's closeness asks of the run, one frame at a time: the HUD's warning and its
/// looped rumble, the camera's shake, and the sound of the boulder taking the hero over. The
/// gameplay layer and the HUD feed it StoneHandler::distanceTo of the hero and act on what it
/// reports; it plays and stops the sounds itself. Main thread only.
class StoneWarning {
public:
    /// Nearer than this the warning shakes, the loop plays and the camera shakes.
    static constexpr int close_distance = 30;
    /// From this far on the warning is hidden.
    static constexpr int clear_distance = 60;

    explicit StoneWarning(AudioSystem& audio) : audio_(audio) {}

    /// The HUD's warning for this frame's distance. Nearer than 30 it shows and shakes, and the
    /// loop plays once the run has started; from 30 the loop stops and the shaking with it, the
    /// warning staying up until 60.
    void update(int distance, bool runStarted);
    bool isShown() const { return shown_; }
    bool isShaking() const { return shaking_; }

    /// The camera's shake for this frame's distance: only nearer than 30, and only once the
    /// boulder has been more than 30 away (not at the start, where it sits beside the hero).
    bool shakesCamera(int distance);

    /// The run-ending rule: when the boulder has overtaken the hero at heroPosition, plays the
    /// takes-over sound (once a run) and returns true; the caller then ends the hero.
    bool checkOvertake(const StoneHandler& stone, const engine::Vec2& heroPosition);

private:
    AudioSystem& audio_;
    bool shown_ = false;
    bool shaking_ = false;
    bool shakeArmed_ = false;
};

} // namespace tavelorn
