/*
 * Exercises ObstaclesHandler against a real Box2D world, the game's scene library and a running
 * scene: what push puts on stage, what pop takes off and how sprites follow bodies. Tests either
 * push an entity made by segment, or hand a small JSON scene to the handler through readScene.
 * Placements carry the position in x and y and the choice of obstacle in z. The hero's position
 * matters to pop, since ride-ons stay until he is far ahead, so tests move him with putHeroAt
 * before popping. Leaks show as a difference from the body count that SetUp takes last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "hero/ContactListener.h"
#include "hero/FakeHero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/gameobjects/SensorObject.h"
#include "hero/gameobjects/TreasureObject.h"
#include "modules/ObstaclesComponent.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"
#include "rules/GameState.h"
#include "stage/ObstaclesHandler.h"
#include "stage/ObstaclesLoader.h"
#include "stage/PooledSprite.h"
#include "stage/PooledSprite3D.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using copperleaf::modules::Entity;
using copperleaf::modules::ObstaclesComponent;
using tavelorn::ObstaclesHandler;
using tavelorn::Vec3;
namespace gameobjects = tavelorn::gameobjects;

// Whether node is a descendant of ancestor.
bool isBelow(const engine::Node* node, const engine::Node* ancestor) {
    // The walk starts at the parent, so a node does not count as below itself, and a node without
    // a parent is below nothing.
    for (const engine::Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (parent == ancestor) {
            return true;
        }
    }
    return false;
}

// The sprites of a node's subtree, the node included.
void collectSprites(engine::Node* node, std::vector<engine::Node*>& sprites) {
    // A node that is no sprite is not collected, but its children are still searched, so sprites
    // under a plain container are found.
    if (dynamic_cast<engine::Sprite*>(node) != nullptr) {
        sprites.push_back(node);
    }
    for (engine::Node* child : node->getChildren()) {
        collectSprites(child, sprites);
    }
}

const tavelorn::ObstaclesLoader& library() {
    // Parsed once and shared by the tests, since reading the asset scenes is slow work to repeat.
    // The pointer is not deleted, so references into the library stay good for the whole process.
    static const tavelorn::ObstaclesLoader* loaded = [] {
        // A FileUtils of its own keeps these search paths out of the engine's instance, which
        // SetUp configures separately.
        engine::FileUtils files;
        files.setDefaultResourceRootPath(TAVELORN_ASSETS_DIR);
        // Scenes are asked for both with their folder and by bare name, so common/ itself has to
        // be on the path next to its subfolders.
        for (const char* folder : {"common/complex_obstacles/", "common/simple_obstacles/",
                                   "common/attachables/", "common/"}) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        return result;
    }();
    return *loaded;
}

// Builds the entity that the handler reads. In simple, a z of -1 stands for a catapult and -2 for
// a skipped place, while values from 0 are scene ids. In attachables, 1 is the horse and 2 the
// glider.
std::shared_ptr<Entity> segment(std::vector<Vec3> obstacles, std::vector<Vec3> simple = {},
                                std::vector<Vec3> attachables = {}) {
    auto entity = std::make_shared<Entity>();
    auto component = entity->addComponent<ObstaclesComponent>();
    component->obstacles = std::move(obstacles);
    component->simpleObstacles = std::move(simple);
    component->attachables = std::move(attachables);
    return entity;
}

int jsonCount(const Json::Value& scene, const char* key) {
    // JsonCpp accepts isMember only on an object or a null value, so the type is tested first. A
    // scene without the list counts as 0.
    return scene.isObject() && scene.isMember(key) ? static_cast<int>(scene[key].size()) : 0;
}

// A handler on a real world in a running scene, with the game's gameplay sheet and models and
// a stand-in hero whose body is a box that the contact rules see as the hero.
class ObstaclesHandlerTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The handler finds its sprites and models through this shared instance, not through the
        // one that library() uses.
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/sheets");
        files.addSearchPath(TAVELORN_ASSET_DIR "/common/3d");
        // The engine keeps a model's pictures for the life of the process: load them before
        // the count of live objects starts.
        for (const char* model : {"coin.c3b", "hand.c3b", "chest.c3b"}) {
            ASSERT_NE(engine::Sprite3D::create(model), nullptr) << model;
        }
        // Lets go of the three models just created, so that they are gone before the count of live
        // objects starts again.
        engine::AutoreleasePool::getInstance().clear();
        // Only the count of live objects starts again; the rest of SetUp has run.
        DirectorFixture::SetUp(); // NOLINT(bugprone-parent-virtual-call)
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
            "gameplay_sheets_0.plist"));
        scene_ = runScene();
        // Gravity of 20 downwards. Whatever is dynamic falls during step, the hero included, as no
        // ground is made here.
        world_ = std::make_unique<b2World>(b2Vec2(0.0f, -20.0f));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Far to the left of the places where the tests put obstacles, so the hero touches nothing
        // until a test moves him.
        def.position.Set(-500.0f, 0.0f);
        hero_.body = world_->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 1.0f);
        hero_.body->CreateFixture(&box, 1.0f);
        heroObject_ =
            gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::HeroObject>();
        heroObject_->setOwner(&hero_);
        // The user data is how a body leads back to its game object. It does not keep the object
        // alive; heroObject_ does that until the fixture goes.
        hero_.body->GetUserData() = heroObject_->toUserData();
        hero_.setState(tavelorn::testing::FakeHero::run_state);
        state_ = std::make_shared<tavelorn::GameState>();
        // The handler is given the library, world and hero as plain pointers but shares the state.
        // A test that wants another state or library has to make a new handler.
        handler_ = ObstaclesHandler::createWithWorld(world_.get(), &hero_, state_, &library());
        ASSERT_NE(handler_, nullptr);
        scene_->addChild(handler_);
        // Taken last, so that the hero's body and whatever else setup made are part of the
        // baseline. A test that cleans up fully must come back to this number.
        baseBodies_ = world_->GetBodyCount();
    }

    void TearDown() override {
        // Null if SetUp stopped early at a failed assertion, as TearDown still runs then.
        if (handler_) {
            handler_->removeFromParent();
        }
        // The listener and the handler were both built on the world, so they go before it.
        // Resetting the world then frees the bodies that tests left behind, the hero's among them.
        listener_.reset();
        world_.reset();
        gameobjects::GameObjectFactory::instance().clear();
        SceneFixture::TearDown();
    }

    void putHeroAt(float x, float y) {
        // A teleport: nothing between the old and the new place is touched. The speed is cleared
        // so that a fall from an earlier step does not carry on, and the body is woken because
        // Box2D does not simulate sleeping ones.
        hero_.body->SetTransform(b2Vec2(x, y), 0.0f);
        hero_.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        hero_.body->SetAwake(true);
    }

    // Steps as the gameplay layer does: the world, then the listener's node sync.
    void step(int frames) {
        // Made on the first call, so tests that never step run without contact rules. The hero has
        // to be set before the first world step, as contacts are reported during it.
        if (!listener_) {
            listener_ = std::make_unique<tavelorn::ContactListener>(world_.get());
            listener_->setHero(&hero_);
            world_->SetContactListener(listener_.get());
        }
        for (int i = 0; i < frames; ++i) {
            // A sixtieth of a second each time, so step(30) is half a second and step(60) a whole
            // one.
            world_->Step(1.0f / 60.0f, 8, 6);
            listener_->update(1.0f / 60.0f);
        }
    }

    // A scene of its own, loaded at the origin and read by the handler.
    std::shared_ptr<engine::PhysicsSceneLoader>
    readScene(const char* json, std::vector<engine::Node*>& nodes, std::vector<b2Body*>& bodies) {
        Json::Value scene;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and may be used
        // only in functions that return void.
        EXPECT_TRUE(engine::PhysicsSceneLoader::parseJson(json, scene, "fixture"));
        auto loader = std::make_shared<engine::PhysicsSceneLoader>();
        EXPECT_TRUE(loader->load(scene, *world_, b2Vec2(0.0f, 0.0f), "fixture"));
        // What is read this way belongs to no pushed segment, so pop does not take it away. A test
        // that needs a clean world afterwards removes the nodes and destroys the bodies itself.
        handler_->readObstacle(*loader, nodes, bodies);
        return loader;
    }

    // Not owned here, like handler_ below: the scene holds the handler as its child.
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<tavelorn::ContactListener> listener_;
    tavelorn::testing::FakeHero hero_;
    std::shared_ptr<gameobjects::HeroObject> heroObject_;
    std::shared_ptr<tavelorn::GameState> state_;
    ObstaclesHandler* handler_ = nullptr;
    int baseBodies_ = 0;
};

TEST_F(ObstaclesHandlerTest, PushCreatesAndPopRemovesBodiesJointsAndNodes) {
    // The expected counts below are taken from the scenes' own JSON, so a change to these assets
    // does not break the test.
    const Json::Value& horse = library().getAttachable(0);
    const Json::Value& trap = library().getObstacle(17).json; // a column a sensor topples
    const Json::Value& simple = library().getSimpleObstacle(3).json;
    struct Case {
        const char* what;
        std::shared_ptr<Entity> entity;
        int bodies;  // created in the world
        int joints;  // created in the world
        int nodes;   // children of the handler; -1: some
        int rideOns; // left on stage after the segment's pop until the hero is far ahead
    };
    // An empty or skipped entry still makes a segment, only with nothing in it. The last case has
    // two traps but a single catapult, simple scene, horse and glider, so just the trap's counts
    // are doubled.
    const std::vector<Case> cases = {
        {"nothing", segment({}), 0, 0, 0, 0},
        {"a skipped simple obstacle", segment({}, {{10, 0, -2}}), 0, 0, 0, 0},
        {"a catapult", segment({}, {{10, 0, -1}}), 1, 0, 1, 0},
        {"a simple obstacle", segment({}, {{10, 0, 3}}), jsonCount(simple, "body"),
         jsonCount(simple, "joint"), -1, 0},
        {"a trap", segment({{10, 0, 17}}), jsonCount(trap, "body"), jsonCount(trap, "joint"), -1,
         0},
        {"a glider", segment({}, {}, {{10, 0, 2}}), 1, 0, 1, 1},
        {"a horse", segment({}, {}, {{10, 0, 1}}), jsonCount(horse, "body"),
         jsonCount(horse, "joint"), -1, 1},
        {"an unknown ride-on", segment({}, {}, {{10, 0, 7}}), 0, 0, 0, 0},
        {"all of them twice",
         segment({{10, 0, 17}, {90, -20, 17}}, {{10, 0, -1}, {50, 0, 3}, {60, 0, -2}},
                 {{10, 0, 1}, {20, 0, 2}}),
         2 * jsonCount(trap, "body") + 1 + jsonCount(simple, "body") + jsonCount(horse, "body") + 1,
         2 * jsonCount(trap, "joint") + jsonCount(simple, "joint") + jsonCount(horse, "joint"), -1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before left the hero at 500. From there the first pop would already take a
        // ride-on at x 10, and the check that it stays would fail.
        putHeroAt(-500.0f, 0.0f);
        // Both counts are read after the hero is back and before the push, so the differences
        // belong to this case alone.
        const int bodies = world_->GetBodyCount();
        const int joints = world_->GetJointCount();
        handler_->push(c.entity);
        EXPECT_EQ(world_->GetBodyCount() - bodies, c.bodies);
        EXPECT_EQ(world_->GetJointCount() - joints, c.joints);
        const int nodes = static_cast<int>(handler_->getChildrenCount());
        if (c.nodes < 0) {
            EXPECT_GT(nodes, 0);
        } else {
            EXPECT_EQ(nodes, c.nodes);
        }
        // One push makes one group, even when the segment places nothing.
        ASSERT_EQ(handler_->getBodyGroups().size(), 1u);

        handler_->pop();
        EXPECT_TRUE(handler_->getBodyGroups().empty());
        EXPECT_TRUE(handler_->getNodeGroups().empty());
        // The segment's own groups are gone by now, but the horse and the glider are kept in a
        // list apart, so that a hero riding one does not lose it with the segment it came from.
        ASSERT_EQ(static_cast<int>(handler_->getRideOns().size()), c.rideOns)
            << "a ride-on within 100 of the hero stays";
        // The hero far ahead: the next pop takes the ride-ons left behind.
        putHeroAt(500.0f, 0.0f);
        // A pop without a segment does nothing, so an empty one is pushed to give it something to
        // take. The ride-ons at x 10 and 20 are then more than 100 behind the hero at 500.
        handler_->push(segment({}));
        handler_->pop();
        EXPECT_TRUE(handler_->getRideOns().empty());
        EXPECT_EQ(world_->GetBodyCount(), bodies);
        EXPECT_EQ(world_->GetJointCount(), joints);
        EXPECT_EQ(handler_->getChildrenCount(), 0u);
    }
    handler_->pop(); // nothing on stage: nothing happens
    EXPECT_EQ(world_->GetBodyCount(), baseBodies_);
}

TEST_F(ObstaclesHandlerTest, ASegmentWithoutObstaclesLeavesTheHandlerAlone) {
    // An entity without the component and a null entity are both ignored and add no group. This
    // differs from segment({}), whose empty component does add one.
    handler_->push(std::make_shared<Entity>());
    handler_->push(nullptr);
    EXPECT_TRUE(handler_->getBodyGroups().empty());
    EXPECT_TRUE(handler_->getComponents().empty());
}

TEST_F(ObstaclesHandlerTest, AnEmptyLibraryPlacesNothingAndSaysWhyForTheHorse) {
    const tavelorn::ObstaclesLoader empty;
    // The old handler leaves the scene before its pointer is overwritten, or it would stay there
    // as a second one out of reach of TearDown.
    handler_->removeFromParent();
    handler_ = ObstaclesHandler::createWithWorld(world_.get(), &hero_, state_, &empty);
    ASSERT_NE(handler_, nullptr);
    scene_->addChild(handler_);
    testsupport::LogCapture log;
    // Asks for one complex scene, one simple scene and the horse, none of which this library
    // holds.
    handler_->push(segment({{0, 0, 3}}, {{10, 0, 5}}, {{20, 0, 1}}));
    EXPECT_EQ(world_->GetBodyCount(), baseBodies_);
    EXPECT_EQ(handler_->getChildrenCount(), 0u);
    EXPECT_TRUE(handler_->getRideOns().empty());
    EXPECT_TRUE(log.contains("the horse scene has no body \"horse\"; none placed"));
    // The segment was pushed although nothing could be placed, so it still has a group to pop.
    handler_->pop();
    EXPECT_TRUE(handler_->getBodyGroups().empty());
}

TEST_F(ObstaclesHandlerTest, EveryLibrarySceneIsPlacedWithoutALogLine) {
    // A chest due, so that the treasure scenes make theirs too.
    state_ = std::make_shared<tavelorn::GameState>(100.0f);
    state_->randomizeTreasure();
    handler_->removeFromParent();
    handler_ = ObstaclesHandler::createWithWorld(world_.get(), &hero_, state_, &library());
    ASSERT_NE(handler_, nullptr);
    scene_->addChild(handler_);

    std::vector<std::shared_ptr<Entity>> all;
    for (const tavelorn::ObstacleValue& value : library().allObstacles()) {
        // The id travels as the z of the placement, and each scene gets a segment to itself so
        // that a failure can be traced to it.
        all.push_back(segment({{0, 0, static_cast<float>(value.id)}}));
    }
    for (const tavelorn::ObstacleValue& value : library().allSimpleObstacles()) {
        all.push_back(segment({}, {{0, 0, static_cast<float>(value.id)}}));
    }
    ASSERT_EQ(all.size(), 77u);
    int placedBodies = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        state_->setDistance(1.0e6f); // the chest is always due
        // A fresh capture for each scene, so a line logged by one is not blamed on the next. The
        // front() below is evaluated only if the check fails, when there is at least one line.
        testsupport::LogCapture log;
        handler_->push(all[i]);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        ASSERT_EQ(handler_->getBodyGroups().size(), 1u);
        // A reference into the handler's own list, valid only until the pop below.
        const std::vector<b2Body*>& bodies = handler_->getBodyGroups().front();
        EXPECT_FALSE(bodies.empty());
        placedBodies += static_cast<int>(bodies.size());
        // Every body that plays carries a game object whose node (if any) is the handler's,
        // directly or through the catapult or ride-on that shows it.
        for (b2Body* body : bodies) {
            const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body);
            // Bodies without a game object, and objects without a node such as a plain static
            // block, have nothing to show and are passed over.
            if (object != nullptr && object->getNode() != nullptr) {
                EXPECT_TRUE(isBelow(object->getNode(), handler_));
            }
        }
        // The scenes stand at x 0, so from 500 this pop also takes any ride-on that a scene
        // brought, and the counts can be compared with the baseline at once.
        putHeroAt(500.0f, 0.0f);
        handler_->pop();
        EXPECT_EQ(world_->GetBodyCount(), baseBodies_);
        EXPECT_EQ(handler_->getChildrenCount(), 0u);
        EXPECT_TRUE(log.lines().empty());
        // The popped pick-ups give their pool slots back when the frame lets them go.
        frames(1);
    }
    // With at least one body in each of the 77 scenes, a higher total means that some scene placed
    // more than one.
    EXPECT_GT(placedBodies, 77);
}

TEST_F(ObstaclesHandlerTest, TheTrapsSensorSwitchesItsJointWhenTheHeroEntersIt) {
    handler_->push(segment({{100, 0, 17}}));
    b2Body* trigger = nullptr;
    // The sensor is found by its game object's type, so the test does not depend on the body's
    // name in the asset.
    for (b2Body* body : handler_->getBodyGroups().front()) {
        const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body);
        if (object && object->getEntityType() == gameobjects::SensorObject::CODE) {
            trigger = body;
        }
    }
    ASSERT_NE(trigger, nullptr);
    // The cast holds because the loop compared the entity type. The body goes on carrying the
    // object, so the reference stays good while the segment is on stage.
    const auto& sensor =
        static_cast<const gameobjects::SensorObject&>(*gameobjects::GameObject::fromBody(trigger));
    ASSERT_EQ(sensor.getJoints().size(), 1u);
    // Relies on the trap's joint being a revolute one, as nothing checks the type at run time.
    const auto* hinge = static_cast<const b2RevoluteJoint*>(sensor.getJoints().front());
    EXPECT_FALSE(hinge->IsMotorEnabled());

    // The control case: ten steps far from the sensor must leave the motor off, or the later check
    // would say nothing about entering.
    putHeroAt(50.0f, 30.0f); // nowhere near it
    step(10);
    EXPECT_FALSE(sensor.isTriggered());
    EXPECT_FALSE(hinge->IsMotorEnabled());

    putHeroAt(trigger->GetPosition().x, trigger->GetPosition().y);
    // One step is enough, as Box2D finds the new overlap and reports its beginning within the
    // step.
    step(1);
    EXPECT_TRUE(sensor.isTriggered());
    EXPECT_TRUE(hinge->IsMotorEnabled());
    // Read after the trigger, so only movement under the motor counts. Within a second the angle
    // has to fall by more than 0.5 radians, about 29 degrees.
    const float before = hinge->GetJointAngle();
    step(60);
    EXPECT_LT(hinge->GetJointAngle(), before - 0.5f) << "the column topples";
}

TEST_F(ObstaclesHandlerTest, SpritesAndModelsFollowTheirBodies) {
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    readScene(R"({"body": [
      {"name": "block", "type": 2, "awake": true, "position": {"x": 3, "y": 20}, "angle": 0.3,
       "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1],
                                                          "y": [-1, -1, 1, 1]}}}],
       "customProperties": [{"name": "obstacle_image", "string": "stone_medium"},
                            {"name": "obstacle_type", "string": "obstacle"}]},
      {"name": "coin", "type": 2, "position": {"x": -4, "y": 10},
       "fixture": [{"sensor": true, "circle": {"center": 0, "radius": 0.5}}],
       "customProperties": [{"name": "obstacle_type", "string": "collectible"}]}
    ]})",
              nodes, bodies);
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(nodes.size(), 2u);
    // Bodies and nodes come back in the order of the scene: the block first, then the coin.
    b2Body* block = bodies[0];
    auto* sprite = dynamic_cast<engine::Sprite*>(nodes[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.02f);
    EXPECT_NE(dynamic_cast<engine::Sprite3D*>(nodes[1]), nullptr);
    // The scene asks for type 2, which is dynamic, so it is the handler that changes the body to
    // kinematic.
    EXPECT_EQ(bodies[1]->GetType(), b2_kinematicBody) << "a coin does not fall";

    // Half a second under a gravity of 20 is a fall of about 2.5, from 20 to roughly 17.5, well
    // below the limit of 19.
    step(30);
    EXPECT_LT(block->GetPosition().y, 19.0f) << "the block falls";
    EXPECT_NEAR(sprite->getPositionX(), block->GetWorldCenter().x, 1e-4);
    EXPECT_NEAR(sprite->getPositionY(), block->GetWorldCenter().y, 1e-4);
    // The sign and the unit both change: Box2D turns counter-clockwise in radians, the node
    // clockwise in degrees. An angle of 0.3 becomes about -17.2.
    EXPECT_NEAR(sprite->getRotation(), -block->GetAngle() * 180.0f / b2_pi, 1e-3);
    EXPECT_NEAR(nodes[1]->getPositionX(), -4.0f, 1e-4);
    EXPECT_NEAR(nodes[1]->getPositionY(), 10.0f, 1e-4);
}

TEST_F(ObstaclesHandlerTest, BodyPropertiesMakeTheirGameObjects) {
    // Runs one property list on a body and states what it must leave behind. The entity types are
    // written as numbers, so renumbering the game objects' codes shows up here.
    struct Case {
        const char* properties; // the body's customProperties
        int entityType;         // -1: no game object
        int nodes;
        int group; // fixture group index afterwards
    };
    // The two killer types get group -1, since Box2D never lets fixtures of the same negative
    // group collide. Strength makes two nodes, a halo and a hand. Unknown types and images are
    // passed over, and an image does not stand in the way of a type on the same body.
    const std::vector<Case> cases = {
        {R"([{"name": "obstacle_type", "string": "obstacle"}])", 5, 0, 0},
        {R"([{"name": "obstacle_type", "string": "static"}])", 6, 0, 0},
        {R"([{"name": "obstacle_type", "string": "slidable"}])", 7, 0, 0},
        {R"([{"name": "obstacle_type", "string": "destructible"}])", 8, 0, 0},
        {R"([{"name": "obstacle_type", "string": "passable"}])", 9, 0, 0},
        {R"([{"name": "obstacle_type", "string": "killer"}])", 12, 0, -1},
        {R"([{"name": "obstacle_type", "string": "slidable_killer"}])", 13, 0, -1},
        {R"([{"name": "obstacle_type", "string": "collectible"}])", 4, 1, 0},
        {R"([{"name": "obstacle_type", "string": "strength"}])", 11, 2, 0},
        {R"([{"name": "obstacle_type", "string": "catapult"}])", 2, 1, 0},
        {R"([{"name": "obstacle_type", "string": "treasure"}])", -1, 0, 0}, // none due
        {R"([{"name": "obstacle_type", "string": "dragon"}])", -1, 0, 0},
        {R"([{"name": "obstacle_image", "string": "pike_wood"}])", -1, 1, 0},
        {R"([{"name": "obstacle_image", "string": "no_such_image"}])", -1, 0, 0},
        {R"([{"name": "connected_joints", "string": "4"}])", 10, 0, 0},
        // A later property replaces what an earlier one made.
        {R"([{"name": "obstacle_type", "string": "static"},
             {"name": "obstacle_type", "string": "killer"}])",
         12, 0, -1},
        {R"([{"name": "obstacle_image", "string": "wood_large"},
             {"name": "obstacle_type", "string": "passable"}])",
         9, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        // Two fixtures on the one body, so that a group index set on just the first would be
        // noticed.
        const std::string json = std::string(R"({"body": [{"name": "b", "type": 0,
            "fixture": [{"polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [-1, -1, 1, 1]}}},
                        {"polygon": {"vertices": {"x": [0, 2, 2, 0], "y": [0, 0, 2, 2]}}}],
            "customProperties": )") +
                                 c.properties + "}]}";
        std::vector<engine::Node*> nodes;
        std::vector<b2Body*> bodies;
        auto loader = readScene(json.c_str(), nodes, bodies);
        ASSERT_EQ(loader->getBodies().size(), 1u);
        b2Body* body = loader->getBodies().front();
        const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body);
        EXPECT_EQ(object ? object->getEntityType() : -1, c.entityType);
        EXPECT_EQ(static_cast<int>(nodes.size()), c.nodes);
        // A body is listed if it has a game object or a node. The pike image alone gives one
        // entry, while the unknown "dragon" gives none, although its body is in the world.
        EXPECT_EQ(bodies.size(), c.entityType >= 0 || c.nodes > 0 ? 1u : 0u);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_EQ(f->GetFilterData().groupIndex, c.group);
        }
        for (engine::Node* node : nodes) {
            // Nodes hang directly under the handler and are taken off by hand, as no pop will do
            // it for a scene read this way.
            EXPECT_EQ(node->getParent(), handler_);
            node->removeFromParent();
        }
        world_->DestroyBody(body);
    }
}

TEST_F(ObstaclesHandlerTest, AChestOnlyWhileTheRunsTreasureIsDue) {
    const char* chest = R"({"body": [{"name": "chest", "type": 0, "position": {"x": 2, "y": 3},
        "fixture": [{"sensor": true, "circle": {"center": 0, "radius": 1}}],
        "customProperties": [{"name": "obstacle_type", "string": "treasure"}]}]})";
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    auto loader = readScene(chest, nodes, bodies);
    // The body itself is made even when no chest is due; it just carries no game object and shows
    // nothing.
    EXPECT_EQ(gameobjects::GameObject::fromBody(loader->getBodies().front()), nullptr);
    EXPECT_TRUE(nodes.empty());

    // A chest comes due only after it has been drawn for the run and the distance has been
    // covered, so both are set up and then confirmed before the new handler is made.
    state_ = std::make_shared<tavelorn::GameState>(100.0f);
    state_->randomizeTreasure();
    state_->setDistance(6000.0f);
    ASSERT_TRUE(state_->shouldSpawnTreasure());
    handler_->removeFromParent();
    handler_ = ObstaclesHandler::createWithWorld(world_.get(), &hero_, state_, &library());
    scene_->addChild(handler_);
    loader = readScene(chest, nodes, bodies);
    const gameobjects::GameObject* object =
        gameobjects::GameObject::fromBody(loader->getBodies().front());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->getEntityType(), gameobjects::TreasureObject::CODE);
    const auto& treasure = static_cast<const gameobjects::TreasureObject&>(*object);
    EXPECT_FALSE(treasure.isSyncWithBody()) << "the chest bobs on its own";
    // The halo comes before the chest in the list, and the object knows both: the chest as its
    // node and the halo as its second node.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(treasure.getSecondNode(), nodes[0]) << "the halo";
    EXPECT_EQ(treasure.getNode(), nodes[1]) << "the chest";
    EXPECT_FALSE(state_->shouldSpawnTreasure()) << "one chest a run";
    // Emptied so that nothing from the first chest is left in the list. The same scene is then
    // read again, and this time its body stays without an object.
    nodes.clear();
    loader = readScene(chest, nodes, bodies);
    EXPECT_EQ(gameobjects::GameObject::fromBody(loader->getBodies().front()), nullptr);
}

TEST_F(ObstaclesHandlerTest, TheScenesPickUpsComeFromTheCollectiblesPools) {
    state_ = std::make_shared<tavelorn::GameState>(100.0f);
    state_->randomizeTreasure();
    state_->setDistance(6000.0f);
    ASSERT_TRUE(state_->shouldSpawnTreasure());
    handler_->removeFromParent();
    handler_ = ObstaclesHandler::createWithWorld(world_.get(), &hero_, state_, &library());
    scene_->addChild(handler_);
    // Slots may already be in use at this point, so the test compares differences and not absolute
    // numbers.
    const size_t models = tavelorn::PooledSprite3D::Pool::inUse();
    const size_t halos = tavelorn::PooledSprite::Pool::inUse();
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    readScene(R"({"body": [
      {"name": "c", "type": 0, "customProperties": [{"name": "obstacle_type", "string": "collectible"}]},
      {"name": "s", "type": 0, "customProperties": [{"name": "obstacle_type", "string": "strength"}]},
      {"name": "t", "type": 0, "customProperties": [{"name": "obstacle_type", "string": "treasure"}]}
    ]})",
              nodes, bodies);
    // One node for the coin, two for the hand and two for the chest.
    ASSERT_EQ(nodes.size(), 5u) << "coin, halo and hand, halo and chest";
    // Three models are on stage but the count rises by two: the chest's model does not take a slot
    // from this pool.
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), models + 2) << "the coin and the hand";
    EXPECT_EQ(tavelorn::PooledSprite::Pool::inUse(), halos + 2) << "the hand's and chest's halos";
    for (engine::Node* node : nodes) {
        // Covers all three models, the chest's included, although that one is not pooled.
        if (auto* model = dynamic_cast<engine::Sprite3D*>(node)) {
            EXPECT_TRUE(model->isForce2DQueue()) << "drawn among the scene's sprites";
        }
        node->removeFromParent();
    }
    // Removing a node does not give its slot back at once. The frame has to run before the counts
    // return to where they started.
    frames(1);
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), models);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::inUse(), halos);
}

TEST_F(ObstaclesHandlerTest, HideSwitchesSpritesAndModelsApart) {
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    readScene(R"({"body": [
      {"name": "a", "type": 0, "customProperties": [{"name": "obstacle_image", "string": "roof_small"}]},
      {"name": "c", "type": 0, "customProperties": [{"name": "obstacle_type", "string": "collectible"}]}
    ]})",
              nodes, bodies);
    ASSERT_EQ(nodes.size(), 2u);
    // The argument is the visibility to set, so false hides and true shows. Each call must leave
    // the other kind alone: first the roof goes while the coin stays.
    handler_->hide2D(false);
    EXPECT_FALSE(nodes[0]->isVisible());
    EXPECT_TRUE(nodes[1]->isVisible());
    handler_->hide3D(false);
    EXPECT_FALSE(nodes[1]->isVisible());
    handler_->hide2D(true);
    handler_->hide3D(true);
    EXPECT_TRUE(nodes[0]->isVisible());
    EXPECT_TRUE(nodes[1]->isVisible());
}

TEST_F(ObstaclesHandlerTest, TwoOverlappingKillerBodiesDoNotPushEachOtherApart) {
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    // Leaves out the position, so both bodies start at the origin and overlap completely. With no
    // gravity on them, only a collision response could move them.
    const auto shape = [](const char* name, const char* type) {
        return std::string(R"({"name": ")") + name +
               R"(", "type": 2, "awake": true, "gravityScale": 0,
               "fixture": [{"density": 1, "polygon": {"vertices": {"x": [-1, 1, 1, -1],
                                                                  "y": [-1, -1, 1, 1]}}}],
               "customProperties": [{"name": "obstacle_type", "string": ")" +
               type + R"("}]})";
    };
    for (const char* type : {"killer", "slidable_killer"}) {
        SCOPED_TRACE(type);
        const std::string json =
            R"({"body": [)" + shape("a", type) + ", " + shape("b", type) + "]}";
        auto loader = readScene(json.c_str(), nodes, bodies);
        ASSERT_EQ(loader->getBodies().size(), 2u);
        // Half a second is ample for Box2D to push two overlapping solid boxes apart, if their
        // filter let them collide.
        step(30);
        for (b2Body* body : loader->getBodies()) {
            EXPECT_NEAR(body->GetPosition().x, 0.0f, 1e-4f);
            EXPECT_NEAR(body->GetPosition().y, 0.0f, 1e-4f);
            // The bodies of the first type must be gone before the second round, which puts its
            // own at the same spot.
            world_->DestroyBody(body);
        }
    }
}

TEST_F(ObstaclesHandlerTest, RideOnsAndCatapultsCarryTheirGameObjectsAndSprites) {
    const std::string catapultScene = R"({"body": [{"name": "arm", "type": 0,
        "position": {"x": 30, "y": 4}, "fixture": [{"sensor": true,
        "polygon": {"vertices": {"x": [-1, 1, 1, -1], "y": [0, 0, 1, 1]}}}],
        "customProperties": [{"name": "obstacle_type", "string": "catapult"}]}]})";
    const std::string horseScene = R"({"body": [{"name": "mark", "type": 0,
        "position": {"x": 40, "y": -2},
        "customProperties": [{"name": "obstacle_type", "string": "horse"}]}]})";
    // The counts cover only new bodies that carry a game object. The mark that the horse is placed
    // at has none, so both horse cases expect three.
    struct Case {
        const char* what;
        std::function<void()> place;
        int code;       // of the game object on every body made
        size_t bodies;  // made
        size_t sprites; // made (a catapult's arm aside), with the handler's camera mask
        float x, y;     // where the main body is
    };
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    // The main body need not stand at the placement itself. The horse sits 2.62 above it, from 2
    // to 4.62 and from -2 to 0.62, and the glider 0.01 above; a catapult is exactly on it.
    const std::vector<Case> cases = {
        {"catapult of its own",
         [&] {
             handler_->push(segment({}, {{10, 2, -1}}));
         },
         2, 1, 1, 10, 2},
        {"catapult on a scene body", [&] { readScene(catapultScene.c_str(), nodes, bodies); }, 2, 1,
         1, 30, 4},
        {"glider",
         [&] {
             handler_->push(segment({}, {}, {{10, 2, 2}}));
         },
         16, 1, 1, 10, 2.01f},
        {"horse",
         [&] {
             handler_->push(segment({}, {}, {{10, 2, 1}}));
         },
         3, 3, 3, 10, 4.62f},
        {"horse at a scene body", [&] { readScene(horseScene.c_str(), nodes, bodies); }, 3, 3, 3,
         40, 0.62f},
    };
    // Set before anything is placed: the nodes made afterwards have to take the mask over by
    // themselves.
    handler_->setCameraMask(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is popped between the cases, so earlier bodies are still in the world. New ones
        // are recognised by not being in this list.
        std::vector<b2Body*> before;
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            before.push_back(body);
        }
        const size_t children = handler_->getChildrenCount();
        c.place();
        std::vector<b2Body*> made;
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(body);
            if (std::find(before.begin(), before.end(), body) == before.end() && object) {
                made.push_back(body);
                EXPECT_EQ(object->getEntityType(), c.code);
            }
        }
        ASSERT_EQ(made.size(), c.bodies);
        const std::vector<engine::Node*> all = handler_->getChildren();
        std::vector<engine::Node*> sprites;
        // Starts at the old child count, as the children added by this case stand behind those
        // already there.
        for (size_t i = children; i < all.size(); ++i) {
            collectSprites(all[i], sprites);
        }
        // A catapult's arm is a sprite of its base.
        const size_t arms = static_cast<size_t>(
            std::count_if(sprites.begin(), sprites.end(), [](engine::Node* sprite) {
                return sprite->getParent()->getName() == "catapult";
            }));
        // Arms are left out of the count only; the mask check below still includes them, so a part
        // nested under another sprite must have the mask too.
        ASSERT_EQ(sprites.size() - arms, c.sprites);
        for (engine::Node* sprite : sprites) {
            EXPECT_EQ(sprite->getCameraMask(), 4);
        }
        // Any of the new bodies may be the main one, because the world's list is in Box2D's order
        // and not that of the scene.
        const bool found = std::any_of(made.begin(), made.end(), [&](b2Body* body) {
            return std::abs(body->GetPosition().x - c.x) < 1e-3f &&
                   std::abs(body->GetPosition().y - c.y) < 1e-3f;
        });
        EXPECT_TRUE(found) << "the main body at (" << c.x << ", " << c.y << ")";
    }
}

// The reserved sizes hold what generated runs put on stage: two segments at a time, the
// oldest popped as the hero passes the newest's middle, through every world level.
TEST_F(ObstaclesHandlerTest, GeneratedRunsStayWithinTheReservedSizes) {
    size_t mostBodies = 0;
    size_t mostNodes = 0;
    size_t mostRideOns = 0;
    int deepestLevel = 0;
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        // Each seed starts a run from the beginning, with rules and terrain of its own, while the
        // handler and the world are shared and must be empty again in between.
        tavelorn::GameState rules;
        // The rules take a non-const pointer. The object behind library() was not created const,
        // so the cast is legal, but a write through it would reach the other tests that share the
        // library.
        rules.setObstacleLibrary(const_cast<tavelorn::ObstaclesLoader*>(&library()));
        auto system = std::make_shared<copperleaf::modules::TerrainSystem>(false);
        system->prototype = copperleaf::modules::SegmentBuilder::terrainPrototype();
        std::mt19937 random(seed);
        for (int i = 0; i < 80; ++i) {
            // Read before the builder is handed the same system, whose current point it works
            // with. This x is where the hero stands for the pop.
            const float start = system->currentPoint.x;
            auto entity = copperleaf::modules::SegmentBuilder::buildTerrain(system, rules, random);
            ASSERT_TRUE(entity);
            // Popping before the push keeps at most two segments on stage: the third push first
            // takes the first segment away, the fourth the second, and so on.
            if (handler_->getBodyGroups().size() == 2) {
                putHeroAt(start, 0.0f);
                handler_->pop();
            }
            handler_->push(entity);
            // The back group is the one just pushed, so this is the size of a single segment.
            // Ride-ons are counted over the whole stage, since they can outlive their segment.
            mostBodies = std::max(mostBodies, handler_->getBodyGroups().back().size());
            mostNodes = std::max(mostNodes, handler_->getNodeGroups().back().size());
            mostRideOns = std::max(mostRideOns, handler_->getRideOns().size());
        }
        deepestLevel = std::max(deepestLevel, rules.currentLevel());
        // Clears the last two segments with the hero far beyond everything, so that the waiting
        // ride-ons go as well and the next seed starts from the baseline.
        while (!handler_->getBodyGroups().empty()) {
            putHeroAt(1.0e6f, 0.0f);
            handler_->pop();
        }
        EXPECT_EQ(world_->GetBodyCount(), baseBodies_);
    }
    std::printf("largest segment: %zu bodies, %zu nodes; %zu ride-ons on stage; level %d\n",
                mostBodies, mostNodes, mostRideOns, deepestLevel);
    // Guards the checks below: runs that never got to the later levels would show small sizes and
    // prove little about the limits.
    EXPECT_GE(deepestLevel, 3);
    // If one of these fails after new scenes are added, the printed line above shows how far the
    // constant in ObstaclesHandler is exceeded.
    EXPECT_LE(mostBodies, ObstaclesHandler::segment_bodies);
    EXPECT_LE(mostNodes, ObstaclesHandler::segment_nodes);
    EXPECT_LE(mostRideOns, ObstaclesHandler::ride_ons);
}

} // namespace
