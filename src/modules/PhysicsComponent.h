#pragma once

#include <cstddef>
#include <vector>

#include <box2d/b2_math.h>

#include "modules/BaseComponent.h"
#include "modules/VectorComponent.h"

namespace copperleaf::modules {

/// The vertices of a segment's ground chain, in world units.
class PhysicsComponent : public BaseComponent {
public:
    PhysicsComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// One vertex per outline sample, reserved so that generating a segment needs no
    /// reallocation on the producer thread.
    static constexpr std::size_t vertices_capacity = VectorComponent::outline_capacity;

    std::vector<b2Vec2> vertices;
};

} // namespace copperleaf::modules
