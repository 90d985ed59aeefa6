#include "modules/MeshComponent.h"

namespace copperleaf::modules {

MeshComponent::MeshComponent() : MeshComponent(false) {}

MeshComponent::MeshComponent(bool isLayer) : isLayer(isLayer) {
    outline.reserve(512);
    vertices.reserve(512);
    texCoords.reserve(512);
}

std::shared_ptr<BaseComponent> MeshComponent::clone() const {
    return std::make_shared<MeshComponent>();
}

} // namespace copperleaf::modules
