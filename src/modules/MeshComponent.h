#pragma once

#include <vector>

#include "app/shared/Aabb.h"
#include "app/shared/Vec2.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// The rock body of a segment as one triangle strip: vertices alternate top and bottom at the
/// same x, with one texture coordinate (in texture repeats) per vertex.
class MeshComponent : public BaseComponent {
public:
    MeshComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// Copy of the segment's smoothed outline.
    std::vector<tavelorn::Vec2> outline;
    std::vector<tavelorn::Vec2> vertices;
    std::vector<tavelorn::Vec2> texCoords;
    /// Set when the mesh is put on stage, for frustum culling.
    tavelorn::Aabb boundingBox;
    /// True only for the grass band (MeshLayerComponent).
    bool isLayer = false;

protected:
    explicit MeshComponent(bool isLayer);
};

} // namespace copperleaf::modules
