/*
 * Samples one animation of a loaded model at a given time. The factories obtain the shared model,
 * and init picks the animation and keeps its index beside the model. For playback a caller takes
 * restPose and passes it to evaluate, which walks the channels and has sample compute each value
 * from the keys around the time. Sampling relies on what GltfAnimations checks while loading: a
 * channel has at least one key, its times do not decrease and its value count fits.
 */
#include "engine/render/model3d/Animation3D.h"

#include <algorithm>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/GltfLoader.h"

namespace engine {
namespace {

using Channel = ModelData::Channel;

// The value of key `k` (for cubic splines the middle of its three entries).
const float* keyValue(const Channel& channel, size_t k, int components) {
    // A cubic key holds its in-tangent, value and out-tangent in turn. Key 2 of a translation
    // therefore has its value at 2 * 9 + 3 = 21.
    const size_t perKey =
        channel.interpolation == Channel::Interpolation::CUBICSPLINE ? 3 * components : components;
    const size_t offset =
        channel.interpolation == Channel::Interpolation::CUBICSPLINE ? components : 0;
    return channel.values.data() + k * perKey + offset;
}

// Writes `components` floats to `out`. Four components are treated as a quaternion; three are
// blended one by one.
void sample(const Channel& channel, float time, int components, float* out) {
    const std::vector<float>& times = channel.times;
    // Both ends are handled first, so the search below has a key on either side of `time`.
    if (time <= times.front() || times.size() == 1) {
        std::copy_n(keyValue(channel, 0, components), components, out);
        return;
    }
    if (time >= times.back()) {
        std::copy_n(keyValue(channel, times.size() - 1, components), components, out);
        return;
    }
    // Finds the first key later than `time`, so among keys that share a time the last one counts:
    // with times 0, 1, 1, 2 and time 1, next is 3 and k is 2.
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t k = next - 1;
    const float span = times[next] - times[k];
    // Keys at 0.5 s and 1.5 s with time 0.75 give u = 0.25.
    const float u = span > 0.0f ? (time - times[k]) / span : 0.0f;
    const float* a = keyValue(channel, k, components);
    const float* b = keyValue(channel, next, components);
    switch (channel.interpolation) {
    case Channel::Interpolation::STEP:
        std::copy_n(a, components, out);
        return;
    case Channel::Interpolation::LINEAR:
        // Slerp turns at an even rate and keeps unit length, which blending x, y, z and w
        // separately would not.
        if (components == 4) {
            const Quaternion q =
                Quaternion::slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, u);
            out[0] = q.x;
            out[1] = q.y;
            out[2] = q.z;
            out[3] = q.w;
            return;
        }
        for (int c = 0; c < components; ++c) {
            out[c] = a[c] + (b[c] - a[c]) * u;
        }
        return;
    case Channel::Interpolation::CUBICSPLINE: {
        // Hermite basis; tangents are stored per second, so they scale with the key span.
        const float* outTangent = a + components;
        // The tangents that face the span lie next to the values: the one after a's value and the
        // one before b's.
        const float* inTangent = b - components;
        const float u2 = u * u;
        const float u3 = u2 * u;
        for (int c = 0; c < components; ++c) {
            out[c] = (2 * u3 - 3 * u2 + 1) * a[c] + (u3 - 2 * u2 + u) * span * outTangent[c] +
                     (-2 * u3 + 3 * u2) * b[c] + (u3 - u2) * span * inTangent[c];
        }
        // The spline blends the four numbers separately, so the result must be brought back to
        // unit length to be a rotation.
        if (components == 4) {
            const Quaternion q = Quaternion(out[0], out[1], out[2], out[3]).normalized();
            out[0] = q.x;
            out[1] = q.y;
            out[2] = q.z;
            out[3] = q.w;
        }
        return;
    }
    }
}

} // namespace

Animation3D* Animation3D::create(const std::string& modelFile, const std::string& animationName) {
    std::shared_ptr<const ModelData> model = GltfLoader::cached(modelFile);
    if (!model) {
        return nullptr;
    }
    return createWithModel(std::move(model), animationName);
}

Animation3D* Animation3D::createWithModel(std::shared_ptr<const ModelData> model,
                                          const std::string& animationName) {
    return createObjectWith(new Animation3D(), [&](Animation3D& animation) {
        return animation.init(std::move(model), animationName);
    });
}

bool Animation3D::init(std::shared_ptr<const ModelData> model, const std::string& animationName) {
    // Refusing a model without animations keeps index_ 0 valid for an empty name.
    if (!model || model->animations.empty()) {
        log("Animation3D: the model has no animation");
        return false;
    }
    if (!animationName.empty()) {
        const auto found =
            std::find_if(model->animations.begin(), model->animations.end(),
                         [&](const ModelData::Animation& a) { return a.name == animationName; });
        if (found == model->animations.end()) {
            log("Animation3D: the model has no animation '%s'", animationName.c_str());
            return false;
        }
        index_ = static_cast<size_t>(found - model->animations.begin());
    }
    // The move comes last because the lines above still read through `model`.
    model_ = std::move(model);
    return true;
}

void Animation3D::evaluate(float time, std::vector<NodePose>& pose) const {
    // Channels run in stored order, so when two drive the same property of a node the later one
    // wins.
    for (const Channel& channel : model_->animations[index_].channels) {
        // A pose shorter than the model's node list is filled as far as it goes.
        if (static_cast<size_t>(channel.node) >= pose.size()) {
            continue;
        }
        NodePose& node = pose[channel.node];
        float value[4] = {};
        switch (channel.path) {
        case Channel::Path::TRANSLATION:
            sample(channel, time, 3, value);
            node.translation = {value[0], value[1], value[2]};
            break;
        case Channel::Path::ROTATION:
            sample(channel, time, 4, value);
            node.rotation = {value[0], value[1], value[2], value[3]};
            break;
        case Channel::Path::SCALE:
            sample(channel, time, 3, value);
            node.scale = {value[0], value[1], value[2]};
            break;
        }
    }
}

std::vector<NodePose> Animation3D::restPose(const ModelData& model) {
    // Entry i belongs to node i, the numbering that Channel::node uses.
    std::vector<NodePose> pose(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        pose[i] = {model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale};
    }
    return pose;
}

} // namespace engine
