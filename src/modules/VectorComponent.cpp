#include "modules/VectorComponent.h"

namespace copperleaf::modules {

// Capacities sized for one generated segment, so the producer thread rarely reallocates.
VectorComponent::VectorComponent() {
    points.reserve(64);
    outline.reserve(128);
    obstacles.reserve(64);
    simpleObstacles.reserve(64);
    attachables.reserve(12);
    collectibles.reserve(64);
    tutorialTriggers.reserve(4);
    tutorialRestarts.reserve(4);
}

std::shared_ptr<BaseComponent> VectorComponent::clone() const {
    return std::make_shared<VectorComponent>();
}

} // namespace copperleaf::modules
