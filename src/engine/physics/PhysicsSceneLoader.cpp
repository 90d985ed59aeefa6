/*
 * Turns JSON scene text into Box2D bodies, fixtures and joints, and answers lookups about them by
 * name, pointer or custom property. Text is parsed to a JSON tree, the tree to a checked
 * description, and only then is the world changed: bodies with their fixtures and mass first,
 * joints after them. Each load appends to the same ordered lists and pointer-keyed maps, which the
 * lookups read. Every pointer in a list also has a map entry, and the searches rely on that.
 */
#include "engine/physics/PhysicsSceneLoader.h"

#include <cfloat>
#include <exception>
#include <memory>

#include <box2d/box2d.h>
#include <json/reader.h>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/physics/SceneDescription.h"
#include "engine/physics/SceneParser.h"

namespace engine {

namespace {

using Fixture = SceneDescription::Fixture;
using Joint = SceneDescription::Joint;
using ShapeKind = SceneDescription::ShapeKind;
using JointKind = SceneDescription::JointKind;

// Works on a copy of the definition, because the description is const and its shape pointer has to
// be set here. All four shapes are declared outside the switch so that the chosen one is still
// alive when CreateFixture clones it. The vertex counts are not checked here: an edge needs two
// points, and Box2D asserts on its own minimum for polygons, chains and loops.
void createFixture(b2Body* body, const Fixture& fixture) {
    b2FixtureDef def = fixture.def;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2ChainShape chain;
    const auto& v = fixture.vertices;
    switch (fixture.kind) {
    case ShapeKind::Circle:
        circle.m_p = fixture.center;
        circle.m_radius = fixture.radius;
        def.shape = &circle;
        break;
    case ShapeKind::Polygon:
        polygon.Set(v.data(), static_cast<int32>(v.size()));
        def.shape = &polygon;
        break;
    case ShapeKind::Edge:
        // Two-sided: the editor's edges collide from both sides whatever ghost vertices
        // they carry, which Box2D 2.4 would read as one-sided.
        edge.SetTwoSided(v[0], v[1]);
        def.shape = &edge;
        break;
    case ShapeKind::Chain:
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), fixture.prevVertex,
                          fixture.nextVertex);
        def.shape = &chain;
        break;
    case ShapeKind::Loop:
        // CreateLoop joins the last point back to the first itself and derives the ghost vertices,
        // so prevVertex and nextVertex are not used.
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        def.shape = &chain;
        break;
    }
    body->CreateFixture(&def);
}

// Sets the fields that all joint definitions inherit from b2JointDef. The definitions' Initialize
// helpers are not used, as those take world anchors, while the description already holds
// body-local ones.
template <typename Def>
void connect(Def& def, const Joint& joint, b2Body* a, b2Body* b) {
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = joint.collideConnected;
}

