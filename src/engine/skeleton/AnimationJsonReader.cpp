/*
 * Turns the JSON of one animation into an Animation with bone and attachment timelines. read hands
 * "bones" and "slots" to their readers, which look each name up in the skeleton data and read the
 * keys one by one; everything else goes to skipTimeline. Bone keys pass through RawKey, since a
 * curve can depend on the key after it, and are then sorted, unwrapped and resolved in that order.
 * Broken input is logged and costs only the key, curve or timeline it is in. Both keyTime and
 * skipTimeline raise the shared duration_, which becomes the animation's length.
 */
#include "engine/skeleton/AnimationJsonReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Deeper nesting than any real timeline means broken input; stop walking it there.
constexpr int MAX_SKIPPED_DEPTH = 8;

// A bone key between parsing and resolveCurves; only its frame goes into the finished timeline.
struct RawKey {
    Keyframe frame;
    // Older files: the curve's control points as fractions of the segment, resolved once the
    // next key is known.
    bool normalised = false;
    // Time, value, time, value: even entries are fractions of the segment's time span, odd ones
    // fractions of its change in value.
    std::array<float, 4> controls{};
};

std::string keyContext(const std::string& context, size_t index) {
    return context + ", key " + std::to_string(index);
}

// Reads a key's curve into `raw`; a malformed curve is logged and reads as linear.
void readCurve(const JsonFields& fields, const Json::Value& key, int channels, int majorVersion,
               RawKey& raw, const std::string& context) {
    // Linear is set first, so each early return for a missing, unknown or malformed curve leaves a
    // usable key.
    Keyframe& frame = raw.frame;
    frame.curve = Keyframe::Curve::Linear;
    const Json::Value* curve = JsonFields::member(key, "curve");
    if (curve == nullptr) {
        return;
    }
    if (curve->isString()) {
        const std::string kind = JsonFields::toString(*curve);
        if (kind == "stepped") {
            frame.curve = Keyframe::Curve::Stepped;
        } else if (kind != "linear") {
            fields.complain(context, "unknown curve \"" + kind + "\", using linear");
        }
        return;
    }
    if (curve->isDouble()) {
        // "curve": cx1 with "c2", "c3", "c4" beside it.
        const std::optional<float> first = JsonFields::toFloat(*curve);
        // The defaults complete a partial curve: "curve": 0.25 alone gives the controls (0.25, 0,
        // 1, 1).
        raw.controls = {first.value_or(0.0f), fields.number(key, "c2", 0.0f, context),
                        fields.number(key, "c3", 1.0f, context),
                        fields.number(key, "c4", 1.0f, context)};
        raw.normalised = true;
        frame.curve = Keyframe::Curve::Bezier;
        return;
    }
    // Before version 4 one set of four numbers serves all channels; from version 4 each channel
    // has its own four, so a timeline of two channels needs 8.
    const size_t needed = majorVersion < 4 ? 4 : size_t(4 * channels);
    std::vector<float> numbers;
    if (curve->isArray()) {
        for (const Json::Value& element : *curve) {
            const std::optional<float> number = JsonFields::toFloat(element);
            if (!number) {
                break;
            }
            numbers.push_back(*number);
        }
    }
    // Reading stops at the first element that is not a number, so a count that differs from the
    // array's size reveals a bad element. Numbers beyond those needed are ignored.
    if (!curve->isArray() || numbers.size() != curve->size() || numbers.size() < needed) {
        fields.complain(context, "malformed curve, using linear");
        return;
    }
    frame.curve = Keyframe::Curve::Bezier;
    if (majorVersion < 4) {
        raw.controls = {numbers[0], numbers[1], numbers[2], numbers[3]};
        raw.normalised = true;
        return;
    }
    // These are absolute times and values already, so resolveCurves only clamps their times.
    for (size_t c = 0; c < size_t(channels); ++c) {
        frame.bezier[c] = {numbers[4 * c], numbers[4 * c + 1], numbers[4 * c + 2],
                           numbers[4 * c + 3]};
    }
}

