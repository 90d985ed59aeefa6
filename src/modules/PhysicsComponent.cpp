/*
 * Reserves the chain's vertices at construction; a clone is a new, empty component.
 */
#include "modules/PhysicsComponent.h"

namespace copperleaf::modules {

PhysicsComponent::PhysicsComponent() {
    vertices.reserve(vertices_capacity);
}

std::shared_ptr<BaseComponent> PhysicsComponent::clone() const {
    return std::make_shared<PhysicsComponent>();
}

} // namespace copperleaf::modules
