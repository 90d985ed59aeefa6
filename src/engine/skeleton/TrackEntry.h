#pragma once

#include <memory>

#include "engine/skeleton/Animation.h"

namespace engine {

class AnimationState;

/// One animation playing, or waiting to play, on a track of an AnimationState. Read-only for
/// callers; a pointer to one stays valid while the entry is on its track (current, queued or
/// fading out) and, inside a completion listener, for the call.
class TrackEntry {
public:
    int getTrackIndex() const { return trackIndex_; }
    const Animation& getAnimation() const { return *animation_; }
    bool getLoop() const { return loop_; }
    /// Seconds played since the entry started (not wrapped by looping).
    double getTrackTime() const { return trackTime_; }
    /// The time within the animation that is shown: wrapped when looping, held at the end
    /// otherwise.
    float getAnimationTime() const;
    /// A current entry: seconds before it starts. A queued entry: the previous entry's track
    /// time at which it becomes current.
    double getDelay() const { return delay_; }
    /// The cross-fade from the entry this one replaced: seconds done and seconds in all.
    float getMixTime() const { return mixTime_; }
    float getMixDuration() const { return mixDuration_; }
    /// The entry being faded out under this one, or null.
    const TrackEntry* getMixingFrom() const { return mixingFrom_.get(); }
    /// How many times the entry has reached the end of its animation (at most 1 unless looping).
    long getCompletedLoops() const { return completedLoops_; }

private:
    friend class AnimationState;

    int trackIndex_ = 0;
    const Animation* animation_ = nullptr;
    bool loop_ = false;
    double trackTime_ = 0.0;
    double delay_ = 0.0;
    float mixTime_ = 0.0f;
    float mixDuration_ = 0.0f;
    long completedLoops_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
};

} // namespace engine