// Older editors interpolate each pair of rotation keys the short way round; unwrapping the
// values once makes plain interpolation do the same.
void unwrapRotations(std::vector<RawKey>& keys) {
    // Each key builds on the already unwrapped one before it, so turns add up along the timeline
    // and values may leave the range of one circle.
    for (size_t i = 1; i < keys.size(); ++i) {
        const float previous = keys[i - 1].frame.values[0];
        float delta = keys[i].frame.values[0] - previous;
        // Brings the step into -180 up to but not including 180. From 170 to -170 the step is
        // -340; floor(-160 / 360) is -1, so it becomes 20 and the key becomes 190. A step of
        // exactly 180 turns into -180.
        delta -= 360.0f * std::floor((delta + 180.0f) / 360.0f);
        keys[i].frame.values[0] = previous + delta;
    }
}

// Turns the fractions of older curves into absolute times and values and limits all control times
// to their segment. The keys must be in time order by now, because std::clamp needs its lower
// bound not to exceed the upper.
void resolveCurves(std::vector<RawKey>& keys, int channels) {
    for (size_t i = 0; i < keys.size(); ++i) {
        Keyframe& frame = keys[i].frame;
        if (frame.curve != Keyframe::Curve::Bezier) {
            continue;
        }
        // No segment follows the last key, so there is nothing for its curve to shape.
        if (i + 1 == keys.size()) {
            frame.curve = Keyframe::Curve::Linear;
            continue;
        }
        const Keyframe& next = keys[i + 1].frame;
        const float span = next.time - frame.time;
        for (size_t c = 0; c < size_t(channels); ++c) {
            Keyframe::BezierControls& b = frame.bezier[c];
            if (keys[i].normalised) {
                const auto& n = keys[i].controls;
                const float rise = next.values[c] - frame.values[c];
                // For keys at times 1 and 3 with values 10 and 20, the controls (0.25, 0, 0.75, 1)
                // become time 1.5 at value 10 and time 2.5 at value 20. The value fractions are
                // not clamped, so a curve may overshoot its keys.
                b = {frame.time + std::clamp(n[0], 0.0f, 1.0f) * span,
                     frame.values[c] + n[1] * rise,
                     frame.time + std::clamp(n[2], 0.0f, 1.0f) * span,
                     frame.values[c] + n[3] * rise};
            }
            // Control times outside the segment would make the curve run backwards in time.
            b.time1 = std::clamp(b.time1, frame.time, next.time);
            b.time2 = std::clamp(b.time2, frame.time, next.time);
        }
    }
}

// Checks before sorting, so that the complaint is logged only for keys really out of order. Keys
// with equal times count as ordered, and the stable sort keeps them in file order.
template <typename Key, typename TimeOf>
void sortKeys(std::vector<Key>& keys, TimeOf timeOf, const JsonFields& fields,
              const std::string& context) {
    const auto earlier = [&](const Key& a, const Key& b) { return timeOf(a) < timeOf(b); };
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        fields.complain(context, "keys are not in time order, sorted");
        std::stable_sort(keys.begin(), keys.end(), earlier);
    }
}

} // namespace

// Returns nothing only when the value is not an object; any damage further in still yields an
// animation with whatever could be read. duration_ starts again at 0 here, so that one animation's
// length does not leak into the next.
std::optional<Animation> AnimationJsonReader::read(const std::string& name,
                                                   const Json::Value& value) {
    if (!value.isObject()) {
        fields_.complain("animation \"" + name + "\"", "is not an object, skipped");
        return std::nullopt;
    }
    Animation animation;
    animation.name = name;
    duration_ = 0.0f;
    for (const auto& part : JsonFields::members(value)) {
        const std::string kind = part.name;
        if (kind == "bones") {
            readBones(animation, part.value);
        } else if (kind == "slots") {
            readSlots(animation, part.value);
        } else {
            skipTimeline(part.value, kind);
        }
    }
    // Taken after all parts are walked. Skipped timelines count too, so an animation whose longest
    // timeline is unsupported keeps its full length.
    animation.duration = duration_;
    return animation;
}

