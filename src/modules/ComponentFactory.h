#pragma once

#include <memory>

#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/VectorComponent.h"

namespace copperleaf::modules {

/// The world generator's stateless operations. They run on the producer thread under the
/// worker's lock; a null component argument makes an operation do nothing.
class ComponentFactory {
public:
    /// Copies the outline, start and end into the mesh and appends the rock body strip
    /// (MeshFactory::createMesh). Calling it twice appends a second strip.
    static void generateMesh(const std::shared_ptr<VectorComponent>& vector,
                             const std::shared_ptr<MeshComponent>& mesh, float scaleX, float scaleY,
                             float depth);

    /// Copies start and end (the layer's outline stays empty) and appends the grass band strip
    /// (MeshFactory::createMeshLayer).
    static void generateMeshLayer(const std::shared_ptr<VectorComponent>& vector,
                                  const std::shared_ptr<MeshLayerComponent>& layer, float scaleX,
                                  float thickness, float raise, float lowering);
};

} // namespace copperleaf::modules
