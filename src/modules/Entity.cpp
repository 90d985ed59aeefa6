#include "modules/Entity.h"

namespace copperleaf::modules {

Entity::Entity(const std::shared_ptr<Entity>& prototype) {
    // A VectorComponent clones to a VectorComponent; a prototype still without one gets a
    // fresh one, since every produced segment needs its geometry.
    if (prototype && prototype->vector) {
        vector = std::static_pointer_cast<VectorComponent>(prototype->vector->clone());
    } else {
        vector = std::make_shared<VectorComponent>();
    }
    if (!prototype) {
        return;
    }
    components.reserve(prototype->components.size());
    for (const auto& component : prototype->components) {
        if (component) {
            components.push_back(component->clone());
        }
    }
}

} // namespace copperleaf::modules
