#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skeletons/SkeletonDocument.h"

namespace assetgen::skel {

/// The values of every keyed channel at one moment: rotations in degrees added to the setup
/// rotation, translations added to the setup position, scales multiplying it.
struct Frame {
    struct Value {
        std::string bone;
        BoneTimeline::Kind kind;
        double a, b; // rotation in a; x, y or scale x, y in a, b
    };
    std::vector<Value> values;

    void rotate(const std::string& bone, double degrees) {
        values.push_back({bone, BoneTimeline::Kind::Rotate, degrees, 0});
    }
    void translate(const std::string& bone, double x, double y) {
        values.push_back({bone, BoneTimeline::Kind::Translate, x, y});
    }
    void scale(const std::string& bone, double x, double y) {
        values.push_back({bone, BoneTimeline::Kind::Scale, x, y});
    }
};

/// Builds an animation from frames at key times. Between keys the values follow cubic Bézier
/// curves with Catmull-Rom slopes, flattened where a value turns back, so motion flows through
/// the keys without overshooting them; a looping animation's slopes wrap round its end, so its
/// last frame joins its first (a value may drift by whole turns, as a roll does). Channels can
/// be made linear or stepped instead.
class AnimationBuilder {
public:
    AnimationBuilder(std::string name, bool loops) : name_(std::move(name)), loops_(loops) {}

    /// Every key must give the same channels, in the same order; times must grow.
    void key(double time, Frame frame);
    /// The channel moves at constant speed between its keys.
    void linear(const std::string& bone, BoneTimeline::Kind kind);
    /// The channel jumps from key to key.
    void stepped(const std::string& bone, BoneTimeline::Kind kind);
    /// A slot's attachment from `time` on ("" hides it).
    void attachment(const std::string& slot, double time, const std::string& name);

    Animation build() const;

private:
    enum class Mode { Smooth, Linear, Stepped };
    Mode modeOf(const std::string& bone, BoneTimeline::Kind kind) const;

    std::string name_;
    bool loops_;
    std::vector<std::pair<double, Frame>> keys_;
    std::vector<std::pair<std::pair<std::string, BoneTimeline::Kind>, Mode>> modes_;
    std::vector<AttachmentTimeline> attachments_;
};

} // namespace assetgen::skel
