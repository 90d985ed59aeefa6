#pragma once

#include <vector>

#include <box2d/b2_math.h>

#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// The vertices of a segment's ground chain, in world units.
class PhysicsComponent : public BaseComponent {
public:
    PhysicsComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    std::vector<b2Vec2> vertices;
};

} // namespace copperleaf::modules
