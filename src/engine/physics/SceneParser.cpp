/*
 * Fills a SceneDescription from a JSON tree in one pass, bodies first and joints second, since a
 * joint names its bodies by index and is checked against the number read. The readers hand back
 * either nothing or a fault text, and the caller puts the item's index and name in front, so a
 * message grows from fixture to body to parse(). The first fault ends the whole read, while a
 * joint of an unhandled type is merely skipped. Polygon, chain and body mass tests are delegated
 * to shapechecks.
 */
#include "engine/physics/SceneParser.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/physics/SceneJson.h"
#include "engine/physics/ShapeChecks.h"

namespace engine {

namespace {

using namespace scenejson;
using Body = SceneDescription::Body;
using Fixture = SceneDescription::Fixture;
using Joint = SceneDescription::Joint;
using ShapeKind = SceneDescription::ShapeKind;
using JointKind = SceneDescription::JointKind;

// Bounds far beyond any scene, so that sums and squares inside Box2D stay finite.
constexpr float MAX_POSITION = 1e5f;
// Applies to each coordinate in body space, so a body may sit at x = 100000 while its own vertices
// stay within 10000 of its origin. Angles and gravity scale borrow the same limit.
constexpr float MAX_LOCAL = 1e4f;
constexpr float MAX_QUANTITY = 1e9f;

// The limit itself is accepted. NaN and both infinities fail at isfinite().
bool finiteWithin(float value, float limit) {
    return std::isfinite(value) && std::fabs(value) <= limit;
}

bool finiteWithin(const b2Vec2& v, float limit) {
    return finiteWithin(v.x, limit) && finiteWithin(v.y, limit);
}

bool nonNegative(float value) {
    return finiteWithin(value, MAX_QUANTITY) && value >= 0.0f;
}

// Starts with a blank so that it can follow an index directly, as in: body 3 ("crate"). An unnamed
// item adds nothing and is identified by its index alone.
std::string quoted(const std::string& name) {
    return name.empty() ? std::string() : " (\"" + name + "\")";
}

// Returns nothing on success, otherwise the reason. The members are tried in the order circle,
// polygon, chain or loop, edge, and the first one present decides: when a circle is faulty, a
// polygon beside it is not tried.
std::optional<std::string> readShape(const Json::Value& json, Fixture& fixture) {
    if (const Json::Value* circle = member(json, "circle")) {
        fixture.kind = ShapeKind::Circle;
        fixture.center = getVec2(*circle, "center");
        // A missing centre means the body origin, but a missing radius reads as 0 and is refused
        // by the test below.
        fixture.radius = getFloat(*circle, "radius", 0.0f);
        if (!finiteWithin(fixture.center, MAX_LOCAL) || !finiteWithin(fixture.radius, MAX_LOCAL) ||
            fixture.radius <= 0.0f) {
            return "circle without a positive finite radius and centre";
        }
        return std::nullopt;
    }
    if (const Json::Value* polygon = member(json, "polygon")) {
        // A missing "vertices" member passes here as an empty list; checkPolygon() then refuses it
        // for having 0 vertices.
        if (!getVec2Array(*polygon, "vertices", fixture.vertices)) {
            return "malformed polygon vertices";
        }
        for (const b2Vec2& v : fixture.vertices) {
            if (!finiteWithin(v, MAX_LOCAL)) {
                return "polygon vertex out of range";
            }
        }
        // Two points are taken as an edge. This has to come before checkPolygon(), which demands
        // at least 3 vertices and would refuse them.
        if (fixture.vertices.size() == 2) {
            fixture.kind = ShapeKind::Edge;
            if (b2DistanceSquared(fixture.vertices[0], fixture.vertices[1]) <=
                b2_linearSlop * b2_linearSlop) {
                return "edge of zero length";
            }
            return std::nullopt;
        }
        fixture.kind = ShapeKind::Polygon;
        std::string fault = shapechecks::checkPolygon(fixture.vertices);
        return fault.empty() ? std::nullopt : std::optional<std::string>(fault);
    }
    const Json::Value* chain = member(json, "chain");
    const Json::Value* loop = member(json, "loop");
    if (chain || loop) {
        const Json::Value& shape = chain ? *chain : *loop;
        if (!getVec2Array(shape, "vertices", fixture.vertices)) {
            return "malformed chain vertices";
        }
        for (const b2Vec2& v : fixture.vertices) {
            if (!finiteWithin(v, MAX_LOCAL)) {
                return "chain vertex out of range";
            }
        }
        std::vector<b2Vec2>& v = fixture.vertices;
        bool closed = loop != nullptr;
        // A chain whose last point repeats its first is a closed outline.
        if (!closed && v.size() >= 4 &&
            b2DistanceSquared(v.front(), v.back()) <= b2_linearSlop * b2_linearSlop) {
            // The repeated point has to go, because a loop joins its last point to its first by
            // itself and checkChain() would report the two as coinciding. Starting from at least 4
            // points leaves the 3 that a loop needs: (0,0), (1,0), (1,1), (0,0) becomes a
            // triangle, while the three points of a there-and-back line stay an open chain.
            v.pop_back();
            closed = true;
        }
        fixture.kind = closed ? ShapeKind::Loop : ShapeKind::Chain;
        // Must run before the ghost vertices are worked out: it guarantees an open chain at least
        // 2 points, so that v[0], v[1] and v[n - 2] exist.
        if (std::string fault = shapechecks::checkChain(v, closed); !fault.empty()) {
            return fault;
        }
        if (!closed) {
            // Box2D needs ghost vertices at both ends of an open chain; without them from the
            // file, extend the end segments so the ends collide like a straight continuation.
            fixture.prevVertex = getBool(shape, "hasPrevVertex", false)
                                     ? getVec2(shape, "prevVertex")
                                     : v[0] + (v[0] - v[1]);
            // The far end works the same way: with last points (1,0) and (2,0) the ghost vertex
            // lands at (3,0).
            const size_t n = v.size();
            fixture.nextVertex = getBool(shape, "hasNextVertex", false)
                                     ? getVec2(shape, "nextVertex")
                                     : v[n - 1] + (v[n - 1] - v[n - 2]);
            // An extended end may leave the range allowed for vertices. A last point at x = 10000
            // after one at x = 0 gives 20000, which the doubled limit just accepts; a longer end
            // segment there would be refused.
            if (!finiteWithin(fixture.prevVertex, 2.0f * MAX_LOCAL) ||
                !finiteWithin(fixture.nextVertex, 2.0f * MAX_LOCAL)) {
                return "chain ghost vertex out of range";
            }
        }
        return std::nullopt;
    }
    if (const Json::Value* edge = member(json, "edge")) {
        fixture.kind = ShapeKind::Edge;
        // A missing endpoint reads as (0,0), so an edge with neither endpoint is refused below as
        // having zero length.
        fixture.vertices = {getVec2(*edge, "vertex1"), getVec2(*edge, "vertex2")};
        if (!finiteWithin(fixture.vertices[0], MAX_LOCAL) ||
            !finiteWithin(fixture.vertices[1], MAX_LOCAL)) {
            return "edge vertex out of range";
        }
        if (b2DistanceSquared(fixture.vertices[0], fixture.vertices[1]) <=
            b2_linearSlop * b2_linearSlop) {
            return "edge of zero length";
        }
        return std::nullopt;
    }
    return "no shape (circle, polygon, chain or edge)";
}

std::optional<std::string> readFixture(const Json::Value& json, Fixture& fixture) {
    if (!json.isObject()) {
        return "not an object";
    }
    // Read before any value is tested, so that readBody() can quote the name when a later member
    // is at fault.
    fixture.name = getString(json, "name", "");
    fixture.def.friction = getFloat(json, "friction", 0.0f);
    fixture.def.restitution = getFloat(json, "restitution", 0.0f);
    fixture.def.density = getFloat(json, "density", 0.0f);
    fixture.def.isSensor = getBool(json, "sensor", false);
    fixture.def.filter.categoryBits =
        static_cast<uint16_t>(getInt(json, "filter-categoryBits", 1) & 0xFFFF);
    // Only the low 16 bits are kept, so a mask written as -1 becomes 65535 and matches every
    // category.
    fixture.def.filter.maskBits =
        static_cast<uint16_t>(getInt(json, "filter-maskBits", 0xFFFF) & 0xFFFF);
    fixture.def.filter.groupIndex = static_cast<int16_t>(getInt(json, "filter-groupIndex", 0));
    // Zero is fine for all three. Density has a tighter ceiling than the others, 10000 * 100 =
    // 1000000.
    if (!nonNegative(fixture.def.friction) || !nonNegative(fixture.def.restitution) ||
        !nonNegative(fixture.def.density) || fixture.def.density > MAX_LOCAL * 100.0f) {
        return "friction, restitution or density negative or out of range";
    }
    fixture.properties = getCustomProperties(json);
    return readShape(json, fixture);
}

std::optional<std::string> readBody(const Json::Value& json, Body& body) {
    if (!json.isObject()) {
        return "not an object";
    }
    body.name = getString(json, "name", "");
    const int type = getInt(json, "type", 0);
    // The range test has to precede the cast below, because b2BodyType only has the values 0
    // (static), 1 (kinematic) and 2 (dynamic). A missing type reads as static.
    if (type < 0 || type > 2) {
        return "unknown body type " + std::to_string(type);
    }
    b2BodyDef& def = body.def;
    def.type = static_cast<b2BodyType>(type);
    def.position = getVec2(json, "position");
    def.angle = getFloat(json, "angle", 0.0f);
    def.linearVelocity = getVec2(json, "linearVelocity");
    def.angularVelocity = getFloat(json, "angularVelocity", 0.0f);
    def.linearDamping = getFloat(json, "linearDamping", 0.0f);
    def.angularDamping = getFloat(json, "angularDamping", 0.0f);
    def.gravityScale = getFloat(json, "gravityScale", 1.0f);
    def.bullet = getBool(json, "bullet", false);
    def.allowSleep = getBool(json, "allowSleep", true);
    // A missing "awake" means the body starts asleep, although b2BodyDef itself starts with true.
    // Leaving this read out would therefore change how such scenes begin.
    def.awake = getBool(json, "awake", false);
    def.enabled = getBool(json, "active", true);
    def.fixedRotation = getBool(json, "fixedRotation", false);
    if (!finiteWithin(def.position, MAX_POSITION) || !finiteWithin(def.angle, MAX_LOCAL) ||
        !finiteWithin(def.linearVelocity, MAX_POSITION) ||
        !finiteWithin(def.angularVelocity, MAX_POSITION) ||
        !finiteWithin(def.gravityScale, MAX_LOCAL)) {
        return "position, angle, velocity or gravity scale not finite or out of range";
    }
    if (!nonNegative(def.linearDamping) || !nonNegative(def.angularDamping)) {
        return "negative or non-finite damping";
    }
    // One of the three members is enough to set the flag, and the absent ones then read as zero. A
    // mass written as 0 therefore still counts as given mass data, unlike a body with none of
    // them.
    if (member(json, "massData-mass") || member(json, "massData-I") ||
        member(json, "massData-center")) {
        body.hasMassData = true;
        body.massData.mass = getFloat(json, "massData-mass", 0.0f);
        body.massData.center = getVec2(json, "massData-center");
        body.massData.I = getFloat(json, "massData-I", 0.0f);
        if (!finiteWithin(body.massData.mass, MAX_QUANTITY) ||
            !finiteWithin(body.massData.center, MAX_LOCAL) ||
            !finiteWithin(body.massData.I, MAX_QUANTITY)) {
            return "mass data not finite or out of range";
        }
    }
    if (const Json::Value* fixtures = member(json, "fixture")) {
        if (!fixtures->isArray()) {
            return "\"fixture\" is not a list";
        }
        // Sized up front so that readFixture() fills each element in place, and a name it has read
        // is still there for the message when it fails.
        body.fixtures.resize(fixtures->size());
        for (Json::ArrayIndex i = 0; i < fixtures->size(); ++i) {
            if (auto fault = readFixture((*fixtures)[i], body.fixtures[i])) {
                return "fixture " + std::to_string(i) + quoted(body.fixtures[i].name) + ": " +
                       *fault;
            }
        }
    }
    // Has to stay after the body type, the fixedRotation flag, the fixtures and the mass data,
    // since it draws on all of them. Run any earlier, it would pass a body it had not yet seen in
    // full.
    if (std::string fault = shapechecks::checkBodyMass(body); !fault.empty()) {
        return fault;
    }
    body.properties = getCustomProperties(json);
    return std::nullopt;
}

// The match is exact, including case. No match, which covers the empty string of a joint without a
// type, is not a fault: parse() skips such a joint.
std::optional<JointKind> jointKind(const std::string& type) {
    if (type == "revolute") {
        return JointKind::Revolute;
    }
    if (type == "prismatic") {
        return JointKind::Prismatic;
    }
    if (type == "wheel") {
        return JointKind::Wheel;
    }
    if (type == "weld") {
        return JointKind::Weld;
    }
    if (type == "friction") {
        return JointKind::Friction;
    }
    if (type == "distance") {
        return JointKind::Distance;
    }
    if (type == "rope") {
        return JointKind::Rope;
    }
    if (type == "motor") {
        return JointKind::Motor;
    }
    return std::nullopt;
}

// Most members are read and tested whatever the kind, so a negative maxForce fails a revolute
// joint too. Only the correction factor and the axis are tested for particular kinds.
std::optional<std::string> readJoint(const Json::Value& json, JointKind kind, size_t bodyCount,
                                     Joint& joint) {
    joint.kind = kind;
    // The default of -1 can never be a valid index, so a missing body member fails the range test
    // below instead of silently meaning body 0.
    joint.bodyA = getInt(json, "bodyA", -1);
    joint.bodyB = getInt(json, "bodyB", -1);
    const int count = static_cast<int>(bodyCount);
    if (joint.bodyA < 0 || joint.bodyA >= count || joint.bodyB < 0 || joint.bodyB >= count) {
        return "refers to a missing body (bodyA " + std::to_string(joint.bodyA) + ", bodyB " +
               std::to_string(joint.bodyB) + ", " + std::to_string(count) + " bodies)";
    }
    if (joint.bodyA == joint.bodyB) {
        return "joins body " + std::to_string(joint.bodyA) + " to itself";
    }
    joint.collideConnected = getBool(json, "collideConnected", false);
    joint.anchorA = getVec2(json, "anchorA");
    joint.anchorB = getVec2(json, "anchorB");
    joint.referenceAngle = getFloat(json, "refAngle", 0.0f);
    joint.enableLimit = getBool(json, "enableLimit", false);
    joint.lowerLimit = getFloat(json, "lowerLimit", 0.0f);
    joint.upperLimit = getFloat(json, "upperLimit", 0.0f);
    joint.enableMotor = getBool(json, "enableMotor", false);
    joint.motorSpeed = getFloat(json, "motorSpeed", 0.0f);
    joint.maxMotorTorque = getFloat(json, "maxMotorTorque", 0.0f);
    joint.maxMotorForce = getFloat(json, "maxMotorForce", 0.0f);
    // A wheel joint has its spring settings under keys of its own; both spellings end up in the
    // same two fields.
    const bool wheel = kind == JointKind::Wheel;
    joint.frequency = getFloat(json, wheel ? "springFrequency" : "frequency", 0.0f);
    joint.dampingRatio = getFloat(json, wheel ? "springDampingRatio" : "dampingRatio", 0.0f);
    joint.length = getFloat(json, "length", 0.0f);
    joint.maxLength = getFloat(json, "maxLength", 0.0f);
    joint.maxForce = getFloat(json, "maxForce", 0.0f);
    joint.maxTorque = getFloat(json, "maxTorque", 0.0f);
    joint.linearOffset = getVec2(json, "linearOffset");
    joint.correctionFactor = getFloat(json, "correctionFactor", 0.0f);

    // The two lengths are tested twice: nonNegative() allows up to 1e9, and the extra comparisons
    // lower that ceiling to 100000.
    if (!finiteWithin(joint.anchorA, MAX_LOCAL) || !finiteWithin(joint.anchorB, MAX_LOCAL) ||
        !finiteWithin(joint.linearOffset, MAX_LOCAL) ||
        !finiteWithin(joint.referenceAngle, MAX_LOCAL) ||
        !finiteWithin(joint.lowerLimit, MAX_POSITION) ||
        !finiteWithin(joint.upperLimit, MAX_POSITION) ||
        !finiteWithin(joint.motorSpeed, MAX_QUANTITY) || !nonNegative(joint.maxMotorTorque) ||
        !nonNegative(joint.maxMotorForce) || !nonNegative(joint.frequency) ||
        !nonNegative(joint.dampingRatio) || !nonNegative(joint.length) ||
        !nonNegative(joint.maxLength) || !nonNegative(joint.maxForce) ||
        !nonNegative(joint.maxTorque) || joint.length > MAX_POSITION ||
        joint.maxLength > MAX_POSITION) {
        return "a value is negative, not finite or out of range";
    }
    // The order of the limits matters only when they are switched on. Equal limits are accepted.
    if (joint.enableLimit && joint.lowerLimit > joint.upperLimit) {
        return "lower limit above upper limit";
    }
    if (kind == JointKind::Motor &&
        (joint.correctionFactor < 0.0f || joint.correctionFactor > 1.0f)) {
        return "correction factor outside 0 to 1";
    }
    if (kind == JointKind::Prismatic || kind == JointKind::Wheel) {
        // Either key is accepted and "localAxisA" wins when both are present. With neither, the
        // axis is the x direction of (1, 0).
        const Json::Value* axis = member(json, "localAxisA");
        if (!axis) {
            axis = member(json, "localAxis1");
        }
        b2Vec2 direction(1.0f, 0.0f);
        if (axis && !readVec2(*axis, direction)) {
            return "malformed axis";
        }
        // Normalize() scales the vector in place and returns its former length, so (3, 4) returns
        // 5 and leaves (0.6, 0.8). An axis written as a plain number reads as the zero vector and
        // is refused here. The range test comes first, so infinite or NaN components never reach
        // Normalize().
        if (!finiteWithin(direction, MAX_LOCAL) || direction.Normalize() < b2_epsilon) {
            return "zero axis";
        }
        joint.localAxisA = direction;
    }
    joint.properties = getCustomProperties(json);
    return std::nullopt;
}

} // namespace

bool SceneParser::parse(const Json::Value& scene, SceneDescription& out, std::string& error,
                        std::vector<std::string>* notes) {
    // Clears whatever the caller passed in, so nothing from an earlier scene survives. After a
    // failure it holds the part read up to the fault, so go by the return value. Notes are only
    // appended to, never cleared.
    out = SceneDescription{};
    if (scene.isNull()) {
        return true;
    }
    if (!scene.isObject()) {
        error = "the document is not a scene object";
        return false;
    }
    if (const Json::Value* bodies = member(scene, "body")) {
        if (!bodies->isArray()) {
            error = "\"body\" is not a list";
            return false;
        }
        // One element per list entry keeps a body's position here equal to its index in the file,
        // which is what bodyA and bodyB refer to. Dropping or reordering bodies would attach
        // joints to the wrong ones.
        out.bodies.resize(bodies->size());
        for (Json::ArrayIndex i = 0; i < bodies->size(); ++i) {
            if (auto fault = readBody((*bodies)[i], out.bodies[i])) {
                error = "body " + std::to_string(i) + quoted(out.bodies[i].name) + ": " + *fault;
                return false;
            }
        }
    }
    if (const Json::Value* joints = member(scene, "joint")) {
        if (!joints->isArray()) {
            error = "\"joint\" is not a list";
            return false;
        }
        for (Json::ArrayIndex i = 0; i < joints->size(); ++i) {
            // An entry that is not an object yields an empty type here and is left out with a
            // note, whereas a body that is not an object fails the scene.
            const Json::Value& json = (*joints)[i];
            const std::string name = getString(json, "name", "");
            const std::string type = getString(json, "type", "");
            const std::optional<JointKind> kind = jointKind(type);
            if (!kind) {
                if (notes) {
                    notes->push_back("joint " + std::to_string(i) + quoted(name) +
                                     ": unsupported type \"" + type + "\" left out");
                }
                // Skipping shifts the later joints: if file joint 1 of 0 to 2 is a gear, file
                // joint 2 ends up at position 1 in out.joints. Messages use the file's index.
                continue;
            }
            Joint joint;
            joint.name = name;
            if (auto fault = readJoint(json, *kind, out.bodies.size(), joint)) {
                error = "joint " + std::to_string(i) + quoted(name) + ": " + *fault;
                return false;
            }
            out.joints.push_back(std::move(joint));
        }
    }
    out.properties = getCustomProperties(scene);
    return true;
}

} // namespace engine
