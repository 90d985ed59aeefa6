/*
 * Checks that the loader refuses scenes it cannot build and leaves the world and its own records
 * unchanged. Small helpers assemble scene texts from fixture, body and joint fragments, and a
 * table pairs each faulty scene with the message it must log. Each fault is loaded after a good
 * scene into the same world, which is then stepped. The last tests cover a null JSON tree and a
 * load attempted from a contact callback, while Box2D has the world locked.
 */
#include <gtest/gtest.h>

#include <string>

#include <box2d/box2d.h>

#include "engine/physics/PhysicsSceneLoader.h"
#include "support/LogCapture.h"

namespace {

struct Fault {
    const char* what;
    // Complete text handed to the loader. NaN and infinity appear as float bits, 7FC00000 and
    // 7F800000, because JSON numbers cannot express them.
    std::string json;
    // Part of the expected log line; the source name is checked separately.
    const char* logged;
};

// The fixture text goes into the list as it is. Any extra text follows the "awake" member
// directly, so it must begin with a comma.
std::string body(const std::string& fixture, const std::string& extra = "") {
    return R"({"name": "piece", "type": 2, "awake": true)" + extra + R"(, "fixture": [)" + fixture +
           "]}";
}

// Several bodies or joints are passed as one text, separated by commas; an empty joints argument
// leaves an empty list.
std::string scene(const std::string& bodies, const std::string& joints = "") {
    return R"({"body": [)" + bodies + R"(], "joint": [)" + joints + "]}";
}

const std::string box = R"({"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1],
                                                                     "y": [-1, -1, 1, 1]}}})";

std::string deepNesting() {
    // The brackets balance, so the text is well formed and its depth alone is what the parser can
    // refuse.
    return std::string(5000, '[') + std::string(5000, ']');
}

} // namespace

// Everything Box2D would abort on, and everything that is not a scene at all, is logged with
// the source and the item, and leaves the world as it was.
TEST(SceneFaultsTest, RejectedScenesLeaveTheWorldUntouched) {
    // Some cases need their numbers. The sliver is not collinear, its area is 0.00001, so an exact
    // test for zero would let it through. The mass data gives an inertia about the centre of mass
    // of 1 - 10 * 3 * 3 = -89, which has no valid inverse. The tiny circle lies 5000 units from
    // the origin, where float rounding swamps its own inertia once the share due to the distance
    // is subtracted.
    const Fault faults[] = {
        {"not JSON", "{\"body\": [", "not valid JSON"},
        {"nesting beyond the parser's limit", deepNesting(), "not valid JSON"},
        {"a list, not a scene", "[1, 2]", "not a scene object"},
        {"bodies not a list", R"({"body": 3})", "\"body\" is not a list"},
        {"fixtures not a list", scene(R"({"fixture": {}})"), "\"fixture\" is not a list"},
        {"polygon of nine corners",
         scene(body(R"({"polygon": {"vertices": {"x": [0, 1, 2, 3, 4, 5, 6, 7, 8],
                                                 "y": [0, 1, 3, 6, 10, 15, 21, 28, 36]}}})")),
         "body 0 (\"piece\"): fixture 0: polygon with 9 vertices"},
        {"collinear polygon",
         scene(body(R"({"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 0]}}})")),
         "degenerate polygon"},
        {"polygon of one repeated point",
         scene(body(R"({"polygon": {"vertices": {"x": [1, 1, 1, 1], "y": [2, 2, 2, 2]}}})")),
         "degenerate polygon"},
        {"sliver polygon",
         scene(body(R"({"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 0.00001, 0]}}})")),
         "degenerate polygon"},
        {"polygon with a missing y",
         scene(body(R"({"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 1]}}})")),
         "malformed polygon vertices"},
        {"chain of one point", scene(body(R"({"chain": {"vertices": {"x": [0], "y": [0]}}})")),
         "chain with 1 points"},
        {"chain with a doubled point",
         scene(body(R"({"chain": {"vertices": {"x": [0, 1, 1, 2], "y": [0, 0, 0, 0]}}})")),
         "chain points 1 and 2 coincide"},
        {"loop of two points", scene(body(R"({"loop": {"vertices": {"x": [0, 1], "y": [0, 0]}}})")),
         "loop with 2 points"},
        {"zero-length edge",
         scene(body(R"({"edge": {"vertex1": {"x": 1, "y": 1}, "vertex2": {"x": 1, "y": 1}}})")),
         "edge of zero length"},
        {"circle without radius", scene(body(R"({"circle": {"center": 0}})")), "circle"},
        {"fixture without shape", scene(body(R"({"density": 1})")), "no shape"},
        {"negative density", scene(body(R"({"density": -1, "circle": {"radius": 1}})")),
         "density negative"},
        {"NaN position written as bits", scene(body(box, R"(, "position": {"x": "7FC00000"})")),
         "position"},
        {"infinite angle", scene(body(box, R"(, "angle": "7F800000")")), "angle"},
        {"negative damping", scene(body(box, R"(, "linearDamping": -1)")), "damping"},
        {"unknown body type", scene(R"({"type": 3})"), "unknown body type 3"},
        {"fixtures far from a tiny body's origin",
         scene(
             body(R"({"density": 1, "circle": {"center": {"x": 5000, "y": 0}, "radius": 0.01}})")),
         "rotational inertia"},
        {"mass data that Box2D cannot invert",
         scene(body(box, R"(, "massData-mass": 10, "massData-center": {"x": 3, "y": 0},
                           "massData-I": 1)")),
         "mass data"},
        {"joint to a missing body",
         scene(body(box), R"({"type": "revolute", "bodyA": 0, "bodyB": 4})"),
         "joint 0: refers to a missing body"},
        {"joint without bodies", scene(body(box), R"({"type": "weld", "name": "j"})"),
         "joint 0 (\"j\"): refers to a missing body"},
        {"joint of a body to itself",
         scene(body(box), R"({"type": "weld", "bodyA": 0, "bodyB": 0})"), "to itself"},
        {"prismatic joint without direction",
         scene(body(box) + "," + body(box),
               R"({"type": "prismatic", "bodyA": 0, "bodyB": 1, "localAxisA": 0})"),
         "zero axis"},
        {"crossed limits",
         scene(body(box) + "," + body(box),
               R"({"type": "revolute", "bodyA": 0, "bodyB": 1, "enableLimit": true,
                   "lowerLimit": 1, "upperLimit": -1})"),
         "lower limit above upper limit"},
        {"motor correction beyond 1",
         scene(body(box) + "," + body(box),
               R"({"type": "motor", "bodyA": 0, "bodyB": 1, "correctionFactor": 2})"),
         "correction factor"},
        {"negative joint torque",
         scene(body(box) + "," + body(box),
               R"({"type": "wheel", "bodyA": 0, "bodyB": 1, "maxMotorTorque": -5})"),
         "negative"},
    };
    for (const Fault& fault : faults) {
        // Adds the fault's label to each failure reported in this round, as the assertions below
        // do not name the case.
        SCOPED_TRACE(fault.what);
        testsupport::LogCapture log;
        b2World world(b2Vec2(0.0f, -20.0f));
        engine::PhysicsSceneLoader loader;
        // One good scene first: a rejected one must not disturb it.
        ASSERT_TRUE(loader.loadFromString(scene(body(box)), world, b2Vec2(0, 0), "good.json"));
        EXPECT_FALSE(loader.loadFromString(fault.json, world, b2Vec2(0, 0), "bad.json"));
        // Still the body of the good scene. In the joint cases the bodies are valid and the fault
        // comes after them, so no body may remain from a scene that is refused late.
        EXPECT_EQ(world.GetBodyCount(), 1);
        EXPECT_EQ(world.GetJointCount(), 0);
        EXPECT_EQ(loader.getBodies().size(), 1u);
        const std::vector<std::string> lines = log.lines();
        // One line means that the good scene logged nothing and the fault was reported once. The
        // assertion also guards the uses of lines[0] below.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("bad.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(fault.logged), std::string::npos) << lines[0];
        // A loaded world still steps.
        world.Step(1.0f / 60.0f, 8, 3);
    }
}

