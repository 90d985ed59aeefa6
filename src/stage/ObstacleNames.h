#pragma once

#include <string>

namespace tavelorn {

/// The vocabulary of obstacle scene files: the custom properties that say what a body is and
/// how it looks. Fixed names; the scene files and the gameplay stage both depend on them.
struct ObstacleNames {
    // String properties of bodies.
    static inline const std::string property_obstacle_image = "obstacle_image";
    static inline const std::string property_obstacle_type = "obstacle_type";
    /// Decimal text of the key of the joints a sensor body switches.
    static inline const std::string property_connected_joints = "connected_joints";
    /// Integer property of joints: the key a sensor's "connected_joints" names.
    static inline const std::string property_joint_type = "joint_type";

    // Scene-level float properties: horizontal length and vertical drop of the scene.
    static inline const std::string property_distance = "distance";
    static inline const std::string property_height = "height";

    // Values of "obstacle_type".
    static inline const std::string default_obstacle = "obstacle";
    static inline const std::string static_obstacle = "static";
    static inline const std::string slidable_obstacle = "slidable";
    static inline const std::string destructable_obstacle = "destructible";
    static inline const std::string passable_obstacle = "passable";
    static inline const std::string catapult_obstacle = "catapult";
    static inline const std::string troy_horse_obstacle = "horse";
    static inline const std::string thunder_obstacle = "collectible";
    static inline const std::string adrenaline_obstacle = "strength";
    static inline const std::string treasure_obstacle = "treasure";
    static inline const std::string killer_obstacle = "killer";
    static inline const std::string slidable_killer_obstacle = "slidable_killer";

    /// True for every value above.
    static bool isObstacleType(const std::string& value);
};

} // namespace tavelorn
