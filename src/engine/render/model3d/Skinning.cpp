/*
 * Blends joint matrices on the CPU: jointMatrices prepares one matrix per joint for a pose, and
 * vertexMatrix mixes up to four of them for each vertex.
 */
#include "engine/render/model3d/Skinning.h"

#include <algorithm>
#include <iterator>

namespace engine {

void Skinning::jointMatrices(const ModelData::Skin& skin, const std::vector<Mat4>& world,
                             std::vector<Mat4>& out) {
    out.resize(skin.joints.size());
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        out[j] = world[skin.joints[j]] * skin.inverseBind[j];
    }
}

Mat4 Skinning::vertexMatrix(const ModelData::Primitive& primitive, size_t vertex,
                            const std::vector<Mat4>& joints) {
    Mat4 blend;
    // The loop below only adds, so all sixteen entries must start at zero.
    std::fill(std::begin(blend.m), std::end(blend.m), 0.0f);
    for (size_t k = vertex * 4; k < vertex * 4 + 4; ++k) {
        // A joint of no weight may have any index: it is never looked up.
        const float weight = primitive.weights[k];
        if (weight <= 0.0f) {
            continue;
        }
        const Mat4& joint = joints[primitive.joints[k]];
        for (int e = 0; e < 16; ++e) {
            blend.m[e] += weight * joint.m[e];
        }
    }
    // The sum isn't divided by the total weight, so the weights need to add up to 1.
    return blend;
}

} // namespace engine
