#include "modules/TerrainSystem.h"

namespace copperleaf::modules {

TerrainSystem::TerrainSystem(bool showTutorial) {
    tutorialCourse = showTutorial;
    if (showTutorial) {
        // The course needs room before the first complex obstacle.
        nextObstacleX = 1000.0f;
    }
}

} // namespace copperleaf::modules
