/*
 * Keeps a queue of static ground bodies that follows the terrain segments on and off the stage.
 * push hands an entity's physics component to createBody, which turns its outline into a one-sided
 * chain; pop destroys the body at the front, the oldest. An outline that gives no chain puts a
 * null in the queue, so every component pushed has one entry to pop. The bodies share the
 * definitions and the one TerrainObject set up by the constructor.
 */
#include "stage/PhysicsHandler.h"

#include <cmath>
#include <cstdint>

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

#include "engine/base/log/Log.h"
#include "hero/gameobjects/GameObjectFactory.h"

namespace tavelorn {

// Fills in what all segments have in common; the shape stays null until createBody sets it in a
// copy. The fixtures store the address of the terrainObject_ member itself, so the handler must
// stay where it is in memory for as long as they exist.
PhysicsHandler::PhysicsHandler(b2World* world) : world_(world) {
    bodyDef_.type = b2_staticBody;
    bodyDef_.position.Set(0.0f, 0.0f);
    bodyDef_.angle = 0.0f;
    bodyDef_.linearVelocity.SetZero();
    bodyDef_.angularVelocity = 0.0f;
    bodyDef_.linearDamping = 0.0f;
    bodyDef_.angularDamping = 0.0f;
    bodyDef_.allowSleep = true;
    bodyDef_.awake = true;
    bodyDef_.fixedRotation = false;
    bodyDef_.bullet = false;
    bodyDef_.enabled = true;
    bodyDef_.gravityScale = 1.0f;

    fixtureDef_.shape = nullptr;
    fixtureDef_.friction = friction;
    fixtureDef_.restitution = 0.0f;
    fixtureDef_.density = 0.0f;
    fixtureDef_.isSensor = false;
    fixtureDef_.filter.categoryBits = category_bits;
    fixtureDef_.filter.maskBits = mask_bits;
    fixtureDef_.filter.groupIndex = group_index;

    terrainObject_ =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::TerrainObject>();
    // The fixtures name the handler's handle on the object (the bodies name the object itself).
    fixtureDef_.userData.pointer = reinterpret_cast<uintptr_t>(&terrainObject_);
}

void PhysicsHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    if (!entity) {
        return;
    }
    const auto component = entity->findComponent<copperleaf::modules::PhysicsComponent>();
    if (component) {
        createBody(*component);
    }
}

void PhysicsHandler::pop() {
    if (bodies_.empty()) {
        return;
    }
    if (b2Body* oldest = bodies_.front(); oldest != nullptr && world_ != nullptr) {
        world_->DestroyBody(oldest);
    }
    bodies_.pop_front();
}

std::vector<b2Vec2> PhysicsHandler::chainVertices(const std::vector<b2Vec2>& outline) {
    std::vector<b2Vec2> chain;
    chain.reserve(outline.size());
    for (auto point = outline.rbegin(); point != outline.rend(); ++point) {
        // The distance is taken from the last point kept, not from the last one seen. With a slop
        // of 0.005, x values 0, 0.003 and 0.006 start from 0.006, drop 0.003 and keep 0.
        if (!chain.empty() &&
            b2DistanceSquared(chain.back(), *point) <= b2_linearSlop * b2_linearSlop) {
            continue;
        }
        chain.push_back(*point);
    }
    if (chain.size() < 2) {
        chain.clear();
    }
    return chain;
}

b2Body* PhysicsHandler::createBody(const copperleaf::modules::PhysicsComponent& component) {
    if (world_ == nullptr) {
        bodies_.push_back(nullptr);
        return nullptr;
    }
    // This must come before chainVertices: a comparison with NaN is false, so the slop test there
    // would keep such a point.
    for (const b2Vec2& point : component.vertices) {
        if (!point.IsValid()) {
            engine::log("PhysicsHandler: a terrain outline holds a point that is not a number; "
                        "the segment has no ground");
            bodies_.push_back(nullptr);
            return nullptr;
        }
    }
    const std::vector<b2Vec2> chain = chainVertices(component.vertices);
    if (chain.empty()) {
        engine::log("PhysicsHandler: a terrain outline of %zu points makes no chain; the segment "
                    "has no ground",
                    component.vertices.size());
        bodies_.push_back(nullptr);
        return nullptr;
    }
    if (chain.size() != component.vertices.size()) {
        engine::log("PhysicsHandler: %zu terrain points closer than Box2D's slop left out",
                    component.vertices.size() - chain.size());
    }
    b2Body* body = world_->CreateBody(&bodyDef_);
    const std::size_t n = chain.size();
    b2ChainShape shape;
    // Each ghost vertex mirrors the neighbour of an end point through that end: from (10, 2)
    // followed by (9, 1) the one before is (11, 3). This needs two points, which chainVertices
    // guarantees.
    shape.CreateChain(chain.data(), static_cast<int32>(n), chain[0] + (chain[0] - chain[1]),
                      chain[n - 1] + (chain[n - 1] - chain[n - 2]));
    // CreateFixture clones the shape, so the local chain may go out of scope, and the copied
    // definition keeps its address out of the member.
    b2FixtureDef fixture = fixtureDef_;
    fixture.shape = &shape;
    body->CreateFixture(&fixture);
    body->GetUserData() = terrainObject_->toUserData();
    bodies_.push_back(body);
    return body;
}

} // namespace tavelorn
