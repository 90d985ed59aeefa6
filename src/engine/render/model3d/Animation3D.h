#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/objects/Ref.h"
#include "engine/render/model3d/ModelData.h"
#include "engine/render/model3d/NodePose.h"

namespace engine {

/// One node animation of a model file, sampled at any time. Animate3D plays it on a Sprite3D
/// made from the same file.
class Animation3D : public Ref {
public:
    /// The animation named `animationName` of a model file (the first one when the name is
    /// empty). Null (logged) when the file cannot be loaded or has no such animation.
    static Animation3D* create(const std::string& modelFile, const std::string& animationName = "");
    static Animation3D* createWithModel(std::shared_ptr<const ModelData> model,
                                        const std::string& animationName = "");

    /// Seconds from the first to the last key of any channel.
    float getDuration() const { return model_->animations[index_].duration; }
    const std::string& getName() const { return model_->animations[index_].name; }
    const std::shared_ptr<const ModelData>& getModel() const { return model_; }

    /// Overwrites in `pose` (one entry per model node) the properties this animation drives,
    /// as they are at `time` seconds; times outside the keys hold the first or last key.
    void evaluate(float time, std::vector<NodePose>& pose) const;

    /// The rest pose of a model: every node's own transform.
    static std::vector<NodePose> restPose(const ModelData& model);

private:
    Animation3D() = default;
    bool init(std::shared_ptr<const ModelData> model, const std::string& animationName);

    std::shared_ptr<const ModelData> model_;
    size_t index_ = 0;
};

} // namespace engine