// Timelines of different bones land in one flat list, each carrying its bone's index. An unknown
// bone is skipped without affecting the others.
void AnimationJsonReader::readBones(Animation& animation, const Json::Value& bones) {
    if (!bones.isObject()) {
        fields_.complain("animation \"" + animation.name + "\"", "\"bones\" is not an object");
        return;
    }
    for (const auto& entry : JsonFields::members(bones)) {
        const std::string boneName = entry.name;
        const std::string context =
            "animation \"" + animation.name + "\", bone \"" + boneName + "\"";
        const int bone = data_.findBone(boneName);
        if (bone < 0 || !entry.value.isObject()) {
            fields_.complain(context, bone < 0 ? "no such bone, skipped" : "not an object");
            // The empty kind records nothing as unsupported, but the key times inside still count
            // towards the duration.
            skipTimeline(entry.value, "");
            continue;
        }
        for (const auto& timeline : JsonFields::members(entry.value)) {
            const std::string kind = timeline.name;
            std::optional<BoneTimeline::Kind> known;
            if (kind == "rotate") {
                known = BoneTimeline::Kind::Rotate;
            } else if (kind == "translate") {
                known = BoneTimeline::Kind::Translate;
            } else if (kind == "scale") {
                known = BoneTimeline::Kind::Scale;
            }
            if (!known) {
                skipTimeline(timeline.value, kind);
                continue;
            }
            // An empty array, or one whose keys were all dropped, still gives a timeline, one
            // without keys.
            if (auto read = readBoneTimeline(*known, bone, timeline.value, context + " " + kind)) {
                animation.boneTimelines.push_back(std::move(*read));
            }
        }
    }
}

// Works like readBones with slot indices; "attachment" is the one kind it reads, and other kinds
// go to skipTimeline.
void AnimationJsonReader::readSlots(Animation& animation, const Json::Value& slots) {
    if (!slots.isObject()) {
        fields_.complain("animation \"" + animation.name + "\"", "\"slots\" is not an object");
        return;
    }
    for (const auto& entry : JsonFields::members(slots)) {
        const std::string slotName = entry.name;
        const std::string context =
            "animation \"" + animation.name + "\", slot \"" + slotName + "\"";
        const int slot = data_.findSlot(slotName);
        if (slot < 0 || !entry.value.isObject()) {
            fields_.complain(context, slot < 0 ? "no such slot, skipped" : "not an object");
            skipTimeline(entry.value, "");
            continue;
        }
        for (const auto& timeline : JsonFields::members(entry.value)) {
            const std::string kind = timeline.name;
            if (kind != "attachment") {
                skipTimeline(timeline.value, kind);
                continue;
            }
            if (auto read = readAttachmentTimeline(slot, timeline.value, context + " attachment")) {
                animation.attachmentTimelines.push_back(std::move(*read));
            }
        }
    }
}

// Keys that are not objects or have no usable time are dropped one at a time, so the result can
// hold fewer keys than the array. Indices in the log messages are those of the file, before
// sorting.
std::optional<BoneTimeline> AnimationJsonReader::readBoneTimeline(BoneTimeline::Kind kind, int bone,
                                                                  const Json::Value& keys,
                                                                  const std::string& context) {
    if (!keys.isArray()) {
        fields_.complain(context, "is not an array of keys, skipped");
        return std::nullopt;
    }
    BoneTimeline timeline;
    timeline.kind = kind;
    timeline.bone = bone;
    std::vector<RawKey> raw;
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const Json::Value& key = keys[i];
        const std::string here = keyContext(context, i);
        if (!key.isObject()) {
            fields_.complain(here, "is not an object, skipped");
            continue;
        }
        const std::optional<float> time = keyTime(key, here);
        if (!time) {
            continue;
        }
        RawKey entry;
        entry.frame.time = *time;
        if (kind == BoneTimeline::Kind::Rotate) {
            // "value" wins when a key has both names; a key with neither reads as 0 degrees.
            const char* name = JsonFields::member(key, "value") != nullptr ? "value" : "angle";
            entry.frame.values = {fields_.number(key, name, 0.0f, here), 0.0f};
        } else {
            // A missing axis must leave the bone unchanged, which is 1 for a factor and 0 for an
            // offset: a scale key with only "x": 2 reads as (2, 1).
            const float fallback = kind == BoneTimeline::Kind::Scale ? 1.0f : 0.0f;
            entry.frame.values = {fields_.number(key, "x", fallback, here),
                                  fields_.number(key, "y", fallback, here)};
        }
        readCurve(fields_, key, timeline.channels(), majorVersion_, entry, here);
        raw.push_back(entry);
    }
    // The order matters: unwrapping compares neighbours in time, and resolving uses the
    // differences between the unwrapped values.
    sortKeys(
        raw, [](const RawKey& k) { return k.frame.time; }, fields_, context);
    if (kind == BoneTimeline::Kind::Rotate && majorVersion_ < 4) {
        unwrapRotations(raw);
    }
    resolveCurves(raw, timeline.channels());
    for (const RawKey& entry : raw) {
        timeline.keys.push_back(entry.frame);
    }
    return timeline;
}

