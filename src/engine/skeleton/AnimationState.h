#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/MixTable.h"
#include "engine/skeleton/PoseSample.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

/// Plays the animations of one SkeletonData on numbered tracks and poses a Skeleton with them.
///
/// Tracks. Each track has a current entry and a queue. setAnimation replaces the current entry
/// at once and drops the queue; addAnimation appends to the queue (on an empty track the entry
/// becomes current at once, waiting out its delay). A queued entry starts `delay` seconds into
/// the previous entry when the delay is positive; otherwise when the previous entry ends (for a
/// looping one, at the end of the loop that is playing when the call is made) plus the delay,
/// minus the mix duration, so that the cross-fade ends with it. A finished entry that is not
/// looping stays current, holding its last frame, until it is replaced or cleared.
///
/// Cross-fades. When an entry replaces another and the MixTable gives the pair a duration,
/// the old entry keeps playing underneath and fades out over that time while the new one fades
/// in. A property only one of them keys eases between it and the pose beneath.
///
/// Posing. apply() starts every bone from its setup pose, so a bone no track keys rests in it,
/// then lays the tracks over it in index order: a higher track overrides what it keys. Slot
/// attachments keyed by a playing animation are set on every apply and stay set after it
/// stops; setToSetupPose on the skeleton restores them.
///
/// Time. update(dt) advances every track by dt times the time scale. A negative or NaN product
/// counts as 0: the pose holds, time never runs backwards.
///
/// Completion. An entry completes each time its track time passes the end of its animation:
/// once for one that does not loop, at every loop end for one that does (once per update when
/// one update passes several), while it is current or fading out. A zero-length animation
/// completes once. Listeners run at the end of update(), after every track has advanced; they
/// may set, queue and clear animations. update() called from a listener is ignored.
///
/// Main thread only.
class AnimationState {
public:
    static constexpr int MAX_TRACKS = 32;
    using Listener = std::function<void(const TrackEntry&)>;

    /// `data` must not be null.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    MixTable& getMixes() { return mixes_; }
    /// Sets the cross-fade from one named animation to another; false (logged) for an unknown
    /// name.
    bool setMix(std::string_view from, std::string_view to, float duration);

    /// False (logged) for an unknown animation or a track outside 0..MAX_TRACKS-1.
    bool setAnimation(int track, std::string_view animation, bool loop);
    bool addAnimation(int track, std::string_view animation, bool loop, float delay);

    /// Drops a track's current entry, whatever fades under it and its queue, at once.
    void clearTrack(int track);
    /// Clears every track and the poses finished one-shots left: the bones go back to the setup
    /// pose.
    void clearTracks();

    /// The track's current entry, or null. A non-looping entry that has played to its end with
    /// nothing queued after it lets go of its track (its completion listeners still run), so a
    /// free track tells that a one-shot has finished. Its last pose stays on the bones it keyed
    /// until another track keys them or releaseHeldPose() runs.
    const TrackEntry* getCurrent(int track) const;

    /// Forgets the poses that finished one-shots left behind (a return to the setup pose).
    void releaseHeldPose();
    /// Entries waiting on the track after the current one.
    size_t getQueueLength(int track) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Called when an entry of any track completes / of this track completes (the track's
    /// listener first). An empty function removes the listener.
    void setCompleteListener(Listener listener) { completeListener_ = std::move(listener); }
    void setTrackCompleteListener(int track, Listener listener);

    void update(float dt);
    /// Poses the skeleton's bones and slots; world transforms are left to the caller. The
    /// skeleton must be made from this state's data (otherwise logged and left alone).
    void apply(Skeleton& skeleton);

private:
    using EntryPtr = std::shared_ptr<TrackEntry>;
    struct Track {
        EntryPtr current;
        // The one-shot that last let go of this track: what the next entry fades from.
        EntryPtr finished;
        std::deque<EntryPtr> queue;
        Listener listener;
    };

    const Animation* findAnimation(int track, std::string_view animation) const;
    Track& track(int index);
    EntryPtr makeEntry(int track, const Animation& animation, bool loop) const;
    /// Puts `entry` over `previous` with the pair's cross-fade, if any.
    void startOver(TrackEntry& entry, const EntryPtr& previous);
    void advance(const EntryPtr& entry, double seconds, std::vector<EntryPtr>& completed);
    void checkComplete(const EntryPtr& entry, std::vector<EntryPtr>& completed);
    void updateTrack(Track& track, double seconds, std::vector<EntryPtr>& completed);
    PoseSample& contribution(const TrackEntry& entry, size_t depth);
    void sample(const TrackEntry& entry, PoseSample& out) const;
    void hold(const TrackEntry& entry);

    std::shared_ptr<const SkeletonData> data_;
    MixTable mixes_;
    std::vector<Track> tracks_;
    float timeScale_ = 1.0f;
    Listener completeListener_;
    bool dispatching_ = false;
    // One sample per level of cross-fade nesting; a deque so references stay valid as it grows.
    std::deque<PoseSample> samples_;
    // What finished one-shots left on the bones, laid under every track; their last attachment
    // keys are applied once, as they would have been had the entry lived one more frame.
    PoseSample held_;
};

} // namespace engine
