/*
 * Plays queued animations on numbered tracks and writes the blended result into a skeleton. The
 * set and add calls build entries, update() moves their clocks, and apply() only reads those
 * clocks to pose the bones and slots, so a frame calls update() first. A replaced entry hangs
 * under its successor through mixingFrom_, forming a chain that advance() walks and contribution()
 * blends from the bottom up. One-shots that end leave their pose in held_, which apply() lays
 * under the tracks. Completions are gathered while tracks advance and reported afterwards, because
 * a listener may change the tracks.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// Entries fading under entries under entries: past this depth the oldest are cut off. Their
// share of the pose is below a percent by then in any sane use.
constexpr size_t MAX_FADE_DEPTH = 8;

// The default branch stands for ScaleY, so callers must pass an index below
// PoseSample::PropertyCount.
float& property(Bone& bone, size_t property) {
    switch (property) {
    case PoseSample::Rotation:
        return bone.rotation;
    case PoseSample::X:
        return bone.x;
    case PoseSample::Y:
        return bone.y;
    case PoseSample::ScaleX:
        return bone.scaleX;
    default:
        return bone.scaleY;
    }
}

} // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// The pair is stored by animation pointer, the same pointers that startOver() and addAnimation()
// look it up with. When both names are unknown, the log names `from`.
bool AnimationState::setMix(std::string_view from, std::string_view to, float duration) {
    const Animation* a = data_->findAnimation(from);
    const Animation* b = data_->findAnimation(to);
    if (a == nullptr || b == nullptr) {
        log("AnimationState: %s: no animation \"%.*s\" to mix", data_->source.c_str(),
            int(a == nullptr ? from.size() : to.size()), a == nullptr ? from.data() : to.data());
        return false;
    }
    mixes_.setMix(a, b, duration);
    return true;
}

// setAnimation() and addAnimation() call this before touching the track, so a refused call leaves
// the current entry and queue as they were.
const Animation* AnimationState::findAnimation(int track, std::string_view animation) const {
    if (track < 0 || track >= MAX_TRACKS) {
        log("AnimationState: %s: track %d is outside 0..%d", data_->source.c_str(), track,
            MAX_TRACKS - 1);
        return nullptr;
    }
    const Animation* found = data_->findAnimation(animation);
    if (found == nullptr) {
        log("AnimationState: %s: no animation \"%.*s\"", data_->source.c_str(),
            int(animation.size()), animation.data());
    }
    return found;
}

// Tracks come into being on first use and the vector never shrinks. Growing it can move every
// Track, so a reference from here must not be kept across another call. The index must already be
// checked against 0..MAX_TRACKS-1.
AnimationState::Track& AnimationState::track(int index) {
    if (size_t(index) >= tracks_.size()) {
        tracks_.resize(size_t(index) + 1);
    }
    return tracks_[size_t(index)];
}

AnimationState::EntryPtr AnimationState::makeEntry(int track, const Animation& animation,
                                                   bool loop) const {
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex_ = track;
    // The entry keeps a bare pointer into the skeleton data, which data_ keeps alive for as long
    // as this state exists.
    entry->animation_ = &animation;
    entry->loop_ = loop;
    return entry;
}

// Resets the fade first, so an entry with no predecessor, or a pair with no mix time, shows at
// full strength at once.
void AnimationState::startOver(TrackEntry& entry, const EntryPtr& previous) {
    entry.mixingFrom_.reset();
    entry.mixTime_ = 0.0f;
    entry.mixDuration_ = 0.0f;
    if (!previous) {
        return;
    }
    // A positive delay means the previous entry is still waiting. The new entry takes over its
    // fade with the time already spent, so the fade below goes on without a jump.
    if (previous->delay_ > 0.0) {
        // It never showed: fade from whatever was under it instead.
        entry.mixingFrom_ = previous->mixingFrom_;
        entry.mixDuration_ = previous->mixDuration_;
        entry.mixTime_ = previous->mixTime_;
    } else {
        const float mix = mixes_.getMix(previous->animation_, entry.animation_);
        if (mix > 0.0f) {
            entry.mixingFrom_ = previous;
            entry.mixDuration_ = mix;
        }
    }
    // Walks down from the new entry at depth 0 and cuts below depth MAX_FADE_DEPTH, leaving at
    // most eight entries under it. Without the cut, replacing animations faster than their fades
    // finish would lengthen the chain, and the recursion in contribution(), without limit.
    TrackEntry* link = &entry;
    for (size_t depth = 0; link != nullptr; ++depth) {
        if (depth == MAX_FADE_DEPTH) {
            link->mixingFrom_.reset();
        }
        link = link->mixingFrom_.get();
    }
}

bool AnimationState::setAnimation(int trackIndex, std::string_view animation, bool loop) {
    const Animation* found = findAnimation(trackIndex, animation);
    if (found == nullptr) {
        return false;
    }
    Track& t = track(trackIndex);
    t.queue.clear();
    EntryPtr entry = makeEntry(trackIndex, *found, loop);
    // On a free track the fade starts from the one-shot that last ended there, so the change is as
    // smooth as from a playing entry.
    startOver(*entry, t.current ? t.current : t.finished);
    t.finished.reset();
    t.current = std::move(entry);
    return true;
}

bool AnimationState::addAnimation(int trackIndex, std::string_view animation, bool loop,
                                  float delay) {
    const Animation* found = findAnimation(trackIndex, animation);
    if (found == nullptr) {
        return false;
    }
    Track& t = track(trackIndex);
    EntryPtr entry = makeEntry(trackIndex, *found, loop);
    // The queue holds entries only while there is a current one, so a null `last` means the track
    // is free.
    const EntryPtr& last = t.queue.empty() ? t.current : t.queue.back();
    if (!last) {
        startOver(*entry, t.finished);
        t.finished.reset();
        // The comparison is false for NaN as well, so a NaN delay starts the entry without
        // waiting.
        entry->delay_ = delay > 0.0f ? delay : 0.0;
        t.current = std::move(entry);
        return true;
    }
    if (delay > 0.0f) {
        entry->delay_ = delay;
    } else {
        const double duration = last->animation_->duration;
        double end = last->trackTime_;
        // For a looping entry this is the end of the loop now playing: with a duration of 2 and a
        // track time of 4.5 it is 2 * (1 + 2) = 6. A one-shot already past its end uses its
        // present time, so the next entry is not placed in the past. A zero-length animation ends
        // where it stands.
        if (duration > 0.0) {
            end = last->loop_ ? duration * (1.0 + std::floor(last->trackTime_ / duration))
                              : std::max(duration, last->trackTime_);
        }
        const double start =
            end + (std::isnan(delay) ? 0.0 : delay) - mixes_.getMix(last->animation_, found);
        // With an end of 6, a delay of 0 and a mix of 0.5 the entry starts at 5.5. A mix longer
        // than the time left would give a negative start, which is raised to 0.
        entry->delay_ = std::max(start, 0.0);
    }
    t.queue.push_back(std::move(entry));
    return true;
}

// The track's listener and any pose held from finished one-shots stay. An index without a track is
// ignored silently.
void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex >= 0 && size_t(trackIndex) < tracks_.size()) {
        tracks_[size_t(trackIndex)].current.reset();
        tracks_[size_t(trackIndex)].finished.reset();
        tracks_[size_t(trackIndex)].queue.clear();
    }
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) {
        t.current.reset();
        t.finished.reset();
        t.queue.clear();
    }
    releaseHeldPose();
}

const TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks_.size()) {
        return nullptr;
    }
    return tracks_[size_t(trackIndex)].current.get();
}

size_t AnimationState::getQueueLength(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks_.size()) {
        return 0;
    }
    return tracks_[size_t(trackIndex)].queue.size();
}

void AnimationState::setTrackCompleteListener(int trackIndex, Listener listener) {
    if (trackIndex < 0 || trackIndex >= MAX_TRACKS) {
        log("AnimationState: %s: track %d is outside 0..%d", data_->source.c_str(), trackIndex,
            MAX_TRACKS - 1);
        return;
    }
    track(trackIndex).listener = std::move(listener);
}

// Compares the loops finished so far with those already reported. With a duration of 2 and a track
// time of 6.5, three loops are done; if one was reported, the entry is added once and the count
// jumps to 3.
void AnimationState::checkComplete(const EntryPtr& entry, std::vector<EntryPtr>& completed) {
    const double duration = entry->animation_->duration;
    long loops = 1;
    if (duration > 0.0) {
        // The cap keeps the conversion to long in range for very short animations or very long
        // track times.
        loops = long(std::min(std::floor(entry->trackTime_ / duration), 1e9));
    }
    if (!entry->loop_) {
        loops = std::min(loops, 1L);
    }
    if (loops > entry->completedLoops_) {
        entry->completedLoops_ = loops;
        completed.push_back(entry);
    }
}

// Moves the entry and everything fading under it by the same time. The bottom of the chain has
// nothing to fade from, so its mix time stands still.
void AnimationState::advance(const EntryPtr& entry, double seconds,
                             std::vector<EntryPtr>& completed) {
    for (TrackEntry* link = entry.get(); link != nullptr; link = link->mixingFrom_.get()) {
        link->trackTime_ += seconds;
        if (link->mixingFrom_) {
            link->mixTime_ += float(seconds);
        }
    }
    // Completions are collected before finished fades are dropped below; otherwise an entry
    // reaching its end in the same update as its fade would go unreported.
    checkComplete(entry, completed);
    for (EntryPtr link = entry->mixingFrom_; link; link = link->mixingFrom_) {
        checkComplete(link, completed);
    }
    // A finished fade leaves nothing of the entries under it.
    for (TrackEntry* link = entry.get(); link != nullptr; link = link->mixingFrom_.get()) {
        if (link->mixingFrom_ && link->mixTime_ >= link->mixDuration_) {
            link->mixingFrom_.reset();
        }
    }
}

void AnimationState::updateTrack(Track& t, double seconds, std::vector<EntryPtr>& completed) {
    // A copy of the pointer keeps the entry alive while t.current is replaced further down.
    EntryPtr entry = t.current;
    if (!entry) {
        return;
    }
    if (entry->delay_ > 0.0) {
        entry->delay_ -= seconds;
        if (entry->delay_ > 0.0) {
            return;
        }
        // Only the time beyond the delay is played: a delay of 0.3 and a step of 0.5 leave 0.2
        // seconds.
        seconds = -entry->delay_;
        entry->delay_ = 0.0;
    }
    advance(entry, seconds, completed);
    // One long update can pass through several queued entries. Each delay counts on the clock of
    // the entry before it, so it is tested against the newest `entry`.
    while (!t.queue.empty() && entry->trackTime_ >= t.queue.front()->delay_) {
        EntryPtr next = t.queue.front();
        // The previous entry has already advanced by the full step, so only the new entry's clocks
        // need the leftover. If the previous one stands at 5.6 and the delay is 5.5, the new entry
        // begins with 0.1 seconds of both track and mix time.
        t.queue.pop_front();
        // The next entry started part-way through this update.
        const double leftover = entry->trackTime_ - next->delay_;
        next->delay_ = 0.0;
        startOver(*next, entry);
        t.current = next;
        next->trackTime_ = leftover;
        next->mixTime_ = float(leftover);
        checkComplete(next, completed);
        if (next->mixingFrom_ && next->mixTime_ >= next->mixDuration_) {
            next->mixingFrom_.reset();
        }
        entry = std::move(next);
    }
    // With something queued, the one-shot stays current on its last frame until the next entry's
    // delay is reached.
    const bool finished = entry->trackTime_ >= entry->animation_->duration;
    if (!entry->loop_ && t.queue.empty() && finished) {
        // Callers ask whether a track is busy to learn that its one-shot is over.
        hold(*entry);
        t.finished = std::move(t.current);
    }
}

// Merges the blended pose of a finishing entry into held_. Only what it keys is overwritten, so
// poses left by one-shots on other bones survive.
void AnimationState::hold(const TrackEntry& entry) {
    const PoseSample& pose = contribution(entry, 0);
    if (held_.values.size() != pose.values.size()) {
        held_.reset(data_->bones.size(), data_->slots.size());
    }
    for (size_t i = 0; i < pose.values.size(); ++i) {
        if (pose.weights[i] > 0.0f) {
            held_.values[i] = pose.values[i];
            held_.weights[i] = 1.0f;
        }
    }
    for (size_t slot = 0; slot < pose.attachmentKeyed.size(); ++slot) {
        if (pose.attachmentKeyed[slot] != 0) {
            held_.attachments[slot] = pose.attachments[slot];
            held_.attachmentKeyed[slot] = 1;
        }
    }
}

void AnimationState::releaseHeldPose() {
    held_.reset(data_->bones.size(), data_->slots.size());
}

// Listeners run after the loop over tracks_, since one that starts an animation on a new track may
// resize that vector.
void AnimationState::update(float dt) {
    if (dispatching_) {
        log("AnimationState: %s: update from inside a completion listener ignored",
            data_->source.c_str());
        return;
    }
    const float scaled = dt * timeScale_;
    const double seconds = scaled > 0.0f ? double(scaled) : 0.0;
    // Shared pointers keep each entry valid for its listeners even when an earlier listener clears
    // or replaces its track.
    std::vector<EntryPtr> completed;
    for (Track& t : tracks_) {
        updateTrack(t, seconds, completed);
    }
    if (completed.empty()) {
        return;
    }
    dispatching_ = true;
    for (const EntryPtr& entry : completed) {
        // Copies: a listener may replace itself.
        const size_t index = size_t(entry->trackIndex_);
        const Listener forTrack = index < tracks_.size() ? tracks_[index].listener : Listener();
        const Listener forAll = completeListener_;
        if (forTrack) {
            forTrack(*entry);
        }
        if (forAll) {
            forAll(*entry);
        }
    }
    dispatching_ = false;
}

void AnimationState::sample(const TrackEntry& entry, PoseSample& out) const {
    const float time = entry.getAnimationTime();
    const Animation& animation = *entry.animation_;
    for (const BoneTimeline& timeline : animation.boneTimelines) {
        float value[2];
        // A property without a value at this time keeps weight 0 and lets the pose beneath show
        // through.
        if (!timeline.evaluate(time, value)) {
            continue;
        }
        const BoneData& setup = data_->bones[size_t(timeline.bone)];
        const size_t bone = size_t(timeline.bone);
        const auto set = [&](PoseSample::Property p, float v) {
            out.values[PoseSample::index(bone, p)] = v;
            out.weights[PoseSample::index(bone, p)] = 1.0f;
        };
        // Keys are relative to the setup pose: rotation and translation are added to it and scale
        // is multiplied. A setup rotation of 30 with a key of 15 gives 45.
        switch (timeline.kind) {
        case BoneTimeline::Kind::Rotate:
            set(PoseSample::Rotation, setup.rotation + value[0]);
            break;
        case BoneTimeline::Kind::Translate:
            set(PoseSample::X, setup.x + value[0]);
            set(PoseSample::Y, setup.y + value[1]);
            break;
        case BoneTimeline::Kind::Scale:
            set(PoseSample::ScaleX, setup.scaleX * value[0]);
            set(PoseSample::ScaleY, setup.scaleY * value[1]);
            break;
        }
    }
    for (const AttachmentTimeline& timeline : animation.attachmentTimelines) {
        const AttachmentTimeline::Key* key = timeline.keyAt(time);
        if (key == nullptr) {
            continue;
        }
        const size_t slot = size_t(timeline.slot);
        // An empty name means no attachment. The slot is still marked as keyed, so the null
        // replaces whatever a lower track had set.
        out.attachments[slot] = key->attachment.empty()
                                    ? nullptr
                                    : data_->findAttachment(timeline.slot, key->attachment);
        out.attachmentKeyed[slot] = 1;
    }
}

// Samples the entry into the buffer for its depth, then blends it over the result for the entry it
// fades from, one level deeper. The returned reference is overwritten by the next call at the same
// depth, so callers must use it before asking for another pose.
PoseSample& AnimationState::contribution(const TrackEntry& entry, size_t depth) {
    if (depth >= samples_.size()) {
        samples_.resize(depth + 1);
    }
    PoseSample& out = samples_[depth];
    out.reset(data_->bones.size(), data_->slots.size());
    sample(entry, out);
    if (entry.mixingFrom_) {
        const PoseSample& from = contribution(*entry.mixingFrom_, depth + 1);
        // A mix time of 0.1 out of 0.4 gives the new entry a share of 0.25. Finished fades are
        // dropped during update(), before the share reaches 1.
        const float mix = entry.mixDuration_ > 0.0f ? entry.mixTime_ / entry.mixDuration_ : 1.0f;
        out.fadeOver(from, mix);
    }
    return out;
}

void AnimationState::apply(Skeleton& skeleton) {
    // Samples are indexed by this data's bones and slots, so a skeleton of other data could be
    // indexed out of range.
    if (skeleton.getSharedData() != data_) {
        log("AnimationState: %s: asked to pose a skeleton of other data, ignored",
            data_->source.c_str());
        return;
    }
    // Bones are rebuilt on each call, so held bone values must be written again every time. Slots
    // are not reset, which is why a held attachment is written once and its mark then cleared.
    skeleton.setBonesToSetupPose();
    std::vector<Bone>& bones = skeleton.getBones();
    std::vector<Slot>& slots = skeleton.getSlots();
    for (size_t i = 0; i < held_.values.size(); ++i) {
        if (held_.weights[i] > 0.0f) {
            // Undoes PoseSample::index(), which must therefore keep a bone's properties side by
            // side as bone * PropertyCount + property.
            property(bones[i / PoseSample::PropertyCount], i % PoseSample::PropertyCount) =
                held_.values[i];
        }
    }
    for (size_t slot = 0; slot < held_.attachmentKeyed.size() && slot < slots.size(); ++slot) {
        if (held_.attachmentKeyed[slot] != 0) {
            slots[slot].attachment = held_.attachments[slot];
            held_.attachmentKeyed[slot] = 0;
        }
    }
    for (const Track& t : tracks_) {
        // A waiting entry adds nothing yet; until it starts, the held pose and the other tracks
        // show.
        if (!t.current || t.current->delay_ > 0.0) {
            continue;
        }
        const PoseSample& pose = contribution(*t.current, 0);
        for (size_t bone = 0; bone < bones.size(); ++bone) {
            for (size_t p = 0; p < PoseSample::PropertyCount; ++p) {
                const size_t i = PoseSample::index(bone, PoseSample::Property(p));
                const float weight = pose.weights[i];
                if (weight <= 0.0f) {
                    continue;
                }
                float& value = property(bones[bone], p);
                // A partial weight moves the value from what lower tracks left towards this pose:
                // from 10 to 20 at weight 0.25 gives 12.5. Rotation goes through angleBetween()
                // because angles wrap: plain subtraction from 350 to 10 would give a turn of -340.
                if (weight >= 1.0f) {
                    value = pose.values[i];
                } else if (p == PoseSample::Rotation) {
                    value += PoseSample::angleBetween(value, pose.values[i]) * weight;
                } else {
                    value += (pose.values[i] - value) * weight;
                }
            }
        }
        // Attachments cannot be blended, so a keyed slot is replaced outright whatever the bone
        // weights are.
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (pose.attachmentKeyed[slot] != 0) {
                slots[slot].attachment = pose.attachments[slot];
            }
        }
    }
}

} // namespace engine
