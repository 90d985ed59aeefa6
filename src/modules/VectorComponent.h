#pragma once

#include <cstddef>
#include <vector>

#include "app/shared/Vec2.h"
#include "app/shared/Vec3.h"
#include "modules/BaseComponent.h"

namespace copperleaf::modules {

/// The geometry of one segment and the placement lists the other components are filled from.
class VectorComponent : public BaseComponent {
public:
    VectorComponent();

    std::shared_ptr<BaseComponent> clone() const override;

    // Initial capacities, so that generating a segment needs no reallocation on the producer
    // thread. checkpoints has none.
    static constexpr std::size_t points_capacity = 64;
    /// Segments with a ride-on's downhill run reach about 1600 samples.
    static constexpr std::size_t outline_capacity = 2048;
    static constexpr std::size_t obstacles_capacity = 64;
    static constexpr std::size_t simple_obstacles_capacity = 64;
    static constexpr std::size_t attachables_capacity = 12;
    static constexpr std::size_t collectibles_capacity = 64;
    /// The tutorial course lays 10 triggers and 7 restart positions.
    static constexpr std::size_t tutorial_triggers_capacity = 16;
    static constexpr std::size_t tutorial_restarts_capacity = 16;

    /// Control points of the outline, in generation order.
    std::vector<tavelorn::Vec2> points;
    /// Smoothed outline: cosine-interpolated samples 0.5 units apart in x.
    std::vector<tavelorn::Vec2> outline;
    /// Complex obstacles: (x, y, obstacle id).
    std::vector<tavelorn::Vec3> obstacles;
    /// Simple obstacles: (x, y, simple-obstacle id); id -1 is a catapult.
    std::vector<tavelorn::Vec3> simpleObstacles;
    /// Ride-ons: (x, y, kind), kind 1 wooden horse, 2 glider.
    std::vector<tavelorn::Vec3> attachables;
    /// Collectibles: (x, y, kind), kind 0 thunder, 1 adrenaline.
    std::vector<tavelorn::Vec3> collectibles;
    /// Positions whose x starts the successive tutorial steps.
    std::vector<tavelorn::Vec2> tutorialTriggers;
    /// Where the hero is put back when a tutorial step fails.
    std::vector<tavelorn::Vec2> tutorialRestarts;
    /// Revival positions, one just past each obstacle.
    std::vector<tavelorn::Vec2> checkpoints;
};

} // namespace copperleaf::modules
