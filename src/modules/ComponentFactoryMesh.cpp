/*
 * Fills the two drawable strips of a segment, its rock body and its surface band, from the outline
 * in its vector component. Both methods copy the segment's ends and leave the vertices to
 * MeshFactory; a null argument makes either a no-op.
 */
#include "modules/ComponentFactory.h"
#include "modules/MeshFactory.h"

namespace copperleaf::modules {

void ComponentFactory::generateMesh(const std::shared_ptr<VectorComponent>& vector,
                                    const std::shared_ptr<MeshComponent>& mesh, float scaleX,
                                    float scaleY, float depth) {
    if (!vector || !mesh) {
        return;
    }
    mesh->outline = vector->outline;
    mesh->start = vector->start;
    mesh->end = vector->end;
    // createMesh appends, so vertices and texCoords must come in empty; a second call would add
    // the strip again.
    tavelorn::MeshFactory::createMesh(mesh->vertices, mesh->texCoords, vector->outline, scaleX,
                                      scaleY, depth);
}

void ComponentFactory::generateMeshLayer(const std::shared_ptr<VectorComponent>& vector,
                                         const std::shared_ptr<MeshLayerComponent>& layer,
                                         float scaleX, float thickness, float raise,
                                         float lowering) {
    if (!vector || !layer) {
        return;
    }
    layer->start = vector->start;
    layer->end = vector->end;
    // Unlike the body, the layer gets no copy of the outline.
    tavelorn::MeshFactory::createMeshLayer(layer->vertices, layer->texCoords, vector->outline,
                                           scaleX, thickness, raise, lowering);
}

} // namespace copperleaf::modules
