/*
 * Reserves the mesh lists at construction, with the outline's size depending on the layer flag; a
 * clone is a new empty mesh, not a copy.
 */
#include "modules/MeshComponent.h"

namespace copperleaf::modules {

MeshComponent::MeshComponent() : MeshComponent(false) {}

MeshComponent::MeshComponent(bool layer) : isLayer(layer) {
    outline.reserve(layer ? layer_outline_capacity : outline_capacity);
    vertices.reserve(vertex_capacity);
    texCoords.reserve(vertex_capacity);
}

std::shared_ptr<BaseComponent> MeshComponent::clone() const {
    return std::make_shared<MeshComponent>();
}

} // namespace copperleaf::modules
