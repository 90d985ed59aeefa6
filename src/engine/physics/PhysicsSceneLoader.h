#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <box2d/b2_math.h>
#include <json/value.h>

#include "engine/physics/CustomProperties.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

/// Loads R.U.B.E. physics scenes into a Box2D world and remembers what it made: the bodies and
/// joints in file order, their names and their custom properties, and the scene's own custom
/// properties.
///
/// Loading is all or nothing: a scene with anything Box2D would reject is logged with the
/// source name and the offending item and leaves the world untouched. Bodies and joints belong
/// to the world; the loader never destroys them and keeps their pointers only as lookup keys,
/// so after a caller destroys a body its entries here are stale and must not be dereferenced.
/// Main thread only, outside b2World::Step.
///
/// Box2D 2.4 makes chains and edges with ghost vertices one-sided: a chain collides on the right
/// of its direction of travel only. Scenes written for two-sided chains must list their points
/// accordingly (ground running right to left); a plain edge stays two-sided here.
class PhysicsSceneLoader {
public:
    /// Parses JSON text. On a syntax error logs "<source>: ..." and returns false with `out`
    /// null. Never throws.
    static bool parseJson(std::string_view text, Json::Value& out, const std::string& source);

    /// True when `scene` would load; otherwise `error` says why.
    static bool check(const Json::Value& scene, std::string& error);

    /// Creates the scene's bodies (every position moved by `offset`, angles unchanged),
    /// fixtures and joints in `world`, adding them to what this loader already holds.
    /// A null tree is an empty scene and loads nothing. `source` names the scene in log lines.
    bool load(const Json::Value& scene, b2World& world, b2Vec2 offset, const std::string& source);

    /// parseJson followed by load.
    bool loadFromString(std::string_view text, b2World& world, b2Vec2 offset,
                        const std::string& source);

    /// Reads `fileName` through the engine's search paths, then loadFromString. A missing or
    /// empty file is logged and loads nothing.
    bool loadFromFile(const std::string& fileName, b2World& world, b2Vec2 offset);

    const std::vector<b2Body*>& getBodies() const { return bodies_; }
    const std::vector<b2Joint*>& getJoints() const { return joints_; }

    /// The first body (joint) of that name in load order, or null.
    b2Body* getBodyByName(const std::string& name) const;
    b2Joint* getJointByName(const std::string& name) const;
    std::vector<b2Body*> getBodiesByName(const std::string& name) const;
    std::vector<b2Joint*> getJointsByName(const std::string& name) const;

    /// Empty for an item this loader did not make or that has no name.
    std::string getBodyName(const b2Body* body) const;
    std::string getJointName(const b2Joint* joint) const;

    /// Empty properties for an item this loader did not make.
    const CustomProperties& getBodyProperties(const b2Body* body) const;
    const CustomProperties& getJointProperties(const b2Joint* joint) const;
    /// The root properties of every scene loaded, in load order.
    const CustomProperties& getSceneProperties() const { return sceneProperties_; }

    /// Items with a custom property of that name and exactly that value (type included),
    /// in load order.
    std::vector<b2Body*> getBodiesByCustomProperty(const std::string& name,
                                                   const CustomProperty::Value& value) const;
    std::vector<b2Joint*> getJointsByCustomProperty(const std::string& name,
                                                    const CustomProperty::Value& value) const;

private:
    struct Item {
        std::string name;
        CustomProperties properties;
    };

    std::vector<b2Body*> bodies_;
    std::vector<b2Joint*> joints_;
    std::unordered_map<const b2Body*, Item> bodyItems_;
    std::unordered_map<const b2Joint*, Item> jointItems_;
    CustomProperties sceneProperties_;
};

} // namespace engine
