/*
 * Tells whether a text is a known obstacle type by exact, case-sensitive comparison with each type
 * constant in turn; property names such as "distance" do not count.
 */
#include "stage/ObstacleNames.h"

namespace tavelorn {

bool ObstacleNames::isObstacleType(const std::string& value) {
    for (const std::string* type :
         {&default_obstacle, &static_obstacle, &slidable_obstacle, &destructable_obstacle,
          &passable_obstacle, &catapult_obstacle, &troy_horse_obstacle, &thunder_obstacle,
          &adrenaline_obstacle, &treasure_obstacle, &killer_obstacle, &slidable_killer_obstacle}) {
        if (*type == value) {
            return true;
        }
    }
    return false;
}

} // namespace tavelorn
