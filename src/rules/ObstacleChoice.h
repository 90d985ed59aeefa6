#pragma once

namespace tavelorn {

/// One obstacle as the terrain generator needs it: which scene, and how far the terrain must
/// run on past it.
struct ObstacleChoice {
    /// Obstacle scene id (a simple-obstacle id for simple obstacles).
    int id = 0;
    /// Horizontal length of the scene (its "distance" property), world units.
    float distance = 0.0f;
    /// Vertical drop of the scene (its "height" property), world units.
    float height = 0.0f;
};

} // namespace tavelorn
