#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Aabb.h"
#include "app/shared/Vec2.h"
#include "modules/BaseComponent.h"
#include "modules/VectorComponent.h"

namespace copperleaf::modules {

/// The rock body of a segment as one triangle strip: vertices alternate top and bottom at the
/// same x, with one texture coordinate (in texture repeats) per vertex.
class MeshComponent : public BaseComponent {
public:
    MeshComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    // Initial capacities, so that generating a segment needs no reallocation on the producer
    // thread.
    /// The body copies the whole outline.
    static constexpr std::size_t outline_capacity = VectorComponent::outline_capacity;
    /// The grass band never fills its outline.
    static constexpr std::size_t layer_outline_capacity = 512;
    /// A strip has one vertex pair per 8 or 10 outline samples: about 400 vertices at most.
    static constexpr std::size_t vertex_capacity = 512;

    /// Copy of the segment's smoothed outline.
    std::vector<tavelorn::Vec2> outline;
    std::vector<tavelorn::Vec2> vertices;
    std::vector<tavelorn::Vec2> texCoords;
    /// Set when the mesh is put on stage, for frustum culling.
    tavelorn::Aabb boundingBox;
    /// True only for the grass band (MeshLayerComponent).
    bool isLayer = false;

protected:
    explicit MeshComponent(bool layer);
};

} // namespace copperleaf::modules
