#pragma once

#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/physics/CustomProperties.h"

namespace engine {

/// A physics scene as read from its file and checked, before anything exists in a world.
/// Plain data: the parser fills it, the loader turns it into bodies and joints.
struct SceneDescription {
    enum class ShapeKind { Circle, Polygon, Edge, Chain, Loop };

    struct Fixture {
        std::string name;
        /// Friction, restitution, density, sensor and filter; the shape is built from the
        /// members below.
        b2FixtureDef def;
        ShapeKind kind = ShapeKind::Circle;
        b2Vec2 center{0.0f, 0.0f};
        float radius = 0.0f;
        /// Polygon corners, edge ends or chain points, body-local.
        std::vector<b2Vec2> vertices;
        /// Open chains: the ghost vertices before the first and after the last point.
        b2Vec2 prevVertex{0.0f, 0.0f};
        b2Vec2 nextVertex{0.0f, 0.0f};
        CustomProperties properties;
    };

    struct Body {
        std::string name;
        /// Position is as written in the file; the loader adds its offset.
        b2BodyDef def;
        std::vector<Fixture> fixtures;
        bool hasMassData = false;
        b2MassData massData{};
        CustomProperties properties;
    };

    enum class JointKind { Revolute, Prismatic, Wheel, Weld, Friction, Distance, Rope, Motor };

    struct Joint {
        std::string name;
        JointKind kind = JointKind::Revolute;
        int bodyA = 0;
        int bodyB = 0;
        bool collideConnected = false;
        b2Vec2 anchorA{0.0f, 0.0f};
        b2Vec2 anchorB{0.0f, 0.0f};
        /// Prismatic and wheel joints; normalised.
        b2Vec2 localAxisA{1.0f, 0.0f};
        float referenceAngle = 0.0f;
        bool enableLimit = false;
        float lowerLimit = 0.0f;
        float upperLimit = 0.0f;
        bool enableMotor = false;
        float motorSpeed = 0.0f;
        float maxMotorTorque = 0.0f;
        float maxMotorForce = 0.0f;
        /// Springs of wheel, weld and distance joints, as the editor writes them.
        float frequency = 0.0f;
        float dampingRatio = 0.0f;
        float length = 0.0f;
        float maxLength = 0.0f;
        /// Friction and motor joints.
        float maxForce = 0.0f;
        float maxTorque = 0.0f;
        b2Vec2 linearOffset{0.0f, 0.0f};
        float correctionFactor = 0.0f;
        CustomProperties properties;
    };

    std::vector<Body> bodies;
    std::vector<Joint> joints;
    CustomProperties properties;
};

} // namespace engine
