#include "modules/ObstaclesComponent.h"

namespace copperleaf::modules {

ObstaclesComponent::ObstaclesComponent() {
    obstacles.reserve(32);
    simpleObstacles.reserve(32);
}

std::shared_ptr<BaseComponent> ObstaclesComponent::clone() const {
    return std::make_shared<ObstaclesComponent>();
}

} // namespace copperleaf::modules
