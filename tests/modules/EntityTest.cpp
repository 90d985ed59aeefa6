/*
 * Pins down what copying an Entity from a prototype gives: new components of the same kinds in the
 * same order, with none of the prototype's geometry. The tests fill a prototype or a single
 * component, build an Entity from it or call clone(), and compare dynamic types, pointers and list
 * sizes. Others fix the lookup rule of findComponent, which matches one exact kind, and the
 * results for a null prototype and for one that was given no vector.
 */
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "modules/ArchitectureComponent.h"
#include "modules/CollectibleComponent.h"
#include "modules/Entity.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/NatureComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/PhysicsComponent.h"

namespace copperleaf::modules {
namespace {

// The order of the calls matters to the tests: MeshComponent goes in first, so a copy has it at
// index 0. The vector is set as its own member and is not part of components, which is why a copy
// is expected to hold six entries and not seven.
std::shared_ptr<Entity> terrainPrototype() {
    auto prototype = std::make_shared<Entity>();
    prototype->vector = std::make_shared<VectorComponent>();
    prototype->addComponent<MeshComponent>();
    prototype->addComponent<MeshLayerComponent>();
    prototype->addComponent<PhysicsComponent>();
    prototype->addComponent<CollectibleComponent>();
    prototype->addComponent<ObstaclesComponent>();
    prototype->addComponent<NatureComponent>();
    return prototype;
}

TEST(Entity, CloneKeepsKindsAndOrderButNoData) {
    auto prototype = terrainPrototype();
    auto mesh = prototype->findComponent<MeshComponent>();
    // Data goes into the prototype before the copy is made; with an untouched prototype the
    // emptiness checks below would pass even if clone() copied everything.
    mesh->vertices.push_back({1.0f, 2.0f});
    mesh->start = {3.0f, 4.0f};
    prototype->findComponent<NatureComponent>()->items.push_back({1.0f, 1.0f, 1.0f});
    prototype->findComponent<PhysicsComponent>()->vertices.push_back({5.0f, 6.0f});

    Entity segment(prototype);

    ASSERT_EQ(segment.components.size(), 6u);
    for (size_t i = 0; i < segment.components.size(); ++i) {
        ASSERT_TRUE(segment.components[i]);
        // typeid reports the dynamic type when given a reference to a polymorphic object. Applied
        // to the shared_ptr itself it would name the same pointer type for all components and the
        // comparison could not fail.
        const BaseComponent& made = *segment.components[i];
        const BaseComponent& original = *prototype->components[i];
        EXPECT_EQ(typeid(made), typeid(original)) << i;
        EXPECT_NE(segment.components[i], prototype->components[i]) << "shared, not cloned";
    }
    ASSERT_TRUE(segment.vector);
    EXPECT_NE(segment.vector, prototype->vector);
    EXPECT_TRUE(segment.findComponent<MeshComponent>()->vertices.empty());
    EXPECT_EQ(segment.findComponent<MeshComponent>()->start, tavelorn::Vec2{});
    EXPECT_TRUE(segment.findComponent<NatureComponent>()->items.empty());
    EXPECT_TRUE(segment.findComponent<PhysicsComponent>()->vertices.empty());
    // The layer flag belongs to the kind, not to the data, so it has to survive a copy that drops
    // the vertices.
    EXPECT_TRUE(segment.findComponent<MeshLayerComponent>()->isLayer);
    EXPECT_FALSE(segment.findComponent<MeshComponent>()->isLayer);
}

TEST(Entity, CloneOfFilledVectorComponentIsEmpty) {
    // Both points are non-zero and each list checked below gets one element, so a clone that
    // carried over a single one of them fails on its own line.
    VectorComponent filled;
    filled.start = {1.0f, 2.0f};
    filled.end = {3.0f, 4.0f};
    filled.points.push_back({1.0f, 1.0f});
    filled.outline.push_back({1.0f, 1.0f});
    filled.obstacles.push_back({1.0f, 1.0f, 3.0f});
    filled.simpleObstacles.push_back({1.0f, 1.0f, -1.0f});
    filled.attachables.push_back({1.0f, 1.0f, 2.0f});
    filled.collectibles.push_back({1.0f, 1.0f, 0.0f});
    filled.tutorialTriggers.push_back({1.0f, 1.0f});
    filled.tutorialRestarts.push_back({1.0f, 1.0f});
    filled.checkpoints.push_back({1.0f, 1.0f});

    // The cast gives null for a component of another kind, so the one assertion after it covers
    // both a missing clone and a wrong one.
    auto clone = std::dynamic_pointer_cast<VectorComponent>(filled.clone());

    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->start, tavelorn::Vec2{});
    EXPECT_EQ(clone->end, tavelorn::Vec2{});
    EXPECT_TRUE(clone->points.empty());
    EXPECT_TRUE(clone->outline.empty());
    EXPECT_TRUE(clone->obstacles.empty());
    EXPECT_TRUE(clone->simpleObstacles.empty());
    EXPECT_TRUE(clone->attachables.empty());
    EXPECT_TRUE(clone->collectibles.empty());
    EXPECT_TRUE(clone->tutorialTriggers.empty());
    EXPECT_TRUE(clone->tutorialRestarts.empty());
    EXPECT_TRUE(clone->checkpoints.empty());
}

TEST(Entity, EveryKindClonesToItsOwnKind) {
    const std::vector<std::shared_ptr<BaseComponent>> kinds = {
        std::make_shared<VectorComponent>(),      std::make_shared<MeshComponent>(),
        std::make_shared<MeshLayerComponent>(),   std::make_shared<PhysicsComponent>(),
        std::make_shared<CollectibleComponent>(), std::make_shared<ObstaclesComponent>(),
        std::make_shared<NatureComponent>(),      std::make_shared<ArchitectureComponent>(),
    };
    // Includes ArchitectureComponent, which terrainPrototype() does not add. A new kind has to be
    // added to this list by hand to be covered.
    for (const auto& kind : kinds) {
        auto clone = kind->clone();
        ASSERT_TRUE(clone);
        const BaseComponent& copy = *clone;
        const BaseComponent& original = *kind;
        EXPECT_EQ(typeid(copy), typeid(original)) << typeid(original).name();
    }
}

TEST(Entity, SearchMatchesTheExactKindOnly) {
    auto prototype = std::make_shared<Entity>();
    auto layer = prototype->addComponent<MeshLayerComponent>();
    EXPECT_FALSE(prototype->findComponent<MeshComponent>()) << "a layer is not a body mesh";

    auto mesh = prototype->addComponent<MeshComponent>();
    EXPECT_EQ(prototype->findComponent<MeshComponent>(), mesh);
    EXPECT_EQ(prototype->findComponent<MeshLayerComponent>(), layer);
    EXPECT_FALSE(prototype->findComponent<ArchitectureComponent>());
}

TEST(Entity, TerrainSearchForMeshGivesTheFirstComponent) {
    Entity segment(terrainPrototype());
    // Compares pointers within the copy: the body mesh at index 0 must be found, not the layer at
    // index 1.
    EXPECT_EQ(segment.findComponent<MeshComponent>(), segment.components[0]);
}

TEST(Entity, PrototypeWithoutVectorStillGivesGeometry) {
    Entity fromNothing(nullptr);
    EXPECT_TRUE(fromNothing.vector);
    EXPECT_TRUE(fromNothing.components.empty());

    // No vector is assigned here, yet the copy must own one, while its component list still
    // mirrors the prototype's single entry.
    auto bare = std::make_shared<Entity>();
    bare->addComponent<NatureComponent>();
    Entity segment(bare);
    EXPECT_TRUE(segment.vector);
    EXPECT_EQ(segment.components.size(), 1u);
}

} // namespace
} // namespace copperleaf::modules