// Maps each joint kind to its Box2D definition. Both bodies need their final mass before this is
// called, since the spring conversions for wheel, weld and distance joints read mass or inertia
// from them.
b2Joint* createJoint(b2World& world, const Joint& j, b2Body* a, b2Body* b) {
    switch (j.kind) {
    case JointKind::Revolute: {
        b2RevoluteJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.referenceAngle = j.referenceAngle;
        def.enableLimit = j.enableLimit;
        // The same two limit fields serve several kinds: angles in radians here, distances along
        // the axis for prismatic and wheel joints.
        def.lowerAngle = j.lowerLimit;
        def.upperAngle = j.upperLimit;
        def.enableMotor = j.enableMotor;
        def.motorSpeed = j.motorSpeed;
        def.maxMotorTorque = j.maxMotorTorque;
        return world.CreateJoint(&def);
    }
    case JointKind::Prismatic: {
        b2PrismaticJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.localAxisA = j.localAxisA;
        def.referenceAngle = j.referenceAngle;
        def.enableLimit = j.enableLimit;
        def.lowerTranslation = j.lowerLimit;
        def.upperTranslation = j.upperLimit;
        def.enableMotor = j.enableMotor;
        def.motorSpeed = j.motorSpeed;
        def.maxMotorForce = j.maxMotorForce;
        return world.CreateJoint(&def);
    }
    case JointKind::Wheel: {
        b2WheelJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.localAxisA = j.localAxisA;
        def.enableLimit = j.enableLimit;
        def.lowerTranslation = j.lowerLimit;
        def.upperTranslation = j.upperLimit;
        def.enableMotor = j.enableMotor;
        def.motorSpeed = j.motorSpeed;
        def.maxMotorTorque = j.maxMotorTorque;
        // Box2D 2.4 takes stiffness and damping instead of frequency and ratio. Two dynamic bodies
        // of mass 2 have an effective mass of 1, so frequency 1 and ratio 0.5 give a stiffness of
        // about 39.5 and a damping of about 6.28.
        b2LinearStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, a, b);
        return world.CreateJoint(&def);
    }
    case JointKind::Weld: {
        b2WeldJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.referenceAngle = j.referenceAngle;
        // The angular form works from rotational inertia instead of mass. Frequency 0 gives
        // stiffness 0, which Box2D treats as a rigid weld.
        b2AngularStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, a, b);
        return world.CreateJoint(&def);
    }
    case JointKind::Friction: {
        b2FrictionJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.maxForce = j.maxForce;
        def.maxTorque = j.maxTorque;
        return world.CreateJoint(&def);
    }
    case JointKind::Distance: {
        b2DistanceJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        def.length = j.length;
        if (j.frequency > 0.0f) {
            // A soft joint is a spring about its length with no hard stops, as the editor
            // means it; Box2D 2.4 springs only between distinct limits.
            b2LinearStiffness(def.stiffness, def.damping, j.frequency, j.dampingRatio, a, b);
            def.minLength = 0.0f;
            def.maxLength = FLT_MAX;
        } else {
            // Equal limits make the joint a rigid rod: length 2 with frequency 0 gives a minimum
            // and maximum of 2.
            def.minLength = j.length;
            def.maxLength = j.length;
        }
        return world.CreateJoint(&def);
    }
    case JointKind::Rope: {
        // Box2D 2.4 has no rope joint: a distance joint free between zero and the rope length.
        b2DistanceJointDef def;
        connect(def, j, a, b);
        def.localAnchorA = j.anchorA;
        def.localAnchorB = j.anchorB;
        // Stiffness stays at its default of 0, so this length exerts no spring force and only the
        // maximum below restrains the bodies.
        def.length = j.maxLength;
        def.minLength = 0.0f;
        def.maxLength = j.maxLength;
        return world.CreateJoint(&def);
    }
    case JointKind::Motor: {
        b2MotorJointDef def;
        connect(def, j, a, b);
        def.linearOffset = j.linearOffset;
        // A motor joint has no anchors; its target angle comes from the field that other kinds use
        // as their reference angle.
        def.angularOffset = j.referenceAngle;
        def.maxForce = j.maxForce;
        def.maxTorque = j.maxTorque;
        def.correctionFactor = j.correctionFactor;
        return world.CreateJoint(&def);
    }
    }
    // Reached only by a value outside the enumeration, as every listed kind returns above.
    return nullptr;
}

// One shared object that lives until the program ends, so the property getters can return a
// reference even for an unknown item.
const CustomProperties& noProperties() {
    static const CustomProperties empty;
    return empty;
}

} // namespace

bool PhysicsSceneLoader::parseJson(std::string_view text, Json::Value& out,
                                   const std::string& source) {
    out = Json::Value();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const std::exception& e) {
        // jsoncpp throws when nesting exceeds its depth limit.
        errors = e.what();
    }
    if (!ok) {
        // A failed parse may have left part of a tree behind, so it is cleared before the caller
        // sees it.
        out = Json::Value();
        log("physics scene %s: not valid JSON: %s", source.c_str(), errors.c_str());
    }
    return ok;
}

// Runs the same parser as load but drops the description and the notes, so no world is needed.
bool PhysicsSceneLoader::check(const Json::Value& scene, std::string& error) {
    SceneDescription description;
    return SceneParser::parse(scene, description, error);
}

bool PhysicsSceneLoader::load(const Json::Value& scene, b2World& world, b2Vec2 offset,
                              const std::string& source) {
    // Box2D does not allow bodies or joints to be created while the world is locked, for example
    // from a contact callback.
    if (world.IsLocked()) {
        log("physics scene %s: not loaded, the world is in the middle of a step", source.c_str());
        return false;
    }
    SceneDescription description;
    std::string error;
    std::vector<std::string> notes;
    if (!SceneParser::parse(scene, description, error, &notes)) {
        log("physics scene %s: %s; scene skipped", source.c_str(), error.c_str());
        return false;
    }
    for (const std::string& note : notes) {
        log("physics scene %s: %s", source.c_str(), note.c_str());
    }

    // Joints refer to bodies by their index in this scene, while bodies_ spans all loads. If 3
    // bodies are already held, index 0 of the new scene is made[0], which is bodies_[3].
    std::vector<b2Body*> made;
    made.reserve(description.bodies.size());
    for (const SceneDescription::Body& body : description.bodies) {
        b2BodyDef def = body.def;
        def.position += offset;
        b2Body* created = world.CreateBody(&def);
        for (const Fixture& fixture : body.fixtures) {
            createFixture(created, fixture);
        }
        // Must follow the fixtures, because adding one with density recomputes the body's mass and
        // would overwrite these values. Without a positive mass in the file, the mass computed
        // from the fixtures stands.
        if (body.hasMassData && def.type == b2_dynamicBody && body.massData.mass > 0.0f) {
            created->SetMassData(&body.massData);
        }
        made.push_back(created);
        bodies_.push_back(created);
        bodyItems_[created] = Item{body.name, body.properties};
    }
    for (const Joint& joint : description.joints) {
        // The indexes are used unchecked, so the description must only hold ones within its own
        // body list.
        b2Joint* created = createJoint(world, joint, made[static_cast<size_t>(joint.bodyA)],
                                       made[static_cast<size_t>(joint.bodyB)]);
        joints_.push_back(created);
        jointItems_[created] = Item{joint.name, joint.properties};
    }
    // Appended after those of earlier scenes, so for the same name and type the typed getters
    // answer with the latest scene's value.
    for (const CustomProperty& property : description.properties.all()) {
        sceneProperties_.add(property);
    }
    return true;
}

