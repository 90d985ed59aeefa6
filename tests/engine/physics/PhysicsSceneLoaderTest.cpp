/*
 * Loads scenes from JSON text into a Box2D world and checks the resulting bodies, fixtures,
 * joints, names and custom properties. The fixture loads kScene once before each of its tests,
 * shifted by an offset, and the tests then look items up by name or by their order in the file.
 * The mass and loop tests build their own small scenes instead. Expected values follow from the
 * numbers in the JSON, so a change to kScene, including the order of its items, must be carried
 * through to the tests.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSceneLoader.h"
#include "support/LogCapture.h"

namespace {

// Two bodies joined by one joint of every kind we build, with names and properties.
const char* const kScene = R"({
  "gravity": {"x": 0, "y": -10},
  "customProperties": [{"name": "distance", "float": 40}, {"name": "height", "float": "41400000"}],
  "body": [
    {"name": "ground", "type": 0, "position": 0,
     "fixture": [{"name": "floor", "friction": 0.8,
                  "chain": {"vertices": {"x": [-10, 0, 10], "y": [0, -1, 0]}}}]},
    {"name": "crate", "type": 2, "position": {"x": 1, "y": 2}, "angle": 0.5,
     "linearDamping": 0.25, "angularDamping": 0.75, "gravityScale": "3F000000", "bullet": true,
     "fixedRotation": true, "awake": true,
     "customProperties": [{"name": "obstacle_type", "string": "killer"},
                          {"name": "obstacle_image", "string": "pike_wood"}],
     "fixture": [{"friction": 0.2, "restitution": 0.1, "density": 2, "sensor": true,
                  "filter-categoryBits": 2, "filter-maskBits": 5, "filter-groupIndex": -1,
                  "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-1, -1, 1, 1]}}},
                 {"circle": {"center": {"x": 0, "y": 2}, "radius": 0.5}}]},
    {"name": "crate", "type": 1, "position": {"x": -3, "y": 0}, "active": false,
     "fixture": [{"polygon": {"vertices": {"x": [0, 1], "y": [0, 0]}}}]}
  ],
  "joint": [
    {"type": "revolute", "name": "hinge", "bodyA": 0, "bodyB": 1,
     "anchorA": {"x": 1, "y": 1}, "anchorB": 0, "refAngle": 0.1, "enableLimit": true,
     "lowerLimit": -0.5, "upperLimit": 0.5, "enableMotor": true, "motorSpeed": 2,
     "maxMotorTorque": 100, "customProperties": [{"name": "joint_type", "int": 7}]},
    {"type": "prismatic", "name": "slide", "bodyA": 0, "bodyB": 1, "localAxis1": {"x": 0, "y": 2},
     "enableLimit": true, "lowerLimit": 0, "upperLimit": 3, "enableMotor": true,
     "maxMotorForce": 50, "customProperties": [{"name": "joint_type", "int": 7}]},
    {"type": "wheel", "name": "left", "bodyA": 0, "bodyB": 1, "localAxisA": {"x": 0, "y": 1},
     "enableMotor": true, "motorSpeed": -3, "maxMotorTorque": 40, "springFrequency": 4,
     "springDampingRatio": 0.7},
    {"type": "weld", "name": "w", "bodyA": 0, "bodyB": 1, "refAngle": 0.2, "frequency": 2,
     "dampingRatio": 0.5},
    {"type": "friction", "name": "f", "bodyA": 0, "bodyB": 1, "maxForce": 10, "maxTorque": 20},
    {"type": "distance", "name": "rod", "bodyA": 0, "bodyB": 1, "length": 2},
    {"type": "distance", "name": "spring", "bodyA": 0, "bodyB": 1, "length": 2, "frequency": 3,
     "dampingRatio": 0.2},
    {"type": "rope", "name": "rope", "bodyA": 0, "bodyB": 1, "maxLength": 4},
    {"type": "motor", "name": "m", "bodyA": 0, "bodyB": 1, "linearOffset": {"x": 1, "y": 0},
     "refAngle": 0.3, "maxForce": 5, "maxTorque": 6, "correctionFactor": 0.4},
    {"type": "gear", "name": "unsupported", "bodyA": 0, "bodyB": 1}
  ]
})";

// Gives each test a newly loaded kScene. Members are destroyed in reverse order, so the loader,
// which hands out pointers to bodies and joints, goes before the world that owns them.
class PhysicsSceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so the tests may rely on the
        // scene being loaded. The large offset makes shifted and unshifted coordinates easy to
        // tell apart.
        ASSERT_TRUE(loader.loadFromString(kScene, world, b2Vec2(100.0f, -50.0f), "test scene"));
    }

    // The cast is unchecked: T must match the joint's type in kScene. A name that is not found
    // stays null through the cast, so a caller that doubts the name must test the result first.
    template <typename T>
    T* joint(const char* name) {
        return static_cast<T*>(loader.getJointByName(name));
    }

    // Capturing begins when the fixture is constructed, before SetUp loads the scene, so messages
    // from that load can be checked later in a test.
    testsupport::LogCapture log;
    b2World world{b2Vec2(0.0f, -20.0f)};
    engine::PhysicsSceneLoader loader;
};

} // namespace

TEST_F(PhysicsSceneLoaderTest, BodiesKeepTheirSettingsAndMoveByTheOffset) {
    ASSERT_EQ(loader.getBodies().size(), 3u);
    b2Body* crate = loader.getBodyByName("crate");
    ASSERT_NE(crate, nullptr);
    // Two bodies are named "crate"; the lookup by name returns the one that comes first in the
    // file, at index 1 after the ground.
    EXPECT_EQ(crate, loader.getBodies()[1]);
    EXPECT_EQ(crate->GetType(), b2_dynamicBody);
    // The file's (1, 2) plus the offset (100, -50).
    EXPECT_EQ(crate->GetPosition(), b2Vec2(101.0f, -48.0f));
    EXPECT_FLOAT_EQ(crate->GetAngle(), 0.5f);
    EXPECT_FLOAT_EQ(crate->GetLinearDamping(), 0.25f);
    EXPECT_FLOAT_EQ(crate->GetAngularDamping(), 0.75f);
    // The file writes this value as "3F000000", the hexadecimal bits of the float 0.5.
    EXPECT_FLOAT_EQ(crate->GetGravityScale(), 0.5f);
    EXPECT_TRUE(crate->IsBullet());
    EXPECT_TRUE(crate->IsFixedRotation());
    EXPECT_TRUE(crate->IsAwake());
    EXPECT_TRUE(crate->IsEnabled());

    b2Body* ground = loader.getBodyByName("ground");
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    // The ground's position is the plain number 0, which stands for the zero vector, so the offset
    // alone remains.
    EXPECT_EQ(ground->GetPosition(), b2Vec2(100.0f, -50.0f));
    b2Body* second = loader.getBodiesByName("crate").at(1);
    EXPECT_EQ(second->GetType(), b2_kinematicBody);
    // The file's "active" key maps to the enabled flag in Box2D.
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(world.GetBodyCount(), 3);
}

TEST_F(PhysicsSceneLoaderTest, FixturesKeepShapesMaterialsAndFilters) {
    b2Body* crate = loader.getBodyByName("crate");
    // Box2D lists fixtures newest first.
    b2Fixture* circle = crate->GetFixtureList();
    b2Fixture* box = circle->GetNext();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetType(), b2Shape::e_polygon);
    // The cast relies on the type assertion just above; the circle and the chain below are guarded
    // in the same way.
    EXPECT_EQ(static_cast<b2PolygonShape*>(box->GetShape())->m_count, 4);
    EXPECT_FLOAT_EQ(box->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(box->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(box->GetDensity(), 2.0f);
    EXPECT_TRUE(box->IsSensor());
    EXPECT_EQ(box->GetFilterData().categoryBits, 2);
    EXPECT_EQ(box->GetFilterData().maskBits, 5);
    // The group index is signed, and in Box2D fixtures that share a negative group never collide
    // with each other.
    EXPECT_EQ(box->GetFilterData().groupIndex, -1);
    ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
    EXPECT_EQ(static_cast<b2CircleShape*>(circle->GetShape())->m_p, b2Vec2(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(circle->GetShape()->m_radius, 0.5f);
    // Unspecified filters are the format's defaults.
    EXPECT_EQ(circle->GetFilterData().categoryBits, 1);
    EXPECT_EQ(circle->GetFilterData().maskBits, 0xFFFF);

    // Two polygon vertices make an edge.
    b2Fixture* edge = loader.getBodiesByName("crate").at(1)->GetFixtureList();
    EXPECT_EQ(edge->GetType(), b2Shape::e_edge);

    // An open chain gets ghost vertices that continue its end segments.
    b2Fixture* floor = loader.getBodyByName("ground")->GetFixtureList();
    ASSERT_EQ(floor->GetType(), b2Shape::e_chain);
    auto* chain = static_cast<b2ChainShape*>(floor->GetShape());
    EXPECT_EQ(chain->m_count, 3);
    // Each ghost vertex mirrors the second point through the end point: 2 * (-10, 0) - (0, -1) =
    // (-20, 1), and at the other end 2 * (10, 0) - (0, -1) = (20, 1).
    EXPECT_EQ(chain->m_prevVertex, b2Vec2(-20.0f, 1.0f));
    EXPECT_EQ(chain->m_nextVertex, b2Vec2(20.0f, 1.0f));
    EXPECT_FLOAT_EQ(floor->GetFriction(), 0.8f);
}

TEST_F(PhysicsSceneLoaderTest, JointsMapOntoBox2D) {
    auto* hinge = joint<b2RevoluteJoint>("hinge");
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->GetType(), e_revoluteJoint);
    // The joint's "bodyA": 0 is an index into the scene's body list, where the ground comes first.
    EXPECT_EQ(hinge->GetBodyA(), loader.getBodyByName("ground"));
    // Anchors are in the body's own coordinates, so the load offset must not be added to them.
    EXPECT_EQ(hinge->GetLocalAnchorA(), b2Vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(hinge->GetReferenceAngle(), 0.1f);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), -0.5f);
    EXPECT_TRUE(hinge->IsMotorEnabled());
    EXPECT_FLOAT_EQ(hinge->GetMotorSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(hinge->GetMaxMotorTorque(), 100.0f);

    auto* slide = joint<b2PrismaticJoint>("slide");
    EXPECT_EQ(slide->GetLocalAxisA(), b2Vec2(0.0f, 1.0f)); // older key, normalised
    EXPECT_FLOAT_EQ(slide->GetUpperLimit(), 3.0f);
    EXPECT_FLOAT_EQ(slide->GetMaxMotorForce(), 50.0f);

    auto* wheel = joint<b2WheelJoint>("left");
    EXPECT_EQ(wheel->GetType(), e_wheelJoint);
    EXPECT_FLOAT_EQ(wheel->GetMotorSpeed(), -3.0f);
    // Box2D keeps stiffness and damping instead of a frequency and a ratio. Their size depends on
    // the masses of the joined bodies, so the test asks only for positive values.
    EXPECT_GT(wheel->GetStiffness(), 0.0f); // from the spring frequency
    EXPECT_GT(wheel->GetDamping(), 0.0f);

    // The crate cannot turn, so the weld's angular spring has no inertia to act on.
    EXPECT_FLOAT_EQ(joint<b2WeldJoint>("w")->GetReferenceAngle(), 0.2f);
    EXPECT_EQ(joint<b2WeldJoint>("w")->GetStiffness(), 0.0f);
    EXPECT_FLOAT_EQ(joint<b2FrictionJoint>("f")->GetMaxTorque(), 20.0f);

    auto* rod = joint<b2DistanceJoint>("rod");
    EXPECT_FLOAT_EQ(rod->GetMinLength(), rod->GetMaxLength()); // rigid
    auto* spring = joint<b2DistanceJoint>("spring");
    EXPECT_GT(spring->GetStiffness(), 0.0f);
    // A frequency makes the rod springy. Stiffness acts only while the length may vary, so the
    // limits must lie apart, unlike those of the rigid rod.
    EXPECT_LT(spring->GetMinLength(), spring->GetMaxLength());
    // The rope is built as a distance joint that bounds the length from above and leaves it almost
    // free below.
    auto* rope = joint<b2DistanceJoint>("rope");
    EXPECT_EQ(rope->GetType(), e_distanceJoint);
    EXPECT_FLOAT_EQ(rope->GetMaxLength(), 4.0f);
    // Box2D raises a minimum length to its linear slop of 0.005, so the value is small but not
    // exactly zero.
    EXPECT_LT(rope->GetMinLength(), 0.01f);

    auto* motor = joint<b2MotorJoint>("m");
    EXPECT_EQ(motor->GetLinearOffset(), b2Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(motor->GetCorrectionFactor(), 0.4f);

    // The gear joint is left out and said so; everything else is there.
    EXPECT_EQ(loader.getJoints().size(), 9u);
    EXPECT_EQ(joint<b2Joint>("unsupported"), nullptr);
    EXPECT_TRUE(log.contains("unsupported type \"gear\""));
}

TEST_F(PhysicsSceneLoaderTest, NamesAndCustomPropertiesAreFound) {
    EXPECT_EQ(loader.getBodyName(loader.getBodies()[0]), "ground");
    EXPECT_EQ(loader.getJointName(loader.getJoints()[2]), "left");
    EXPECT_EQ(loader.getBodyByName("nobody"), nullptr);
    EXPECT_EQ(loader.getBodiesByName("crate").size(), 2u);

    b2Body* crate = loader.getBodyByName("crate");
    EXPECT_EQ(loader.getBodyProperties(crate).getString("obstacle_type"), "killer");
    // The second crate shares the name but has no such property, so a search by property must
    // return the first one alone.
    EXPECT_EQ(loader.getBodiesByCustomProperty("obstacle_image", std::string("pike_wood")),
              std::vector<b2Body*>{crate});
    const std::vector<b2Joint*> traps = loader.getJointsByCustomProperty("joint_type", 7);
    ASSERT_EQ(traps.size(), 2u);
    // Hinge and slide both carry joint_type 7, and results keep the file's order, which puts the
    // slide second.
    EXPECT_EQ(traps[1], loader.getJointByName("slide"));
    EXPECT_TRUE(loader.getJointsByCustomProperty("joint_type", 8).empty());
    // The bits 41400000 are the float 12, while the other property in the scene uses a plain
    // number.
    EXPECT_EQ(loader.getSceneProperties().getFloat("height"), 12.0f);

    // Items of other loaders have no name or properties here.
    b2BodyDef def;
    // This body lives in the same world but was not made by the loader, which therefore has no
    // record of it.
    b2Body* stranger = world.CreateBody(&def);
    EXPECT_EQ(loader.getBodyName(stranger), "");
    EXPECT_TRUE(loader.getBodyProperties(stranger).empty());
}

TEST_F(PhysicsSceneLoaderTest, ASecondLoadAddsToTheFirst) {
    ASSERT_TRUE(loader.loadFromString(kScene, world, b2Vec2(0.0f, 0.0f), "again"));
    EXPECT_EQ(loader.getBodies().size(), 6u);
    EXPECT_EQ(loader.getJoints().size(), 18u);
    // Scene properties are appended too, two from each load, even though their names repeat.
    EXPECT_EQ(loader.getSceneProperties().all().size(), 4u);
    // The joints of the second copy join the second copy's bodies.
    EXPECT_EQ(loader.getJoints()[9]->GetBodyB(), loader.getBodies()[4]);
}

TEST(PhysicsSceneLoaderMassTest, MassDataFromTheFileReplacesTheFixtures) {
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    ASSERT_TRUE(loader.loadFromString(R"({"body": [{"type": 2, "massData-mass": 8,
        "massData-center": {"x": 0.5, "y": 0}, "massData-I": 20,
        "fixture": [{"density": 1, "circle": {"radius": 1}}]}]})",
                                      world, b2Vec2(0.0f, 0.0f), "mass"));
    b2Body* body = loader.getBodies().at(0);
    // The fixture alone would give a mass of about 3.14, a circle of radius 1 at density 1, so 8
    // can only come from the file.
    EXPECT_FLOAT_EQ(body->GetMass(), 8.0f);
    EXPECT_FLOAT_EQ(body->GetLocalCenter().x, 0.5f);
    // The inertia is taken about the body's origin. Box2D stores it about the centre of mass, 20 -
    // 8 * 0.25 = 18, and GetInertia adds the 2 back.
    EXPECT_FLOAT_EQ(body->GetInertia(), 20.0f);
}

TEST(PhysicsSceneLoaderMassTest, ClosedChainsAndLoopsBecomeLoops) {
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    ASSERT_TRUE(loader.loadFromString(R"({"body": [
        {"fixture": [{"loop": {"vertices": {"x": [0, 1, 1], "y": [0, 0, 1]}}}]},
        {"fixture": [{"chain": {"vertices": {"x": [0, 1, 1, 0], "y": [0, 0, 1, 0]}}}]}]})",
                                      world, b2Vec2(0.0f, 0.0f), "loops"));
    for (b2Body* body : loader.getBodies()) {
        // In Box2D a loop is also a chain shape, so one cast serves both bodies.
        auto* chain = static_cast<b2ChainShape*>(body->GetFixtureList()->GetShape());
        // Box2D stores a loop with its first point repeated at the end.
        EXPECT_EQ(chain->m_count, 4);
        // The first scene body lists 3 points and the second repeats its first point as a fourth.
        // Both must end up with 3 distinct points and the closing copy; keeping the file's
        // repeated point as well would give 5.
        EXPECT_EQ(chain->m_vertices[0], chain->m_vertices[3]);
    }
}
