#pragma once

#include <tiny_gltf.h>

#include "engine/render/model3d/GltfAccessors.h"
#include "engine/render/model3d/ModelData.h"

namespace engine {

/// The node animations of a parsed glTF model (a GltfLoader stage), read after the nodes. A
/// channel that cannot be used is logged and left out; an animation left without channels is
/// dropped.
class GltfAnimations {
public:
    explicit GltfAnimations(const GltfAccessors& accessors) : accessors_(accessors) {}

    void read(ModelData& out) const;

private:
    bool readChannel(const tinygltf::Animation& animation, const tinygltf::AnimationChannel& source,
                     const ModelData& out, ModelData::Channel& channel) const;

    const GltfAccessors& accessors_;
};

} // namespace engine
