/*
 * Reserves two of its three lists, leaving attachables to grow on demand; a clone carries over no
 * entries.
 */
#include "modules/ObstaclesComponent.h"

namespace copperleaf::modules {

ObstaclesComponent::ObstaclesComponent() {
    obstacles.reserve(obstacles_capacity);
    simpleObstacles.reserve(obstacles_capacity);
}

std::shared_ptr<BaseComponent> ObstaclesComponent::clone() const {
    return std::make_shared<ObstaclesComponent>();
}

} // namespace copperleaf::modules
