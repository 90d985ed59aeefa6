/*
 * Checks what the listener's update() does between steps: it moves nodes to their bodies, tells
 * the hero whether he is grounded and pulls collectibles in a magnet's field. Where contacts
 * matter, the listener is installed and the world stepped first, because begin and end decide what
 * a later update() works on. The pull is set as a velocity, so the body itself moves in the next
 * step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContactWorld.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/MagnetObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "hero/gameobjects/ThunderObject.h"

namespace tavelorn::testing {
namespace {

using namespace gameobjects;

class ContactUpdateTest : public ContactWorld {};

TEST_F(ContactUpdateTest, NodesFollowTheirBodiesUnlessTold) {
    engine::RefPtr<engine::Node> follows(engine::Node::create());
    engine::RefPtr<engine::Node> stays(engine::Node::create());
    auto moving = factory().createGameObject<ThunderObject>();
    moving->setNode(follows.get());
    auto fixed = factory().createGameObject<ThunderObject>();
    fixed->setNode(stays.get());
    fixed->setSyncWithBody(false);
    auto bare = factory().createGameObject<ThunderObject>();
    b2Body* body = addBox(moving.get(), 3.0f, 4.0f);
    // The node's angle is in degrees and turns the other way: 0.5 radians becomes about -28.65.
    body->SetTransform(b2Vec2(3.0f, 4.0f), 0.5f);
    addBox(fixed.get(), 8.0f, 8.0f)->SetTransform(b2Vec2(8.0f, 8.0f), 1.0f);
    // Neither a body whose object has no node nor one without an object may trouble update().
    addBox(bare.get(), 12.0f, 0.0f);
    addBox(nullptr, 16.0f, 0.0f);

    listener->update(1.0f / 60.0f);

    EXPECT_FLOAT_EQ(follows->getPositionX(), body->GetWorldCenter().x);
    EXPECT_FLOAT_EQ(follows->getPositionY(), body->GetWorldCenter().y);
    EXPECT_FLOAT_EQ(follows->getRotation(), -0.5f * 57.29578f);
    EXPECT_EQ(stays->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(stays->getRotation(), 0.0f);
    world.reset();
}

TEST_F(ContactUpdateTest, TellsTheHeroWhetherHeStandsOnSomething) {
    world->SetContactListener(listener.get());
    auto terrain = factory().createGameObject<TerrainObject>();
    b2Body* ground = addBox(terrain.get(), 0.0f, -0.9f, 5.0f, 0.5f, b2_staticBody);
    addHero();

    step();
    listener->update(1.0f / 60.0f);
    EXPECT_TRUE(hero.lastGrounded);

    // Drops the ground far below, so the next step reports the end and the count returns to zero.
    ground->SetTransform(b2Vec2(0.0f, -50.0f), 0.0f);
    step();
    listener->update(1.0f / 60.0f);
    EXPECT_FALSE(hero.lastGrounded);
    EXPECT_EQ(hero.groundReports, 2);
}

struct PullCase {
    const char* name;
    float fieldForce;   // the magnet object's own force: 0 switches the field off
    float heroForce;    // the hero's attribute, which sets the pull
    float collectibleX; // the hero stands at x = 0, y = 0
    bool consumed;
    b2BodyType type;
    bool pulled;
};

const PullCase pull_cases[] = {
    {"AheadIsPulledTowardsTheHero", 2.0f, 2.0f, 3.0f, false, b2_kinematicBody, true},
    {"FieldWithoutForceDoesNothing", 0.0f, 2.0f, 3.0f, false, b2_kinematicBody, false},
    {"BehindIsLeft", 2.0f, 2.0f, -3.0f, false, b2_kinematicBody, false},
    {"ConsumedStopsDead", 2.0f, 2.0f, 3.0f, true, b2_kinematicBody, false},
    {"StaticIsNotMoved", 2.0f, 2.0f, 3.0f, false, b2_staticBody, false},
};

class MagnetPullTest : public ContactWorld, public ::testing::WithParamInterface<PullCase> {
protected:
    // A magnet field around the hero and a collectible inside it; returns the collectible body.
    b2Body* fieldWith(GameObject* collectible, const PullCase& c) {
        hero.stats->magnetForce = c.heroForce;
        auto magnet = factory().createGameObject<MagnetObject>();
        magnet->setMagnetForce(c.fieldForce);
        addHero(0.0f, 0.0f);
        // Dynamic, since Box2D pairs no two bodies that are both static or kinematic. The gravity
        // scale of zero below keeps the field from falling away.
        magnetBody = addBox(magnet.get(), 0.0f, 0.0f, 5.0f, 5.0f, b2_dynamicBody, true);
        magnetBody->SetGravityScale(0.0f);
        b2Body* body = addBox(collectible, c.collectibleX, 1.0f, 0.3f, 0.3f, c.type, true);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        // Must come before the step, as the begin reported there is what puts the collectible into
        // the field.
        world->SetContactListener(listener.get());
        step();
        return body;
    }

    b2Body* magnetBody = nullptr;
};

TEST_P(MagnetPullTest, PullsOnlyWhatIsAheadUntilItLeavesTheField) {
    const PullCase& c = GetParam();
    auto thunder = factory().createGameObject<ThunderObject>();
    thunder->setConsumed(c.consumed);
    b2Body* body = fieldWith(thunder.get(), c);
    // Gives the collected object some speed, so that the zero expected below shows a stop and not
    // just a body at rest.
    if (c.consumed && c.type != b2_staticBody) {
        body->SetLinearVelocity(b2Vec2(-1.0f, -1.0f)); // still moving when it is collected
    }

    listener->update(1.0f / 60.0f);

    const b2Vec2 dx = hero.body->GetPosition() - body->GetPosition();
    // With a force of 2, the hero at (0, 0) and the collectible at (3, 1), the velocity is about
    // (-6, -2). It grows with the distance.
    const b2Vec2 expected = c.pulled ? c.heroForce * dx : b2Vec2(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, expected.x);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, expected.y);
    EXPECT_TRUE(body->IsAwake() || !c.pulled);

    if (c.pulled) {
        // Out of the field: it stops dead and is no longer pulled.
        magnetBody->SetTransform(b2Vec2(0.0f, 50.0f), 0.0f);
        step();
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        // The step above has already stopped the body; this shows that the pair is forgotten too,
        // or the pull would start again.
        listener->update(1.0f / 60.0f);
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MagnetPullTest, ::testing::ValuesIn(pull_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ContactUpdateTest, PulledAdrenalineTakesItsGlowAlong) {
    engine::RefPtr<engine::Node> glow(engine::Node::create());
    auto adrenaline = factory().createGameObject<AdrenalineObject>();
    adrenaline->setSecondNode(glow.get());
    auto magnet = factory().createGameObject<MagnetObject>();
    magnet->setMagnetForce(1.0f);
    hero.stats->magnetForce = 1.0f;
    addHero();
    addBox(magnet.get(), 0.0f, 0.0f, 5.0f, 5.0f, b2_dynamicBody, true);
    b2Body* body = addBox(adrenaline.get(), 2.0f, 1.0f, 0.3f, 0.3f, b2_kinematicBody, true);
    world->SetContactListener(listener.get());
    step();

    listener->update(1.0f / 60.0f);

    // The glow sits exactly on the body, since update() changes the velocity but not the position.
    // The pull here is 1 * (0 - 2) = -2 in x.
    EXPECT_EQ(glow->getPosition(), engine::Vec2(body->GetPosition().x, body->GetPosition().y));
    EXPECT_LT(body->GetLinearVelocity().x, 0.0f);
    world.reset();
}

} // namespace
} // namespace tavelorn::testing
