/*
 * Selects the layer variant of the base mesh and clones to its own exact type.
 */
#include "modules/MeshLayerComponent.h"

namespace copperleaf::modules {

MeshLayerComponent::MeshLayerComponent() : MeshComponent(true) {}

std::shared_ptr<BaseComponent> MeshLayerComponent::clone() const {
    return std::make_shared<MeshLayerComponent>();
}

} // namespace copperleaf::modules
