#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// The obstacles, catapults and ride-ons of a segment, with the meanings of the VectorComponent
/// lists of the same names.
class ObstaclesComponent : public BaseComponent {
public:
    ObstaclesComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    /// Initial capacity of obstacles and simpleObstacles (a segment has a few of each);
    /// attachables has none.
    static constexpr std::size_t obstacles_capacity = 32;

    /// (x, y, obstacle id).
    std::vector<tavelorn::Vec3> obstacles;
    /// (x, y, simple-obstacle id); id -1 is a catapult.
    std::vector<tavelorn::Vec3> simpleObstacles;
    /// (x, y, kind): kind 1 wooden horse, 2 glider.
    std::vector<tavelorn::Vec3> attachables;
};

} // namespace copperleaf::modules