TEST(SceneFaultsTest, ANullTreeIsAnEmptyScene) {
    b2World world(b2Vec2(0.0f, -20.0f));
    engine::PhysicsSceneLoader loader;
    // A null value loads successfully as a scene with nothing in it, unlike a list, which is
    // refused above.
    EXPECT_TRUE(loader.load(Json::Value(), world, b2Vec2(0, 0), "empty"));
    EXPECT_EQ(world.GetBodyCount(), 0);
}

namespace {

// Loads a scene from inside the step, as a careless contact rule would.
class LoadingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        // Box2D calls this from within Step, while the world is locked against creating or
        // destroying bodies. The world is reached through the contact because the listener holds
        // no pointer to it.
        b2World* world = contact->GetFixtureA()->GetBody()->GetWorld();
        result = loader.loadFromString(R"({"body": [{"type": 0}]})", *world, b2Vec2(0, 0),
                                       "during step");
        called = true;
    }
    // Separate from the loader that builds the test's scene.
    engine::PhysicsSceneLoader loader;
    bool called = false;
    // Starts as true so that the expected false can only come from the refused load.
    bool result = true;
};

} // namespace

TEST(SceneFaultsTest, LoadingDuringAStepIsRefused) {
    testsupport::LogCapture log;
    b2World world(b2Vec2(0.0f, -20.0f));
    LoadingListener listener;
    world.SetContactListener(&listener);
    engine::PhysicsSceneLoader loader;
    // The two circles have radius 1 and centres 1.5 apart, less than the 2 at which they would
    // just touch, so they overlap from the start and a contact begins without waiting for a fall.
    ASSERT_TRUE(loader.loadFromString(scene(R"({"type": 0, "fixture": [{"circle": {"radius": 1}}]},
                 {"type": 2, "awake": true, "fixture": [{"density": 1, "circle": {"radius": 1}}],
                  "position": {"x": 0, "y": 1.5}})"),
                                      world, b2Vec2(0, 0), "pair"));
    // Stops at the first contact; the limit of ten steps keeps the test finite if none begins.
    for (int i = 0; i < 10 && !listener.called; ++i) {
        world.Step(1.0f / 60.0f, 8, 3);
    }
    ASSERT_TRUE(listener.called);
    EXPECT_FALSE(listener.result);
    // The static body requested in the callback would have made it three.
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_TRUE(log.contains("during step: not loaded, the world is in the middle of a step"));
}
