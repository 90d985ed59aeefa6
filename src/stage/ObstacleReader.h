#pragma once

#include <string>
#include <vector>

class b2Body;
class b2Joint;

namespace tavelorn {

/// What the gameplay stage does with the bodies of one loaded obstacle scene. The obstacle
/// handler implements it to make game objects, sprites and models; ObstacleFactory::readObstacle
/// walks the scene and calls it, so that the order rules of the scene vocabulary (later
/// properties override earlier ones) live in one place.
///
/// For each body that has custom properties, in load order: beginBody, then one call per
/// recognised string property in the body's property order, then endBody.
class ObstacleReader {
public:
    virtual ~ObstacleReader() = default;

    virtual void beginBody(b2Body* body) = 0;
    /// "obstacle_image": a key of the image table (or any other text, which shows nothing).
    virtual void onImage(b2Body* body, const std::string& key) = 0;
    /// "connected_joints": the body is a sensor that switches `joints`, the scene's joints
    /// whose "joint_type" is `key`.
    virtual void onSensor(b2Body* body, int key, const std::vector<b2Joint*>& joints) = 0;
    /// "obstacle_type": what the body is (one of the ObstacleNames types, or any other text).
    virtual void onType(b2Body* body, const std::string& type) = 0;
    virtual void endBody(b2Body* body) = 0;
};

} // namespace tavelorn