bool PhysicsSceneLoader::loadFromString(std::string_view text, b2World& world, b2Vec2 offset,
                                        const std::string& source) {
    Json::Value scene;
    return parseJson(text, scene, source) && load(scene, world, offset, source);
}

bool PhysicsSceneLoader::loadFromFile(const std::string& fileName, b2World& world, b2Vec2 offset) {
    const std::string text = FileUtils::getInstance().getStringFromFile(fileName);
    // An empty string is the only sign of failure looked at, so a missing file and an empty one
    // are reported alike.
    if (text.empty()) {
        log("physics scene %s: missing or empty; nothing loaded", fileName.c_str());
        return false;
    }
    return loadFromString(text, world, offset, fileName);
}

// Linear search in load order, so the earliest of several equal names wins. The pointers serve
// only as map keys and are not dereferenced.
b2Body* PhysicsSceneLoader::getBodyByName(const std::string& name) const {
    for (b2Body* body : bodies_) {
        if (bodyItems_.at(body).name == name) {
            return body;
        }
    }
    return nullptr;
}

b2Joint* PhysicsSceneLoader::getJointByName(const std::string& name) const {
    for (b2Joint* joint : joints_) {
        if (jointItems_.at(joint).name == name) {
            return joint;
        }
    }
    return nullptr;
}

std::vector<b2Body*> PhysicsSceneLoader::getBodiesByName(const std::string& name) const {
    std::vector<b2Body*> found;
    for (b2Body* body : bodies_) {
        if (bodyItems_.at(body).name == name) {
            found.push_back(body);
        }
    }
    return found;
}

std::vector<b2Joint*> PhysicsSceneLoader::getJointsByName(const std::string& name) const {
    std::vector<b2Joint*> found;
    for (b2Joint* joint : joints_) {
        if (jointItems_.at(joint).name == name) {
            found.push_back(joint);
        }
    }
    return found;
}

std::string PhysicsSceneLoader::getBodyName(const b2Body* body) const {
    // Uses find instead of at, because the caller may pass a body from elsewhere, which must give
    // an empty name and not an exception.
    const auto it = bodyItems_.find(body);
    return it == bodyItems_.end() ? std::string() : it->second.name;
}

std::string PhysicsSceneLoader::getJointName(const b2Joint* joint) const {
    const auto it = jointItems_.find(joint);
    return it == jointItems_.end() ? std::string() : it->second.name;
}

// The reference points into the map, whose elements stay in place when later loads make it grow.
const CustomProperties& PhysicsSceneLoader::getBodyProperties(const b2Body* body) const {
    const auto it = bodyItems_.find(body);
    return it == bodyItems_.end() ? noProperties() : it->second.properties;
}

const CustomProperties& PhysicsSceneLoader::getJointProperties(const b2Joint* joint) const {
    const auto it = jointItems_.find(joint);
    return it == jointItems_.end() ? noProperties() : it->second.properties;
}

// Compares against all entries of a body, so a body also matches on a duplicate that its typed
// getter would pass over.
std::vector<b2Body*>
PhysicsSceneLoader::getBodiesByCustomProperty(const std::string& name,
                                              const CustomProperty::Value& value) const {
    std::vector<b2Body*> found;
    for (b2Body* body : bodies_) {
        if (bodyItems_.at(body).properties.contains(name, value)) {
            found.push_back(body);
        }
    }
    return found;
}

std::vector<b2Joint*>
PhysicsSceneLoader::getJointsByCustomProperty(const std::string& name,
                                              const CustomProperty::Value& value) const {
    std::vector<b2Joint*> found;
    for (b2Joint* joint : joints_) {
        if (jointItems_.at(joint).properties.contains(name, value)) {
            found.push_back(joint);
        }
    }
    return found;
}

} // namespace engine
