#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math/Mat4.h"
#include "engine/render/model3d/ModelData.h"

namespace engine {

/// Bends skinned meshes on the CPU (linear blend skinning): a vertex moves by the weighted sum
/// of its joints' moves from where they were bound to where they are posed. Enough for the small
/// models the game draws; GltfLoader checks every joint index first.
class Skinning {
public:
    /// For each joint of `skin`, the move from its bound place to its pose: its node's transform
    /// in model space (`world`, one per model node) times its inverse bind matrix.
    static void jointMatrices(const ModelData::Skin& skin, const std::vector<Mat4>& world,
                              std::vector<Mat4>& out);

    /// The transform that poses vertex `vertex` of a skinned primitive, from `joints` (the
    /// result of jointMatrices for the skin of the primitive's node).
    static Mat4 vertexMatrix(const ModelData::Primitive& primitive, size_t vertex,
                             const std::vector<Mat4>& joints);
};

} // namespace engine
