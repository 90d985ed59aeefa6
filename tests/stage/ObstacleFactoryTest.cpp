/*
 * Checks that ObstacleFactory builds library scenes in a Box2D world at a placement, and that
 * readObstacle reports the bodies' custom properties to an ObstacleReader in a fixed order.
 * libraryOf feeds an ObstaclesLoader from strings, so a test decides what its two named scenes
 * hold. The factory gets plain pointers to the world and the library, which are therefore declared
 * before it and outlive it. Recorder turns each callback into a line of text, and one comparison
 * then covers both order and arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "stage/ObstacleFactory.h"
#include "support/LogCapture.h"

namespace {

// A trap: a sensor switching two hinges, a third hinge of another key, a weak friction joint.
const char* const kTrap = R"({
  "customProperties": [{"name": "distance", "float": 30}, {"name": "height", "float": 4}],
  "body": [
    {"name": "anchor", "type": 0},
    {"name": "trigger", "type": 0, "customProperties": [
       {"name": "connected_joints", "string": "2"}, {"name": "note", "int": 5}]},
    {"name": "lid", "type": 2, "awake": true, "position": {"x": 5, "y": 1},
     "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [0, 0, 1, 1]}}}],
     "customProperties": [{"name": "obstacle_image", "string": "wood_medium"},
                          {"name": "obstacle_type", "string": "static"},
                          {"name": "obstacle_type", "string": "killer"}]},
    {"name": "odd", "type": 0, "customProperties": [{"name": "connected_joints", "string": "x2"}]}
  ],
  "joint": [
    {"type": "revolute", "name": "a", "bodyA": 0, "bodyB": 2, "enableMotor": true,
     "maxMotorTorque": 10, "customProperties": [{"name": "joint_type", "int": 2}]},
    {"type": "revolute", "name": "b", "bodyA": 0, "bodyB": 2,
     "customProperties": [{"name": "joint_type", "int": 3}]},
    {"type": "prismatic", "name": "c", "bodyA": 0, "bodyB": 2, "localAxisA": {"x": 0, "y": 1},
     "customProperties": [{"name": "joint_type", "int": 2}]},
    {"type": "friction", "name": "weak", "bodyA": 0, "bodyB": 2, "maxForce": 1, "maxTorque": 100},
    {"type": "friction", "name": "strong", "bodyA": 0, "bodyB": 2, "maxForce": 1, "maxTorque": 900}
  ]})";

class Recorder : public tavelorn::ObstacleReader {
public:
    void beginBody(b2Body* body) override { calls.push_back("begin " + name(body)); }
    void onImage(b2Body* body, const std::string& key) override {
        calls.push_back("image " + name(body) + " " + key);
    }
    void onSensor(b2Body* body, int key, const std::vector<b2Joint*>& joints) override {
        // The joint names follow in the order they are handed over. An empty list leaves just the
        // key, as in "sensor odd 0".
        std::string text = "sensor " + name(body) + " " + std::to_string(key);
        for (b2Joint* joint : joints) {
            text += " " + loader->getJointName(joint);
        }
        calls.push_back(text);
    }
    void onType(b2Body* body, const std::string& type) override {
        calls.push_back("type " + name(body) + " " + type);
    }
    void endBody(b2Body* body) override { calls.push_back("end " + name(body)); }

    std::string name(b2Body* body) const { return loader->getBodyName(body); }

    // Not owned, and to be set before readObstacle runs, because each callback looks up its body's
    // name through it.
    engine::PhysicsSceneLoader* loader = nullptr;
    std::vector<std::string> calls;
};

// Serves two scenes by file name. The names differ in form: a complex scene is asked for with its
// folder, a simple one without.
tavelorn::ObstaclesLoader libraryOf(const std::string& complex, const std::string& simple) {
    tavelorn::ObstaclesLoader library;
    library.load([&](const std::string& name) {
        if (name == "complex_obstacles/obstacle_2.3.json") {
            return complex;
        }
        if (name == "simple_obstacle_5.json") {
            return simple;
        }
        // The other names get a valid scene with no bodies. The explicit std::string keeps the
        // lambda's return statements of one type, which deduction requires.
        return std::string(R"({"body": []})");
    });
    return library;
}

} // namespace

TEST(ObstacleFactoryTest, LoadsTheChosenSceneAtThePlacement) {
    const tavelorn::ObstaclesLoader library = libraryOf(kTrap, R"({"body": [{"name": "s"}]})");
    b2World world(b2Vec2(0.0f, -20.0f));
    tavelorn::ObstacleFactory factory(&world, &library);

    // The x and y are an offset and the z chooses the scene: 19 reaches obstacle_2.3 here. The
    // lid's own (5, 1) added to (200, -40) gives (205, -39).
    auto loader = factory.createObstacle(tavelorn::Vec3{200.0f, -40.0f, 19.0f});
    ASSERT_EQ(loader->getBodies().size(), 4u);
    EXPECT_EQ(loader->getBodyByName("lid")->GetPosition(), b2Vec2(205.0f, -39.0f));
    EXPECT_EQ(loader->getSceneProperties().getFloat("distance"), 30.0f);

    // The z counts simple scenes from zero, so 4 reaches simple_obstacle_5.
    auto simple = factory.createSimpleObstacle(tavelorn::Vec3{1.0f, 2.0f, 4.0f});
    ASSERT_NE(simple->getBodyByName("s"), nullptr);
    EXPECT_EQ(simple->getBodyByName("s")->GetPosition(), b2Vec2(1.0f, 2.0f));
    // Four bodies of the trap and one of the simple scene, both still standing in the same world.
    EXPECT_EQ(world.GetBodyCount(), 5);

    EXPECT_TRUE(factory.createLoader()->getBodies().empty());
}

TEST(ObstacleFactoryTest, AnEmptyEntryPlacesNothing) {
    testsupport::LogCapture log;
    const tavelorn::ObstaclesLoader library = libraryOf("not json", "{}");
    b2World world(b2Vec2(0.0f, -20.0f));
    tavelorn::ObstacleFactory factory(&world, &library);
    // Text that does not parse still yields a loader that can be asked for its bodies, not a null
    // pointer.
    EXPECT_TRUE(factory.createObstacle(tavelorn::Vec3{0.0f, 0.0f, 19.0f})->getBodies().empty());
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST(ObstacleFactoryTest, ReadObstacleWalksPropertiesInOrderAndRaisesWeakFriction) {
    testsupport::LogCapture log;
    const tavelorn::ObstaclesLoader library = libraryOf(kTrap, "{}");
    b2World world(b2Vec2(0.0f, -20.0f));
    tavelorn::ObstacleFactory factory(&world, &library);
    auto loader = factory.createObstacle(tavelorn::Vec3{0.0f, 0.0f, 19.0f});
    Recorder recorder;
    recorder.loader = loader.get();
    tavelorn::ObstacleFactory::readObstacle(*loader, recorder);

    // The anchor has no custom properties and is passed over, without even a begin and end. Joint
    // b has key 3 and is left out, while c counts although it is prismatic. The note is ignored,
    // both obstacle types are reported, and "x2" becomes key 0, which matches no joint here.
    const std::vector<std::string> expected = {
        "begin trigger",
        "sensor trigger 2 a c",
        "end trigger",
        "begin lid",
        "image lid wood_medium",
        "type lid static",
        "type lid killer",
        "end lid",
        "begin odd",
        "sensor odd 0",
        "end odd",
    };
    EXPECT_EQ(recorder.calls, expected);
    EXPECT_TRUE(log.contains("connected_joints \"x2\" is not a number"));

    // A torque of 100 is raised to 620, and the force goes from 1 to 350 along with it.
    auto* weak = static_cast<b2FrictionJoint*>(loader->getJointByName("weak"));
    EXPECT_FLOAT_EQ(weak->GetMaxTorque(), 620.0f);
    EXPECT_FLOAT_EQ(weak->GetMaxForce(), 350.0f);
    // With a torque of 900 the joint keeps its force of 1: a low force alone does not cause the
    // raise.
    auto* strong = static_cast<b2FrictionJoint*>(loader->getJointByName("strong"));
    EXPECT_FLOAT_EQ(strong->GetMaxTorque(), 900.0f);
    EXPECT_FLOAT_EQ(strong->GetMaxForce(), 1.0f);
}
