#pragma once

#include <optional>
#include <set>
#include <string>

#include <json/value.h>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/JsonFields.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkippedFeatures.h"

namespace engine {

/// Reads one animation of a skeleton document: bone rotate, translate and scale timelines and
/// slot attachment timelines. Other timeline kinds count towards the duration and are
/// otherwise skipped; their names are collected in `unsupported`. Internal to
/// SkeletonJsonReader, which reads bones, slots and skins first.
///
/// Editor versions before 4 write Bézier curves as four numbers normalised to the segment
/// (or `curve` plus `c2`..`c4`) and interpolate rotations the short way round; version 4 and
/// files without a version write each channel's control points in absolute time and value.
/// Both end up in the absolute form of Keyframe.
class AnimationJsonReader {
public:
    /// `skipped`: the attachments the skeleton reader left out, which keys may name silently.
    AnimationJsonReader(const JsonFields& fields, const SkeletonData& data, int majorVersion,
                        const SkippedFeatures& skipped, std::set<std::string>& unsupported)
        : fields_(fields), data_(data), majorVersion_(majorVersion), skipped_(skipped),
          unsupported_(unsupported) {}

    /// One animation from its JSON object; nothing when it is not an object.
    std::optional<Animation> read(const std::string& name, const Json::Value& value);

private:
    void readBones(Animation& animation, const Json::Value& bones);
    void readSlots(Animation& animation, const Json::Value& slots);
    std::optional<BoneTimeline> readBoneTimeline(BoneTimeline::Kind kind, int bone,
                                                 const Json::Value& keys,
                                                 const std::string& context);
    std::optional<AttachmentTimeline> readAttachmentTimeline(int slot, const Json::Value& keys,
                                                             const std::string& context);
    /// A key's time: 0 when missing; nothing (logged) when negative or not a number.
    std::optional<float> keyTime(const Json::Value& key, const std::string& context);
    /// Extends the duration over the keys of a timeline kind this runtime does not apply.
    void skipTimeline(const Json::Value& keys, const std::string& kind);

    const JsonFields& fields_;
    const SkeletonData& data_;
    int majorVersion_;
    const SkippedFeatures& skipped_;
    std::set<std::string>& unsupported_;
    float duration_ = 0.0f;
};

} // namespace engine
