#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/math/Color3B.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/skeleton/AtlasPage.h"
#include "engine/skeleton/SkeletonQuad.h"
#include "engine/skeleton/SlotBlendMode.h"

namespace engine {

/// The vertices and indices of one pose's quads, cut into runs that share a page and a blend
/// mode: each run is one triangles command (which the renderer may batch further). Positions
/// stay in skeleton space (z 0); colours take the node's displayed colour and opacity, and are
/// premultiplied for pages that say so. Pure computation.
class SkeletonMesh {
public:
    struct Run {
        int page = 0;
        SlotBlendMode blend = SlotBlendMode::Normal;
        size_t firstVertex = 0;
        size_t vertexCount = 0;
        size_t firstIndex = 0;
        /// Indices count from the run's first vertex.
        size_t indexCount = 0;
    };

    /// Quads per run at most, so that indices fit 16 bits.
    static constexpr size_t MAX_QUADS_PER_RUN = 65536 / 4 - 1;

    /// Replaces the mesh. Quads whose page is not in `pages` are skipped.
    void build(const std::vector<SkeletonQuad>& quads, const std::vector<AtlasPage>& pages,
               const Color3B& tint, uint8_t opacity);

    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<uint16_t>& getIndices() const { return indices_; }
    const std::vector<Run>& getRuns() const { return runs_; }

    /// How a slot's blend mode draws on a page with straight or premultiplied alpha.
    static BlendFunc blendFunc(SlotBlendMode mode, bool premultipliedAlpha);

private:
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Run> runs_;
};

} // namespace engine
