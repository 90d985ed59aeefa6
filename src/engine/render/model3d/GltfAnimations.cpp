/*
 * Converts the animations of a parsed glTF model into ModelData channels, each with its key times
 * and values. read goes through the channels and readChannel either fills one completely or
 * refuses it, so a bad channel costs only itself. The nodes must already be in the output, because
 * a channel's target is checked against them. Animation3D later samples the channels without
 * repeating these checks.
 */
#include "engine/render/model3d/GltfAnimations.h"

#include <algorithm>

#include "engine/base/log/Log.h"

namespace engine {

void GltfAnimations::read(ModelData& out) const {
    const tinygltf::Model& model = accessors_.model();
    for (const tinygltf::Animation& source : model.animations) {
        ModelData::Animation animation;
        animation.name = source.name;
        for (const tinygltf::AnimationChannel& channelSource : source.channels) {
            ModelData::Channel channel;
            if (readChannel(source, channelSource, out, channel)) {
                // Times are in ascending order, so the last one is the channel's end. Channels
                // ending at 1.5 s and 2 s give a duration of 2 s, counted from 0 and not from the
                // first key.
                animation.duration = std::max(animation.duration, channel.times.back());
                animation.channels.push_back(std::move(channel));
            }
        }
        if (!animation.channels.empty()) {
            out.animations.push_back(std::move(animation));
        }
    }
}

// May leave `channel` half filled when it returns false; read then discards it.
bool GltfAnimations::readChannel(const tinygltf::Animation& animation,
                                 const tinygltf::AnimationChannel& source, const ModelData& out,
                                 ModelData::Channel& channel) const {
    if (source.target_node < 0 || static_cast<size_t>(source.target_node) >= out.nodes.size()) {
        log("Model %s: animation channel for a missing node skipped", accessors_.name());
        return false;
    }
    channel.node = source.target_node;
    int components = 3;
    if (source.target_path == "translation") {
        channel.path = ModelData::Channel::Path::TRANSLATION;
    } else if (source.target_path == "rotation") {
        channel.path = ModelData::Channel::Path::ROTATION;
        components = 4;
    } else if (source.target_path == "scale") {
        channel.path = ModelData::Channel::Path::SCALE;
    } else {
        // Other targets, such as glTF's morph weights, have no counterpart among the translation,
        // rotation and scale of a node.
        log("Model %s: animation channel of '%s' skipped", accessors_.name(),
            source.target_path.c_str());
        return false;
    }
    if (source.sampler < 0 || static_cast<size_t>(source.sampler) >= animation.samplers.size()) {
        log("Model %s: animation channel with a missing sampler skipped", accessors_.name());
        return false;
    }
    const tinygltf::AnimationSampler& sampler = animation.samplers[source.sampler];
    size_t valuesPerKey = 1;
    if (sampler.interpolation == "STEP") {
        channel.interpolation = ModelData::Channel::Interpolation::STEP;
    } else if (sampler.interpolation == "CUBICSPLINE") {
        channel.interpolation = ModelData::Channel::Interpolation::CUBICSPLINE;
        // A cubic key stores an in-tangent, a value and an out-tangent.
        valuesPerKey = 3;
    } else {
        // LINEAR is also the fallback for an unknown interpolation name.
        channel.interpolation = ModelData::Channel::Interpolation::LINEAR;
    }
    if (!accessors_.readFloats(sampler.input, 1, channel.times, "animation times") ||
        !accessors_.readFloats(sampler.output, components, channel.values, "animation values")) {
        return false;
    }
    // Sampling indexes the values by key without bounds tests, so the sizes must match exactly: a
    // cubic rotation with 5 keys needs 5 * 4 * 3 = 60 floats. The empty test also protects the
    // times.back() call in read.
    if (channel.times.empty() ||
        channel.values.size() != channel.times.size() * components * valuesPerKey) {
        log("Model %s: animation channel with %zu keys and %zu values skipped", accessors_.name(),
            channel.times.size(), channel.values.size());
        return false;
    }
    // The binary search in Animation3D needs ascending times. Equal neighbours are accepted; they
    // make the value jump at that time.
    for (size_t i = 0; i < channel.times.size(); ++i) {
        if (channel.times[i] < 0.0f || (i > 0 && channel.times[i] < channel.times[i - 1])) {
            log("Model %s: animation key times must increase; channel skipped", accessors_.name());
            return false;
        }
    }
    return true;
}

} // namespace engine
