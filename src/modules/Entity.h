#pragma once

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "modules/BaseComponent.h"
#include "modules/VectorComponent.h"

namespace copperleaf::modules {

/// One world segment: its geometry and the components that say what to put on stage.
class Entity {
public:
    /// No vector component and no components: the start of a prototype.
    Entity() = default;

    /// Stamps a segment out of a prototype: a new empty VectorComponent and one new empty
    /// component of each of the prototype's kinds, in the prototype's order. A null prototype
    /// gives an entity with only the vector component.
    explicit Entity(const std::shared_ptr<Entity>& prototype);

    /// Creates a component of kind T from the arguments and appends it.
    template <typename T, typename... Args>
    std::shared_ptr<T> addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        components.push_back(component);
        return component;
    }

    /// The first component whose dynamic type is exactly T (a MeshLayerComponent does not
    /// match MeshComponent), or null.
    template <typename T>
    std::shared_ptr<T> findComponent() const {
        for (const auto& component : components) {
            if (!component) {
                continue;
            }
            // Named first: typeid of the call to operator* counts as an evaluated expression.
            const BaseComponent& held = *component;
            if (typeid(held) == typeid(T)) {
                return std::static_pointer_cast<T>(component);
            }
        }
        return nullptr;
    }

    /// The segment's geometry; always present in a produced entity.
    std::shared_ptr<VectorComponent> vector;
    /// Every other component, in the order added.
    std::vector<std::shared_ptr<BaseComponent>> components;
};

} // namespace copperleaf::modules
