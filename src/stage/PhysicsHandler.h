#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "hero/gameobjects/TerrainObject.h"
#include "modules/PhysicsComponent.h"
#include "stage/ComponentHandler.h"

class b2World;

namespace tavelorn {

/// Makes each on-stage terrain segment solid: one static body a segment, its one fixture a
/// chain along the segment's outline, every body carrying the run's one TerrainObject. Not a
/// node: the gameplay layer owns it, and deletes the world before it. Main thread only,
/// outside b2World::Step.
///
/// Box2D 2.4 chains collide on one side only, the right of their direction: the chain runs
/// from the segment's last sample back to its first, so the ground is solid from above. Its
/// ghost vertices carry the first and last edges on, so a body slides across the joint
/// between two segments without catching on it.
class PhysicsHandler final
    : public ComponentHandler<std::shared_ptr<copperleaf::modules::PhysicsComponent>> {
public:
    static constexpr float friction = 1000.0f;
    static constexpr uint16 category_bits = 1;
    static constexpr uint16 mask_bits = 0xFFFF;
    /// Terrain never collides with other fixtures of this group.
    static constexpr int16 group_index = -1;

    /// `world` must outlive the handler's pushes and pops.
    explicit PhysicsHandler(b2World* world);
    ~PhysicsHandler() = default;

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    /// Creates the body of one segment and appends it to the bodies; a chain Box2D cannot take
    /// (fewer than two distinct points, a number that is not finite) is logged and stands as
    /// a null body, so that the pops stay in step with the segments.
    b2Body* createBody(const copperleaf::modules::PhysicsComponent& component);

    /// The chain of an outline as it is given to Box2D: right to left, with points closer than
    /// Box2D's slop to the previous one left out. Empty when fewer than two remain.
    static std::vector<b2Vec2> chainVertices(const std::vector<b2Vec2>& outline);

    /// One per on-stage segment, oldest first (null where a segment's chain was refused).
    const std::deque<b2Body*>& getBodies() const { return bodies_; }
    const std::shared_ptr<gameobjects::TerrainObject>& getTerrainObject() const {
        return terrainObject_;
    }

private:
    b2World* world_;
    std::deque<b2Body*> bodies_;
    b2BodyDef bodyDef_;
    b2FixtureDef fixtureDef_;
    std::shared_ptr<gameobjects::TerrainObject> terrainObject_;
};

} // namespace tavelorn
