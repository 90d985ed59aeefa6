/*
 * Looks up an obstacle scene by the id carried in p.z, loads its JSON into the Box2D world at
 * (p.x, p.y), and in a separate step walks the loaded scene for an ObstacleReader. The loader
 * joins the two steps: it holds the joints, the bodies and their custom properties. Properties are
 * reported in their stored order, which is what lets a reader have later ones override earlier
 * ones.
 */
#include "stage/ObstacleFactory.h"

#include <charconv>
#include <cmath>
#include <string>

#include <box2d/b2_friction_joint.h>
#include <box2d/b2_world.h>

#include "engine/base/log/Log.h"
#include "stage/ObstacleNames.h"

namespace tavelorn {

namespace {

// The least grip a friction joint may have in play; scenes may be authored with less.
constexpr float MIN_FRICTION_TORQUE = 620.0f;
constexpr float RAISED_FRICTION_FORCE = 350.0f;

int sceneId(float z) {
    // Rounds to the nearest id, because a float may sit just beside the whole number: 2.9999 gives
    // 3, where a plain cast would give 2.
    return static_cast<int>(std::lround(z));
}

} // namespace

ObstacleFactory::ObstacleFactory(b2World* world, const ObstaclesLoader* library)
    : world_(world), library_(library ? library : ObstaclesLoader::sharedInstance()) {}

std::shared_ptr<engine::PhysicsSceneLoader> ObstacleFactory::createLoader() {
    return std::make_shared<engine::PhysicsSceneLoader>();
}

std::shared_ptr<engine::PhysicsSceneLoader> ObstacleFactory::createObstacle(Vec3 p) {
    return create(library_->getObstacle(sceneId(p.z)), p, "complex obstacle");
}

std::shared_ptr<engine::PhysicsSceneLoader> ObstacleFactory::createSimpleObstacle(Vec3 p) {
    return create(library_->getSimpleObstacle(sceneId(p.z)), p, "simple obstacle");
}

std::shared_ptr<engine::PhysicsSceneLoader> ObstacleFactory::create(const ObstacleValue& value,
                                                                    Vec3 p, const char* kind) {
    auto loader = createLoader();
    // Without a world nothing is loaded, and the caller still gets a loader, an empty one, rather
    // than null.
    if (world_) {
        loader->load(value.json, *world_, b2Vec2(p.x, p.y),
                     std::string(kind) + " " + std::to_string(value.id));
    }
    return loader;
}

void ObstacleFactory::readObstacle(engine::PhysicsSceneLoader& loader, ObstacleReader& reader) {
    for (b2Joint* joint : loader.getJoints()) {
        if (joint->GetType() != e_frictionJoint) {
            continue;
        }
        auto* friction = static_cast<b2FrictionJoint*>(joint);
        // Only the torque decides. A joint with torque 500 leaves with torque 620 and force 350,
        // whatever its force was; one with 620 or more keeps both values.
        if (friction->GetMaxTorque() < MIN_FRICTION_TORQUE) {
            friction->SetMaxForce(RAISED_FRICTION_FORCE);
            friction->SetMaxTorque(MIN_FRICTION_TORQUE);
        }
    }
    for (b2Body* body : loader.getBodies()) {
        const engine::CustomProperties& properties = loader.getBodyProperties(body);
        if (properties.empty()) {
            continue;
        }
        reader.beginBody(body);
        for (const engine::CustomProperty& property : properties.all()) {
            // The recognised body properties are all strings, so values of another type are passed
            // over.
            const std::string* text = std::get_if<std::string>(&property.value);
            if (!text) {
                continue;
            }
            if (property.name == ObstacleNames::property_obstacle_image) {
                reader.onImage(body, *text);
            } else if (property.name == ObstacleNames::property_connected_joints) {
                int key = 0;
                const char* end = text->data() + text->size();
                const auto [stop, error] = std::from_chars(text->data(), end, key);
                // The whole text must be a number: "12" passes, while "12a" stops early and "" is
                // an error. The body is still reported as a sensor, with an empty joint list.
                if (error != std::errc() || stop != end) {
                    engine::log("obstacle body \"%s\": connected_joints \"%s\" is not a number; "
                                "its sensor switches nothing",
                                loader.getBodyName(body).c_str(), text->c_str());
                    reader.onSensor(body, key, {});
                    continue;
                }
                reader.onSensor(
                    body, key,
                    loader.getJointsByCustomProperty(ObstacleNames::property_joint_type, key));
            } else if (property.name == ObstacleNames::property_obstacle_type) {
                reader.onType(body, *text);
            }
        }
        reader.endBody(body);
    }
}

} // namespace tavelorn
