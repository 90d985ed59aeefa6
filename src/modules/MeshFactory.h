#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec2.h"

namespace tavelorn {

/// Vertex arithmetic of the terrain strips. Both functions append to their outputs (they never
/// clear them) one (top, bottom) vertex pair per selected outline sample: sample 0, every
/// multiple of the stride below n - stride, and the last sample n - 1. An empty outline adds
/// nothing. Texture coordinates are in texture repeats.
class MeshFactory {
public:
    /// Outline samples per body pair.
    static constexpr int mesh_stride = 10;
    /// Outline samples per surface-layer pair.
    static constexpr int layer_stride = 8;

    /// The rock body: top (x, y), bottom (x, y - depth); texture coordinates are the vertex
    /// divided by the scales, so the texture runs on seamlessly across segments.
    static void createMesh(std::vector<Vec2>& vertices, std::vector<Vec2>& texCoords,
                           const std::vector<Vec2>& outline, float scaleX, float scaleY,
                           float depth);

    /// The grass band: with h = thickness / 2, top (x, y + h - raise) with v = 0 and bottom
    /// (x, y - h - lowering) with v = 1; u = x / scaleX.
    static void createMeshLayer(std::vector<Vec2>& vertices, std::vector<Vec2>& texCoords,
                                const std::vector<Vec2>& outline, float scaleX, float thickness,
                                float raise, float lowering);

    /// The outline indexes the strips use, in order, for n samples and the given stride.
    static std::vector<std::size_t> selectSamples(std::size_t count, std::size_t stride);
};

} // namespace tavelorn