// Attachment keys hold a name and no curve, so they need only sorting and go straight into the
// timeline.
std::optional<AttachmentTimeline>
AnimationJsonReader::readAttachmentTimeline(int slot, const Json::Value& keys,
                                            const std::string& context) {
    if (!keys.isArray()) {
        fields_.complain(context, "is not an array of keys, skipped");
        return std::nullopt;
    }
    AttachmentTimeline timeline;
    timeline.slot = slot;
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const Json::Value& key = keys[i];
        const std::string here = keyContext(context, i);
        if (!key.isObject()) {
            fields_.complain(here, "is not an object, skipped");
            continue;
        }
        const std::optional<float> time = keyTime(key, here);
        if (!time) {
            continue;
        }
        // A missing "name" reads as empty and is not looked up. An unknown name is logged, unless
        // the attachment is listed in skipped_, and the key is kept either way.
        std::string attachment = fields_.text(key, "name", "", here);
        if (!attachment.empty() && data_.findAttachment(slot, attachment) == nullptr &&
            !skipped_.isSkipped(slot, attachment)) {
            fields_.complain(here, "no attachment \"" + attachment + "\" in the slot, it hides");
        }
        timeline.keys.push_back({*time, std::move(attachment)});
    }
    sortKeys(
        timeline.keys, [](const AttachmentTimeline::Key& k) { return k.time; }, fields_, context);
    return timeline;
}

// A key without "time" is at 0. A negative or non-numeric time gives nothing, and the caller drops
// the key. A valid time also raises duration_, so call this for keys that belong to the animation.
std::optional<float> AnimationJsonReader::keyTime(const Json::Value& key,
                                                  const std::string& context) {
    const Json::Value* value = JsonFields::member(key, "time");
    if (value == nullptr) {
        return 0.0f;
    }
    const std::optional<float> time = JsonFields::toFloat(*value);
    if (!time || *time < 0.0f) {
        fields_.complain(context, "\"time\" is not a number of seconds, key skipped");
        return std::nullopt;
    }
    duration_ = std::max(duration_, *time);
    return time;
}

// Records the kind as unsupported, unless it is empty, and takes nothing from the timeline but its
// key times. For {"a": {"b": [{"time": 0}, {"time": 2}]}} the walk goes through two maps to the
// array and makes the duration at least 2.
void AnimationJsonReader::skipTimeline(const Json::Value& keys, const std::string& kind) {
    if (!kind.empty()) {
        unsupported_.insert(kind);
    }
    // Walks nested maps (constraint and deform timelines) down to their key arrays.
    struct Walker {
        // Refers to the reader's duration_, so the walk extends it directly.
        float& duration;
        void walk(const Json::Value& value, int depth) {
            if (depth > MAX_SKIPPED_DEPTH) {
                return;
            }
            if (value.isArray()) {
                for (const Json::Value& element : value) {
                    if (const Json::Value* time = JsonFields::member(element, "time")) {
                        // A malformed time counts as 0, which can never lower the maximum.
                        duration = std::max(duration, JsonFields::toFloat(*time).value_or(0.0f));
                    }
                }
            } else if (value.isObject()) {
                for (const auto& member : JsonFields::members(value)) {
                    walk(member.value, depth + 1);
                }
            }
        }
    };
    Walker{duration_}.walk(keys, 0);
}

} // namespace engine
