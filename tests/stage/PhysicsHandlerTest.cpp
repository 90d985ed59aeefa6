/*
 * Runs PhysicsHandler against real Box2D worlds and checks the ground it builds from segment
 * outlines. A segment is an Entity whose PhysicsComponent holds points from left to right; push
 * turns them into a static chain stored right to left, and pop takes the oldest entry off the
 * stage. Hand-made outlines give exact vertices to compare, while generated ones test the handler
 * on realistic terrain, up to a simulated ball that must come to rest on it. The table-driven
 * tests give each case its own world and handler, so no body carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "hero/gameobjects/GameObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "modules/Entity.h"
#include "modules/MeshComponent.h"
#include "modules/PhysicsComponent.h"
#include "stage/PhysicsHandler.h"
#include "stage/TerrainSegments.h"
#include "support/LogCapture.h"

namespace {

using copperleaf::modules::Entity;
using copperleaf::modules::PhysicsComponent;
using tavelorn::PhysicsHandler;

// A segment whose ground runs straight downhill from (x0, y0), 0.5 apart, as the outline does.
std::shared_ptr<Entity> slope(float x0, float y0, int samples = 41) {
    auto entity = std::make_shared<Entity>();
    auto physics = entity->addComponent<PhysicsComponent>();
    // The default 41 samples span 40 gaps of 0.5, which makes a segment 20 wide and 4 deep:
    // slope(20, 0) ends at (40, -4). Tests below rely on that end point.
    for (int i = 0; i < samples; ++i) {
        physics->vertices.emplace_back(x0 + 0.5f * static_cast<float>(i),
                                       y0 - 0.1f * static_cast<float>(i));
    }
    return entity;
}

// The y of the chain under x, on the segment's own outline.
float groundAt(const std::vector<b2Vec2>& outline, float x) {
    // Expects points ordered by rising x. The first matching pair wins, so an x on a shared point
    // is read from the pair that ends there, with t = 1.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        if (outline[i].x <= x && x <= outline[i + 1].x) {
            const float t = (x - outline[i].x) / (outline[i + 1].x - outline[i].x);
            return outline[i].y + t * (outline[i + 1].y - outline[i].y);
        }
    }
    // Outside the outline there is no height. NaN lets the caller tell that apart from a real
    // height of 0.
    return std::numeric_limits<float>::quiet_NaN();
}

// Because the chain is stored right to left, this is the segment's rightmost point. The body must
// not be null and its first fixture must be a chain, as the cast is unchecked.
b2Vec2 firstVertex(b2Body* body) {
    return static_cast<const b2ChainShape*>(body->GetFixtureList()->GetShape())->m_vertices[0];
}

class PhysicsHandlerTest : public ::testing::Test {
protected:
    // Shared by the tests that need a single world. It outlives the handler each test creates
    // locally, which keeps a plain pointer to it.
    b2World world{b2Vec2(0.0f, -20.0f)};
};

// Pops work strictly first in, first out: after +0, +20, -, +40 the segment at 0 is gone and 20
// and 40 remain, in that order. An entity with no PhysicsComponent at all adds no entry to
// getBodies, unlike one whose outline is unusable, which a later test covers.
TEST_F(PhysicsHandlerTest, PushAndPopKeepOneBodyPerSegmentOnStageOldestFirst) {
    // Each step pushes a segment starting at that x ('+'), pushes one without ground ('0') or
    // pops ('-'); afterwards the bodies on stage are those starting at the listed x.
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<float> onStage;
    };
    const std::vector<Case> cases = {
        {"two pushed", {"+0", "+20"}, {0, 20}},
        {"exchange pops the oldest", {"+0", "+20", "-", "+40"}, {20, 40}},
        {"two exchanges", {"+0", "+20", "-", "+40", "-", "+60"}, {40, 60}},
        {"a segment without ground creates nothing", {"+0", "0", "+20"}, {0, 20}},
        {"nothing left after the last pop", {"+0", "+20", "-", "-"}, {}},
        {"popping an empty stage is harmless", {"-", "+0"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the handler so that it is destroyed after it.
        b2World caseWorld(b2Vec2(0.0f, -20.0f));
        PhysicsHandler handler(&caseWorld);
        for (const std::string& step : c.steps) {
            if (step == "-") {
                handler.pop();
            } else if (step == "0") {
                handler.push(std::make_shared<Entity>());
            } else {
                // The text after the plus sign is the start x, so "+20" gives a segment from 20 to
                // 40.
                handler.push(slope(std::stof(step.substr(1)), 0.0f));
            }
        }
        // Stops the test on a mismatch, since the loop below indexes getBodies by the expected
        // count.
        ASSERT_EQ(handler.getBodies().size(), c.onStage.size());
        EXPECT_EQ(caseWorld.GetBodyCount(), static_cast<int32>(c.onStage.size()));
        for (size_t i = 0; i < c.onStage.size(); ++i) {
            // The chain runs right to left: its last vertex is the segment's first point.
            const auto* chain = static_cast<const b2ChainShape*>(
                handler.getBodies()[i]->GetFixtureList()->GetShape());
            EXPECT_FLOAT_EQ(chain->m_vertices[chain->m_count - 1].x, c.onStage[i]) << i;
        }
        EXPECT_TRUE(handler.getComponents().empty()) << "the handler keeps bodies, not components";
    }
}

TEST_F(PhysicsHandlerTest, AGeneratedSegmentIsOneStaticChainCarryingTheTerrainObject) {
    stagetest::TerrainSegments segments;
    const auto entity = segments.next();
    const auto component = entity->findComponent<PhysicsComponent>();
    ASSERT_TRUE(component);
    ASSERT_GT(component->vertices.size(), 100u);
    PhysicsHandler handler(&world);
    handler.push(entity);
    ASSERT_EQ(handler.getBodies().size(), 1u);
    b2Body* body = handler.getBodies().front();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // With the body at the origin, the chain's vertices are world coordinates, just like the
    // outline's.
    EXPECT_EQ(body->GetPosition(), b2Vec2(0.0f, 0.0f));
    b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr) << "one fixture";
    ASSERT_EQ(fixture->GetType(), b2Shape::e_chain);
    const auto* chain = static_cast<const b2ChainShape*>(fixture->GetShape());
    // No point of a generated outline may be dropped on the way into the chain.
    EXPECT_EQ(chain->m_count, static_cast<int32>(component->vertices.size()));
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 1000.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.0f);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    // In Box2D, fixtures sharing a negative group index never collide with each other, whatever
    // their category and mask bits say.
    EXPECT_EQ(fixture->GetFilterData().groupIndex, -1);
    // The user data holds the address of the handler's own smart pointer, not of the object it
    // points to. getTerrainObject therefore has to return a reference, and that pointer must stay
    // in place while the fixture is in use.
    EXPECT_EQ(fixture->GetUserData().pointer,
              reinterpret_cast<uintptr_t>(&handler.getTerrainObject()));

    tavelorn::gameobjects::GameObject* carried = tavelorn::gameobjects::GameObject::fromBody(body);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried, handler.getTerrainObject().get());
    EXPECT_EQ(carried->getEntityType(), 1);

    handler.push(segments.next());
    ASSERT_EQ(handler.getBodies().size(), 2u);
    EXPECT_EQ(tavelorn::gameobjects::GameObject::fromBody(handler.getBodies()[1]), carried)
        << "one object for every terrain body";
}

TEST_F(PhysicsHandlerTest, TheChainRunsRightToLeftWithItsEdgesCarriedOnAtBothEnds) {
    const std::vector<b2Vec2> outline = {{0, 0}, {0.5f, -0.2f}, {1.0f, -0.3f}, {1.5f, -0.6f}};
    auto entity = std::make_shared<Entity>();
    entity->addComponent<PhysicsComponent>()->vertices = outline;
    PhysicsHandler handler(&world);
    handler.push(entity);
    const auto* chain =
        static_cast<const b2ChainShape*>(handler.getBodies()[0]->GetFixtureList()->GetShape());
    ASSERT_EQ(chain->m_count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chain->m_vertices[i], outline[3 - i]) << i;
    }
    // Ghosts: the edge beyond each end, as long as the last edge and in its direction.
    EXPECT_NEAR(chain->m_prevVertex.x, 2.0f, 1e-6);
    // The chain starts at (1.5, -0.6) and its first edge leads to (1.0, -0.3). Mirroring that
    // neighbour about the start gives (2.0, -0.9). At the other end, (0.5, -0.2) mirrored about
    // (0, 0) gives (-0.5, 0.2).
    EXPECT_NEAR(chain->m_prevVertex.y, -0.9f, 1e-6);
    EXPECT_NEAR(chain->m_nextVertex.x, -0.5f, 1e-6);
    EXPECT_NEAR(chain->m_nextVertex.y, 0.2f, 1e-6);
    // Every edge is solid on its right, which is up.
    for (int32 i = 0; i < chain->GetChildCount(); ++i) {
        b2EdgeShape edge;
        chain->GetChildEdge(&edge, i);
        // Turning the edge a quarter to the right gives (along.y, -along.x). From (1.5, -0.6) to
        // (1.0, -0.3) the edge is (-0.5, 0.3) and its right side (0.3, 0.5), which points up.
        // Storing the points left to right would flip the sign.
        const b2Vec2 along = edge.m_vertex2 - edge.m_vertex1;
        EXPECT_GT(b2Vec2(along.y, -along.x).y, 0.0f) << "edge " << i;
    }
}

// Box2D asserts on chains with fewer than two points or with neighbours that coincide, so such
// outlines have to be caught before they reach it. A rejected outline still takes a place in
// getBodies, as null; otherwise the next pop would remove the following segment's ground instead.
TEST_F(PhysicsHandlerTest, OutlinesBox2DCannotTakeAreLoggedAndStandAsGroundlessSegments) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<b2Vec2> outline;
        int32 chainVertices; // 0: no body
        const char* log;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 0, "makes no chain"},
        {"one point", {{0, 0}}, 0, "makes no chain"},
        {"one point twice", {{0, 0}, {0, 0}}, 0, "makes no chain"},
        {"not a number", {{0, 0}, {nan, 1}, {1, 0}}, 0, "not a number"},
        {"a repeated point is left out", {{0, 0}, {0.5f, 0}, {0.5f, 0}, {1, 0}}, 3, "left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2World caseWorld(b2Vec2(0.0f, -20.0f));
        PhysicsHandler handler(&caseWorld);
        testsupport::LogCapture log;
        auto bad = std::make_shared<Entity>();
        bad->addComponent<PhysicsComponent>()->vertices = c.outline;
        handler.push(bad);
        // A usable segment after the bad one shows that the handler carries on, and gives the pop
        // below something to leave behind.
        handler.push(slope(20, 0));
        EXPECT_TRUE(log.contains(c.log));
        ASSERT_EQ(handler.getBodies().size(), 2u) << "one entry per segment, so pops keep step";
        if (c.chainVertices == 0) {
            EXPECT_EQ(handler.getBodies()[0], nullptr);
            // Only the good slope has a body in the world; the null entry has none.
            EXPECT_EQ(caseWorld.GetBodyCount(), 1);
        } else {
            const auto* chain = static_cast<const b2ChainShape*>(
                handler.getBodies()[0]->GetFixtureList()->GetShape());
            EXPECT_EQ(chain->m_count, c.chainVertices);
        }
        handler.pop();
        ASSERT_EQ(handler.getBodies().size(), 1u);
        // The pop used up the bad segment's entry. What remains is the slope from 20 to 40, whose
        // first stored vertex is its right end.
        EXPECT_FLOAT_EQ(firstVertex(handler.getBodies()[0]).x, 40.0f) << "the good one stays";
    }
}

// Counts the begin contacts of a body and keeps the type code of what it touched.
class TouchRecorder : public b2ContactListener {
public:
    explicit TouchRecorder(b2Body* body) : body_(body) {}
    // Box2D gives no fixed order for the two fixtures, so the watched body may be on either side.
    // Contacts between two other bodies are ignored.
    void BeginContact(b2Contact* contact) override {
        b2Body* a = contact->GetFixtureA()->GetBody();
        b2Body* b = contact->GetFixtureB()->GetBody();
        b2Body* other = a == body_ ? b : b == body_ ? a : nullptr;
        if (other == nullptr) {
            return;
        }
        auto* object = tavelorn::gameobjects::GameObject::fromBody(other);
        // A body carrying no game object is recorded as -1 rather than skipped, so touching one
        // makes the terrain check fail.
        codes.push_back(object != nullptr ? object->getEntityType() : -1);
    }
    std::vector<int> codes;

private:
    // Not owned, and used only to compare addresses.
    b2Body* body_;
};

TEST_F(PhysicsHandlerTest, ABallDroppedOnTheTerrainStaysOnItForTwoSeconds) {
    // Dropped in the middle of a segment, on the joint between two, and rolling across it.
    stagetest::TerrainSegments segments;
    const auto first = segments.next();
    const auto second = segments.next();
    std::vector<b2Vec2> outline = first->findComponent<PhysicsComponent>()->vertices;
    const auto& more = second->findComponent<PhysicsComponent>()->vertices;
    // Both outlines are joined into one so that groundAt can follow the ball from the first
    // segment to the second.
    outline.insert(outline.end(), more.begin(), more.end());
    const float joint = first->findComponent<PhysicsComponent>()->vertices.back().x;
    struct Case {
        const char* name;
        float x;
        float speed;
    };
    // The ball's lower edge starts 2.5 above the ground, a fall of about 0.5 s at gravity 20. At
    // speed 12 that covers 6 units, so on level ground the last case would come down right around
    // the joint.
    const std::vector<Case> cases = {
        {"middle of a segment", joint * 0.5f, 0.0f},
        {"on the joint", joint, 0.0f},
        {"running across the joint", joint - 6.0f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2World caseWorld(b2Vec2(0.0f, -20.0f));
        PhysicsHandler handler(&caseWorld);
        handler.push(first);
        handler.push(second);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(c.x, groundAt(outline, c.x) + 3.0f);
        def.linearVelocity.Set(c.speed, 0.0f);
        b2Body* ball = caseWorld.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        ball->CreateFixture(&circle, 1.0f);
        TouchRecorder touches(ball);
        caseWorld.SetContactListener(&touches);
        // 120 steps of 1/60 s make the two seconds.
        for (int step = 0; step < 120; ++step) {
            caseWorld.Step(1.0f / 60.0f, 8, 6);
        }
        const b2Vec2 p = ball->GetPosition();
        const float ground = groundAt(outline, p.x);
        // Checked before the height comparisons, which mean nothing once the ball has left both
        // outlines.
        ASSERT_FALSE(std::isnan(ground)) << "still over the two segments at x " << p.x;
        EXPECT_GT(p.y, ground) << "above the ground at x " << p.x;
        // The centre of a resting ball of radius 0.5 sits at least 0.5 above the ground and
        // somewhat more on a slope; 1.5 leaves room for that.
        EXPECT_LT(p.y, ground + 1.5f) << "resting on it, not bouncing away";
        ASSERT_FALSE(touches.codes.empty()) << "it touched the ground";
        for (int code : touches.codes) {
            EXPECT_EQ(code, tavelorn::gameobjects::TerrainObject::CODE);
        }
        // touches is destroyed before the handler and the world, so the world must not keep
        // pointing to it while they are torn down.
        caseWorld.SetContactListener(nullptr);
    }
}

} // namespace
