#pragma once

#include <random>

#include "rules/ObstacleChoice.h"

namespace tavelorn {

/// What the run rules need from the obstacle library (implemented over the loaded obstacle
/// scenes by the stage). The random picks run on the segment producer thread, which draws from
/// its own engine, passed in: the library must not draw from the shared main-thread engine.
/// The library is filled before the producer starts and outlives every run.
class ObstacleLibrary {
public:
    /// A random complex obstacle for a world level (1..4), never the previous pick twice in a
    /// row for levels 1 to 3.
    virtual ObstacleChoice randomObstacle(int level, std::mt19937& random) = 0;

    /// A random simple obstacle, never the previous pick twice in a row.
    virtual ObstacleChoice randomSimpleObstacle(std::mt19937& random) = 0;

    /// The simple obstacle with that id, or the first one when none has it.
    virtual ObstacleChoice simpleObstacle(int id) = 0;

    /// The complex obstacle with that id (the developer's sandbox asks for one by name). A
    /// library that cannot tell gives the id with no length or drop.
    virtual ObstacleChoice obstacle(int id) { return ObstacleChoice{id, 0.0f, 0.0f}; }

protected:
    ~ObstacleLibrary() = default;
};

} // namespace tavelorn
